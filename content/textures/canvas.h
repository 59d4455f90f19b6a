#pragma once
// A small painting surface for the game's procedural textures: float RGBA
// pixels, y up (row 0 at the bottom, like the texture upload), pixel centres
// at +0.5. Shapes are antialiased over about one pixel and blend over what
// is there ("source over"). Noise helpers are integer-hashed, so every
// texture comes out the same on every platform and run.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace nwc::tex {

class Canvas {
 public:
  Canvas(int w, int h, const glm::vec4& fill = glm::vec4(0));

  int width() const { return w_; }
  int height() const { return h_; }
  glm::vec4& at(int x, int y) { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
  const glm::vec4& at(int x, int y) const { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
  // Coordinates wrap around (tiling textures sample across their edges).
  const glm::vec4& wrapped(int x, int y) const;

  void fill(const glm::vec4& c);
  // Source over, with the colour's alpha scaled by coverage.
  void blend(int x, int y, const glm::vec4& c, float coverage = 1);

  // Coverage from a signed distance in pixels (negative inside): the shape's
  // edge is one pixel wide. The callable takes the pixel centre.
  template <class Sdf>
  void shape(const glm::vec2& lo, const glm::vec2& hi, const glm::vec4& c, Sdf sdf) {
    const int x0 = clampi(int(lo.x) - 1, 0, w_), x1 = clampi(int(hi.x) + 2, 0, w_);
    const int y0 = clampi(int(lo.y) - 1, 0, h_), y1 = clampi(int(hi.y) + 2, 0, h_);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const float d = sdf(glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
        const float cov = d <= -0.5f ? 1.0f : d >= 0.5f ? 0.0f : 0.5f - d;
        if (cov > 0) blend(x, y, c, cov);
      }
  }
  // Every pixel: f(x, y, pixel&).
  template <class F>
  void each(F f) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) f(x, y, at(x, y));
  }

  void fill_rect(const glm::vec2& lo, const glm::vec2& hi, const glm::vec4& c);
  void fill_rounded_rect(const glm::vec2& lo, const glm::vec2& hi, float radius, const glm::vec4& c);
  void fill_circle(const glm::vec2& centre, float r, const glm::vec4& c);
  void ring(const glm::vec2& centre, float r_in, float r_out, const glm::vec4& c);
  void line(const glm::vec2& a, const glm::vec2& b, float width, const glm::vec4& c);
  // Any simple or self-crossing outline (even-odd), closed automatically.
  void fill_polygon(const std::vector<glm::vec2>& pts, const glm::vec4& c);
  // Text in the interface font, centred on `centre`, capitals `cap_height`
  // pixels tall. Draws nothing when the build has no embedded font.
  void text(std::string_view s, const glm::vec2& centre, float cap_height, const glm::vec4& c);

  // Soft glow: a radial falloff blended over the canvas.
  void glow(const glm::vec2& centre, float radius, const glm::vec4& c);

  nw::TextureRef to_texture(std::string name, nw::TextureWrap wrap = nw::TextureWrap::Repeat,
                            bool mipmaps = true) const;

 private:
  static int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
  int w_, h_;
  std::vector<glm::vec4> px_;
};

// Noise in 0..1. `period` makes it tile (in lattice cells); 0 = no tiling.
float hash01(int x, int y, uint32_t seed);
float value_noise(float x, float y, int period_x, int period_y, uint32_t seed);
// Octaves of value noise, each twice the frequency and half the weight.
float fbm(float x, float y, int period_x, int period_y, int octaves, uint32_t seed);

glm::vec4 rgb(int hex, float alpha = 1);  // 0xRRGGBB
glm::vec4 mix(const glm::vec4& a, const glm::vec4& b, float t);
float smoothstep(float e0, float e1, float x);

}  // namespace nwc::tex
