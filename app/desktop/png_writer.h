#pragma once
// Writes read-back pixels as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace nwa {

// rgba: w x h RGBA8 pixels, row 0 at the bottom (as glReadPixels gives
// them). Written top row first and fully opaque. False when the file cannot
// be written.
bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

}  // namespace nwa
