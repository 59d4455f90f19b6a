/*
 * Flips a bottom-up RGBA image, forces its alpha to 255 and hands the result to stb_image_write,
 * whose implementation is compiled in here with static linkage.
 */
#include "app/desktop/png_writer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace nwa {

bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  // The size_t casts keep the product from overflowing int. A buffer larger than needed is
  // accepted and its tail ignored.
  if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) return false;
  const size_t row = size_t(w) * 4;
  std::vector<uint8_t> top_down(row * size_t(h));
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = &rgba[size_t(h - 1 - y) * row];
    uint8_t* dst = &top_down[size_t(y) * row];
    for (size_t i = 0; i < row; i += 4) {
      dst[i] = src[i];
      dst[i + 1] = src[i + 1];
      dst[i + 2] = src[i + 2];
      dst[i + 3] = 255;
    }
  }
  return stbi_write_png(path.c_str(), w, h, 4, top_down.data(), int(row)) != 0;
}

}  // namespace nwa
