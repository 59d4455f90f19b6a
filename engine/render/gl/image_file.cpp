/*
 * Decodes an image file with stb_image, asking for four channels whatever the file holds, and
 * copies it into the caller's buffer.
 */
#include "engine/render/gl/image_file.h"

#include <cstring>

// Static: private to this file, whoever else links stb_image.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace nw {

bool load_image_file(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
  int w = 0, h = 0, comps = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &comps, 4);
  if (!data) return false;
  width = w;
  height = h;
  const size_t row = size_t(w) * 4;
  rgba.resize(row * size_t(h));
  // stb_image puts the top row first, so rows swap ends: with h = 4, source row 0 lands in row 3.
  for (int y = 0; y < h; ++y) std::memcpy(&rgba[size_t(h - 1 - y) * row], data + size_t(y) * row, row);
  stbi_image_free(data);
  return true;
}

}  // namespace nw
