/*
 * Computes the ride's surfaces as 8-bit RGBA pixels, without the shared canvas. Each painter loops
 * over a PixelGrid, works out a colour in floats, stores it with set and ends with done, which
 * turns the pixels into a texture. Variation comes from a seeded integer hash, so equal arguments
 * give equal pixels.
 */
#include "content/textures/ride_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/ride_tuning.h"

namespace nwc::tex {
namespace {

// Mixes the inputs with wrapping unsigned arithmetic and scales the low 16 bits to 0..1, both ends
// included. Neighbouring inputs are not smoothed, so larger patches need coarser coordinates.
float noise(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// 8-bit RGBA pixels, row 0 first (the upload order).
struct PixelGrid {
  int w, h;
  std::vector<uint8_t> px;
  PixelGrid(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * size_t(h_) * 4, 255) {}
  // Does no bounds check, so x and y must lie inside the grid. Channels are clamped before
  // rounding, which lets painters overshoot 1; 0.5 is stored as 128.
  void set(int x, int y, glm::vec4 c) {
    uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  // Moves the pixels out, so this must be the last call on a grid.
  nw::TextureRef done(const char* name) { return nw::Texture::from_pixels(name, w, h, std::move(px)); }
};

}  // namespace

// The road across u (0..1 = -half..+half width), one dash cycle along v:
// solid white edges, a solid yellow centre line, dashed white lane lines.
nw::TextureRef road_asphalt() {
  PixelGrid c(256, 64);
  const float half = tuning::kRoadHalfWidth;
  auto u_of = [&](float x) { return (x + half) / (2 * half); };
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float u = (float(x) + 0.5f) / float(c.w), v = (float(y) + 0.5f) / float(c.h);
      const float g = 0.26f + 0.06f * noise(uint32_t(x), uint32_t(y), 1);
      glm::vec4 col(g, g, g * 1.04f, 1);
      // Turns the distance in u back into road units, so line positions and full widths are given
      // on the same scale as kRoadHalfWidth.
      auto near_line = [&](float line_x, float width) { return std::abs(u - u_of(line_x)) * 2 * half < width * 0.5f; };
      if (near_line(-half + 1, 0.5f) || near_line(half - 1, 0.5f)) col = {0.9f, 0.9f, 0.88f, 1};
      // The centre marking is a pair of lines, covering 0.2 to 0.5 on either side of the middle.
      if (near_line(-0.35f, 0.3f) || near_line(0.35f, 0.3f)) col = {0.95f, 0.78f, 0.15f, 1};
      for (size_t i = 0; i + 1 < std::size(tuning::kLaneX); ++i) {
        const float line = (tuning::kLaneX[i] + tuning::kLaneX[i + 1]) * 0.5f;  // between two lanes
        // A midpoint within 1 of the centre is skipped because the yellow pair runs there.
        // Painting just the lower half of v makes the dash and its gap.
        if (std::abs(line) > 1 && near_line(line, 0.4f) && v < 0.5f) col = {0.9f, 0.9f, 0.88f, 1};
      }
      c.set(x, y, col);
    }
  return c.done("road");
}

nw::TextureRef verge_grass() {
  PixelGrid c(64, 64);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // n changes per pixel, while m is constant over blocks of 8 by 8 and gives broader patches.
      const float n = noise(uint32_t(x), uint32_t(y), 2), m = noise(uint32_t(x / 8), uint32_t(y / 8), 3);
      c.set(x, y, {0.24f + 0.08f * n + 0.05f * m, 0.45f + 0.12f * n, 0.18f + 0.05f * m, 1});
    }
  return c.done("grass");
}

nw::TextureRef water_ripples(uint32_t seed, float tint) {
  PixelGrid c(64, 64);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float a = 6.2831853f * float(x) / float(c.w), b = 6.2831853f * float(y) / float(c.h);
      // The angles enter with whole multiples, so the wave closes at both borders. It stays in
      // 0..1; the seed alters just the fine noise, not the wave.
      const float wave = 0.5f + 0.25f * std::sin(a * 2 + std::sin(b * 3) * 1.5f) + 0.25f * std::sin(b * 4 + a);
      const float n = 0.08f * noise(uint32_t(x), uint32_t(y), seed);
      const float k = 0.75f + 0.25f * wave + n;
      c.set(x, y, {k * tint, k, 1.0f, 1});
    }
  return c.done("ripples");
}

nw::TextureRef cloud_band() {
  PixelGrid c(256, 64);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float u = float(x) / float(c.w), v = float(y) / float(c.h);
      // Puffs: a few soft lobes per repeat, thinning out toward the top and bottom.
      float d = 0;
      for (int k = 0; k < 5; ++k) {
        const float cx = (float(k) + 0.3f * noise(uint32_t(k), 0, 4)) / 5.0f;
        // Takes the shorter way around u so that a lobe crosses the seam unbroken. The scale gives
        // a lobe a radius of 0.2 in u, and the 3 below gives a third in v.
        const float du = std::min(std::abs(u - cx), 1 - std::abs(u - cx)) * 5;
        const float dv = (v - 0.45f - 0.1f * noise(uint32_t(k), 1, 4)) * 3;
        d = std::max(d, 1 - (du * du + dv * dv));
      }
      const float a = std::clamp(d * 1.4f, 0.0f, 1.0f) * (0.8f + 0.2f * noise(uint32_t(x), uint32_t(y), 5));
      c.set(x, y, {1, 1, 1, a * 0.85f});
    }
  return c.done("clouds");
}

// Straight down (v = 0) to straight up (v = 1): ground haze, the horizon, sky.
nw::TextureRef day_sky() {
  PixelGrid c(4, 128);
  const glm::vec4 ground(0.45f, 0.52f, 0.45f, 1),
      horizon(kRideHorizonColor[0], kRideHorizonColor[1], kRideHorizonColor[2], 1);
  const glm::vec4 zenith(0.22f, 0.45f, 0.82f, 1);
  for (int y = 0; y < c.h; ++y) {
    const float v = (float(y) + 0.5f) / float(c.h);
    glm::vec4 col;
    // Both branches reach the horizon colour at v = 0.5. The high power holds the ground tone
    // until close to it: at v = 0.25 the horizon weighs about 0.016. Above, the 0.6 power turns to
    // zenith quickly.
    if (v < 0.5f) col = glm::mix(ground, horizon, std::pow(v / 0.5f, 6.0f));
    else col = glm::mix(horizon, zenith, std::pow((v - 0.5f) / 0.5f, 0.6f));
    for (int x = 0; x < c.w; ++x) c.set(x, y, col);
  }
  return c.done("sky");
}

}  // namespace nwc::tex
