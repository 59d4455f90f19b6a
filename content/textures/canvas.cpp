/*
 * Paints shapes, text and noise into a float pixel buffer and converts it to an eight-bit texture.
 * The fill, ring and line methods each hand shape() a bounding box and a signed distance function;
 * shape() turns distance into edge coverage and passes it to blend(), the one place where pixels
 * are composited. Text and glow work out their own coverage but end in blend() too, so later calls
 * paint over earlier ones. The noise helpers are separate from the canvas and stack up: hash01
 * feeds value_noise, which feeds fbm.
 */
#include "content/textures/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font/font.h"

namespace nwc::tex {
namespace {

// Projects p onto the segment and clamps to its ends, so beyond an end the distance is to that end
// point. A zero-length segment takes t = 0 and becomes the point a, avoiding a division by zero.
float seg_distance(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
  const glm::vec2 ab = b - a;
  const float l2 = glm::dot(ab, ab);
  const float t = l2 > 0 ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

uint8_t to_byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Bilinear sample of the one-byte distance atlas (row 0 at the top).
float atlas_sample(const std::vector<uint8_t>& a, float x, float y) {
  const int n = nw::Font::kAtlasSize;
  // Texel centres lie at +0.5, so after the shift x = 10.5 reads texel 10 alone. Neighbours past
  // the border are clamped to the edge texel.
  x -= 0.5f;
  y -= 0.5f;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  auto at = [&](int xi, int yi) {
    xi = std::clamp(xi, 0, n - 1);
    yi = std::clamp(yi, 0, n - 1);
    return float(a[size_t(yi) * size_t(n) + size_t(xi)]);
  };
  const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
  const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

}  // namespace

// The pixel buffer is sized from the members, not the arguments, so a zero or negative size still
// gives one valid pixel. This relies on w_ and h_ being declared before px_.
Canvas::Canvas(int w, int h, const glm::vec4& fill)
    : w_(std::max(w, 1)), h_(std::max(h, 1)), px_(size_t(w_) * size_t(h_), fill) {}

const glm::vec4& Canvas::wrapped(int x, int y) const {
  x %= w_;
  y %= h_;
  // The remainder keeps the sign of x in C++: with width 256, x = -1 gives -1 and becomes 255
  // here.
  if (x < 0) x += w_;
  if (y < 0) y += h_;
  return at(x, y);
}

void Canvas::fill(const glm::vec4& c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::blend(int x, int y, const glm::vec4& c, float coverage) {
  // Pixels off the canvas are dropped, so callers may draw partly outside it; at() has no such
  // check.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  glm::vec4& d = at(x, y);
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  const float out_a = a + d.a * (1 - a);
  if (out_a <= 0) {
    d = glm::vec4(0);
    return;
  }
  // Colours are stored unpremultiplied, hence the division by the resulting alpha. Half-opaque
  // white over opaque black gives grey 0.5 at alpha 1; over a fully transparent pixel it stays
  // pure white at alpha 0.5.
  const glm::vec3 rgb = (glm::vec3(c) * a + glm::vec3(d) * d.a * (1 - a)) / out_a;
  d = glm::vec4(rgb, out_a);
}

void Canvas::fill_rect(const glm::vec2& lo, const glm::vec2& hi, const glm::vec4& c) {
  const glm::vec2 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  shape(lo, hi, c, [&](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - mid) - half;
    // The larger axis distance keeps corners square. Edges on whole coordinates come out crisp:
    // the first centre inside is at -0.5, full coverage, and the first outside at +0.5, none.
    return std::max(q.x, q.y);
  });
}

void Canvas::fill_rounded_rect(const glm::vec2& lo, const glm::vec2& hi, float radius, const glm::vec4& c) {
  const glm::vec2 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  // A radius above half the shorter side would turn the inner box inside out, so it is capped
  // there and the shape becomes a capsule or circle.
  const float r = std::min(radius, std::min(half.x, half.y));
  shape(lo, hi, c, [&](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - mid) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
  });
}

void Canvas::fill_circle(const glm::vec2& centre, float r, const glm::vec4& c) {
  shape(centre - glm::vec2(r), centre + glm::vec2(r), c, [&](glm::vec2 p) { return glm::length(p - centre) - r; });
}

void Canvas::ring(const glm::vec2& centre, float r_in, float r_out, const glm::vec4& c) {
  // The band is measured from its middle circle: radii 15 and 20 give mid 17.5 and half 2.5, so
  // both edges have distance zero.
  const float mid = (r_in + r_out) * 0.5f, half = (r_out - r_in) * 0.5f;
  shape(centre - glm::vec2(r_out), centre + glm::vec2(r_out), c,
        [&](glm::vec2 p) { return std::abs(glm::length(p - centre) - mid) - half; });
}

void Canvas::line(const glm::vec2& a, const glm::vec2& b, float width, const glm::vec4& c) {
  const float h = width * 0.5f;
  // The box grows by half the width to hold the round caps that the segment distance produces.
  shape(glm::min(a, b) - glm::vec2(h), glm::max(a, b) + glm::vec2(h), c,
        [&](glm::vec2 p) { return seg_distance(p, a, b) - h; });
}

void Canvas::fill_polygon(const std::vector<glm::vec2>& pts, const glm::vec4& c) {
  if (pts.size() < 3) return;
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const auto& p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const size_t n = pts.size();
  // The nearest edge gives the size of the distance and the parity of crossings to the right of p
  // gives its sign, so winding direction does not matter.
  shape(lo, hi, c, [&](glm::vec2 p) {
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, which covers the closing edge.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const glm::vec2 &a = pts[i], &b = pts[j];
      d = std::min(d, seg_distance(p, a, b));
      // Comparing both ends with a strict test counts a shared vertex once and skips horizontal
      // edges, which would otherwise divide by zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -d : d;
  });
}

void Canvas::glow(const glm::vec2& centre, float radius, const glm::vec4& c) {
  const int x0 = clampi(int(centre.x - radius), 0, w_), x1 = clampi(int(centre.x + radius) + 1, 0, w_);
  const int y0 = clampi(int(centre.y - radius), 0, h_), y1 = clampi(int(centre.y + radius) + 1, 0, h_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float t = glm::length(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - centre) / radius;
      // Squared falloff: halfway out the glow has a quarter of its strength, and it reaches zero
      // at the radius without a visible rim.
      if (t < 1) blend(x, y, c, (1 - t) * (1 - t));
    }
}

void Canvas::text(std::string_view s, const glm::vec2& centre, float cap_height, const glm::vec4& c) {
  nw::Font& font = nw::Font::embedded();
  if (!font.loaded() || s.empty()) return;
  const nw::Glyph& cap = font.glyph('H');
  // Glyph sizes are in ems, so the height of H sets the scale: a cap height of 14 with the 0.7
  // fallback gives 20 pixels per em.
  const float cap_em = cap.visible ? cap.max.y : 0.7f;
  const float em = cap_height / cap_em;  // pixels per em
  // The width is measured first so the line can be centred. This loop must add the same advances
  // and kerning as the drawing loop. Each byte is looked up as one character; the cast keeps bytes
  // above 127 from going negative.
  float width = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    width += font.glyph(uint8_t(s[i])).advance;
    if (i + 1 < s.size()) width += font.kerning(uint8_t(s[i]), uint8_t(s[i + 1]));
  }
  // The distance field's slope: value units per canvas pixel.
  const float per_px = 128.0f / float(nw::Font::kPadding) * nw::Font::kBakeSize / em;
  const std::vector<uint8_t>& atlas = font.atlas();
  float pen = centre.x - width * em * 0.5f;
  const float base = centre.y - cap_height * 0.5f;
  const float n = float(nw::Font::kAtlasSize);
  for (size_t i = 0; i < s.size(); ++i) {
    const nw::Glyph& g = font.glyph(uint8_t(s[i]));
    if (g.visible) {
      const glm::vec2 lo(pen + g.min.x * em, base + g.min.y * em), hi(pen + g.max.x * em, base + g.max.y * em);
      const int x0 = clampi(int(lo.x), 0, w_), x1 = clampi(int(hi.x) + 1, 0, w_);
      const int y0 = clampi(int(lo.y), 0, h_), y1 = clampi(int(hi.y) + 1, 0, h_);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const float u = (float(x) + 0.5f - lo.x) / (hi.x - lo.x);
          // The atlas has its top row first while the canvas runs upwards, so v is measured down
          // from the glyph's top.
          const float v = (hi.y - float(y) - 0.5f) / (hi.y - lo.y);
          if (u < 0 || u > 1 || v < 0 || v > 1) continue;
          const float ax = (g.uv_top_left.x + u * (g.uv_bottom_right.x - g.uv_top_left.x)) * n;
          const float ay = (g.uv_top_left.y + v * (g.uv_bottom_right.y - g.uv_top_left.y)) * n;
          // An atlas value of 128 is the outline and larger values are inside, the opposite sign
          // to shape(). On the outline d is 0 and coverage is one half.
          const float d = (atlas_sample(atlas, ax, ay) - 128.0f) / per_px;
          const float cov = std::clamp(d + 0.5f, 0.0f, 1.0f);
          if (cov > 0) blend(x, y, c, cov);
        }
    }
    pen += g.advance * em;
    if (i + 1 < s.size()) pen += font.kerning(uint8_t(s[i]), uint8_t(s[i + 1])) * em;
  }
}

nw::TextureRef Canvas::to_texture(std::string name, nw::TextureWrap wrap, bool mipmaps) const {
  std::vector<uint8_t> bytes(px_.size() * 4);
  for (size_t i = 0; i < px_.size(); ++i) {
    bytes[i * 4 + 0] = to_byte(px_[i].r);
    bytes[i * 4 + 1] = to_byte(px_[i].g);
    bytes[i * 4 + 2] = to_byte(px_[i].b);
    bytes[i * 4 + 3] = to_byte(px_[i].a);
  }
  auto t = nw::Texture::from_pixels(std::move(name), w_, h_, std::move(bytes));
  t->wrap = wrap;
  t->mipmaps = mipmaps;
  return t;
}

float hash01(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and overflow hash the same
  // everywhere.
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  // Keeps 24 bits, which a float holds exactly, so the result can reach 0 but stays below 1.
  return float(h >> 8) * (1.0f / 16777216.0f);
}

float value_noise(float x, float y, int px, int py, uint32_t seed) {
  const float fx0 = std::floor(x), fy0 = std::floor(y);
  int x0 = int(fx0), y0 = int(fy0);
  float tx = x - fx0, ty = y - fy0;
  // The eased weights have zero slope at lattice points, which hides creases between cells.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // The second remainder handles negative cells. With period 8, x = 7.5 blends cells 7 and 0, so
  // the right edge meets the left.
  auto wrap = [](int v, int p) { return p > 0 ? ((v % p) + p) % p : v; };
  const int xa = wrap(x0, px), xb = wrap(x0 + 1, px), ya = wrap(y0, py), yb = wrap(y0 + 1, py);
  const float a = hash01(xa, ya, seed), b = hash01(xb, ya, seed);
  const float c = hash01(xa, yb, seed), d = hash01(xb, yb, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, int px, int py, int octaves, uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += value_noise(x, y, px, py, seed + uint32_t(o) * 101u) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    // Periods double with the coordinates so every octave still repeats over the same tile; a
    // period of 0 stays untiled.
    px *= 2;
    py *= 2;
    weight *= 0.5f;
  }
  // Dividing by the summed weights keeps the result in range for any octave count; zero octaves
  // give 0.
  return total > 0 ? sum / total : 0;
}

glm::vec4 rgb(int hex, float alpha) {
  return glm::vec4(float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f,
                   alpha);
}

// t is not clamped, and alpha is interpolated along with the colour.
glm::vec4 mix(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }

float smoothstep(float e0, float e1, float x) {
  // The two edges must differ, since their difference is the divisor.
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace nwc::tex
