#pragma once
// Reads a PNG or JPEG file into RGBA8 pixels, row 0 at the bottom (the
// order nw::Texture keeps and GL uploads).
#include <cstdint>
#include <string>
#include <vector>

namespace nw {

// False (out untouched) when the file is missing or not an image.
bool load_image_file(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

}  // namespace nw
