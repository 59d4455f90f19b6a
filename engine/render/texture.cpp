/*
 * Builds textures in CPU memory and reads or edits their RGBA8 bytes. Solid fills go through
 * from_pixels, which makes the buffer large enough for the stated size. The accessors check
 * has_pixels first, so a texture that has only a path reads as opaque white and ignores writes.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace nw {
namespace {
// Clamps before scaling so the byte cannot wrap: 1.5 gives 255, and 0.5 gives 127.5, rounded to
// 128.
uint8_t to_byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

TextureRef Texture::from_file(std::string name, std::string path) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->path = std::move(path);
  return t;
}

TextureRef Texture::solid(std::string name, const glm::vec4& color, int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  const uint8_t c[4] = {to_byte(color.r), to_byte(color.g), to_byte(color.b), to_byte(color.a)};
  // i & 3 cycles through the channels: byte 6 takes c[2], the blue of the second pixel.
  for (size_t i = 0; i < px.size(); ++i) px[i] = c[i & 3];
  return from_pixels(std::move(name), w, h, std::move(px));
}

TextureRef Texture::from_pixels(std::string name, int w, int h, std::vector<uint8_t> rgba) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = std::max(w, 0);
  t->height = std::max(h, 0);
  const size_t need = size_t(t->width) * size_t(t->height) * 4;
  // Only ever grows the buffer; surplus bytes stay and are not read here.
  if (rgba.size() < need) rgba.resize(need, 255);
  t->pixels = std::move(rgba);
  return t;
}

glm::vec4 Texture::pixel(int x, int y) const {
  if (!has_pixels()) return glm::vec4(1);
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::set_pixel(int x, int y, const glm::vec4& color) {
  // Unlike pixel(), which clamps, a write outside the image is dropped and leaves version alone.
  if (!has_pixels() || x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  p[0] = to_byte(color.r);
  p[1] = to_byte(color.g);
  p[2] = to_byte(color.b);
  p[3] = to_byte(color.a);
  ++version;
}

glm::vec4 Texture::average_color() const {
  if (!has_pixels()) return glm::vec4(1);
  double sum[4] = {0, 0, 0, 0};
  const size_t n = size_t(width) * size_t(height);
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c) sum[c] += pixels[i * 4 + size_t(c)];
  const double k = 1.0 / (255.0 * double(n));
  return glm::vec4(float(sum[0] * k), float(sum[1] * k), float(sum[2] * k), float(sum[3] * k));
}

}  // namespace nw
