/*
 * Paints object textures pixel by pixel on a CPU canvas and hands back a finished texture from
 * each public function. A painter usually fills the canvas through a per-pixel callback, then lays
 * shapes over it, so later tests and shapes cover earlier ones. Row 0 is the bottom, so v grows
 * upward. The headset and night flags choose palettes and a few details, while the layout stays
 * the same. Noise comes from fixed seeds, so a repeated call paints the same picture.
 */
#include "content/textures/object_textures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/textures/canvas.h"
#include "engine/math/math.h"

namespace nwc::tex {
namespace {

using nw::kTau;

// Walks points * 2 vertices around c, with even ones at r_out and odd ones at r_in. The quarter
// turn puts the first tip straight up; five points give ten vertices, 36 degrees apart.
std::vector<glm::vec2> star(const glm::vec2& c, float r_out, float r_in, int points, float turn = 0) {
  std::vector<glm::vec2> p;
  for (int i = 0; i < points * 2; ++i) {
    const float a = turn + kTau * 0.25f + kTau * float(i) / float(points * 2);
    const float r = (i & 1) ? r_in : r_out;
    p.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  return p;
}

// Paints one rectangle of the atlas: f(u, v, x, y, pixel&) with u, v local 0..1.
template <class F>
void region(Canvas& c, const glm::vec4& r, F f) {
  // The ranges are half open, so atlas parts that share an edge do not overwrite each other. On a
  // 256-pixel canvas kJacket covers columns 0 to 127 and rows 128 to 255, and its first column
  // gets u = 0.5 / 128.
  const int x0 = int(r.x * float(c.width())), x1 = int(r.z * float(c.width()));
  const int y0 = int(r.y * float(c.height())), y1 = int(r.w * float(c.height()));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      f((float(x - x0) + 0.5f) / float(x1 - x0), (float(y - y0) + 0.5f) / float(y1 - y0), x, y, c.at(x, y));
}

// Distance from u to a around-the-limb position (u wraps at 0 and 1).
float around(float u, float at) {
  // Takes the shorter way round, so both arguments must lie in 0..1. For u = 0.95 and at = 0 the
  // direct distance is 0.95, and the result is 0.05.
  const float d = std::abs(u - at);
  return std::min(d, 1 - d);
}

}  // namespace

nw::TextureRef coin_face() {
  const int n = 128;
  const glm::vec2 c(64, 64);
  Canvas cv(n, n, rgb(0xd9a520));
  cv.each([&](int x, int y, glm::vec4& p) {
    const glm::vec2 q = glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - c;
    const float r = glm::length(q) / 64.0f;
    // Light from the upper left across the face.
    const float lit = 0.5f + 0.5f * glm::dot(glm::normalize(q + glm::vec2(1e-3f)), glm::normalize(glm::vec2(-1, 1)));
    // From radius 0.94 outward, corners included, the gold is flat and unlit, which leaves a plain
    // band for the coin's edge.
    if (r > 0.94f) p = rgb(0xe0ac28);
    else if (r > 0.80f) p = mix(rgb(0xc98f14), rgb(0xffd860), lit);  // raised rim
    else p = mix(rgb(0xd6a018), rgb(0xf0c040), 0.5f + 0.5f * (1 - r) * lit);
    p.a = 1;
  });
  // Milled edge of the rim.
  for (int i = 0; i < 48; ++i) {
    // The 48 ticks run from radius 53 to 58 pixels, inside the raised rim, which spans about 51 to
    // 60.
    const float a = kTau * float(i) / 48.0f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    cv.line(c + d * 53.0f, c + d * 58.0f, 1.2f, rgb(0xa87410, 0.6f));
  }
  cv.ring(c, 50, 52, rgb(0x9c6a0c, 0.8f));
  // The star, with a shadow below right and a highlight above left.
  cv.fill_polygon(star(c + glm::vec2(2, -2), 34, 15, 5), rgb(0x8a5c08, 0.7f));
  // Painted after the shadow and before the highlight; another order would hide one of them.
  cv.fill_polygon(star(c, 34, 15, 5), rgb(0xffe27a));
  cv.fill_polygon(star(c + glm::vec2(-1, 1), 26, 10, 5), rgb(0xfff0b0, 0.5f));
  return cv.to_texture("coin face");
}

nw::TextureRef helmet(bool headset) {
  const int w = 256, h = 128;
  const glm::vec4 shell = headset ? rgb(0x1c1e22) : rgb(0xf4f4f2);
  const glm::vec4 stripe = headset ? rgb(0x7cf03c) : rgb(0xd42020);
  const glm::vec4 trim = headset ? rgb(0x7cf03c) : rgb(0x1a1a1a);
  const glm::vec4 visor_dark = headset ? rgb(0xc05010) : rgb(0x121a26);
  const glm::vec4 visor_light = headset ? rgb(0xffc040) : rgb(0x5a6a84);
  Canvas c(w, h);
  c.each([&](int x, int y, glm::vec4& p) {
    const float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
    p = shell;
    // The factor scales alpha too, so alpha is set back to 1 at the end of the callback.
    if (headset) p *= 0.92f + 0.08f * hash01(x, y, 201);  // matte
    // Twin stripes front to back over the crown.
    const float df = around(u, 0.5f), db = around(u, 0.0f);
    // Measuring from both the front and the back gives one pair of stripes for each. The lower
    // bound in the next test keeps a strip of shell between the twins: at the front they cover u
    // of about 0.46 to 0.488 and 0.512 to 0.54.
    const float s = std::min(df, db);
    if (v > 0.6f && s > 0.012f && s < 0.04f) p = stripe;
    // A swoosh down each side.
    for (float side : {0.25f, 0.75f}) {
      // The centre of the swoosh shifts by a quarter of the height above v = 0.45, and the allowed
      // distance shrinks as v rises, so the mark slants and tapers toward the crown.
      const float d = std::abs(u - side - (v - 0.45f) * 0.25f);
      if (v > 0.3f && v < 0.62f && d < 0.03f * (1.2f - v)) p = stripe;
    }
    if (v < 0.28f) p = trim;
    p.a = 1;
  });
  // The visor: a rounded band ahead, lighter toward its top edge.
  const glm::vec2 lo(0.35f * float(w), 0.44f * float(h)), hi(0.65f * float(w), 0.68f * float(h));
  // The trim is three pixels larger on each side and goes down first, so it stays visible as a
  // frame around the visor.
  c.fill_rounded_rect(lo - glm::vec2(3), hi + glm::vec2(3), 10, trim);
  Canvas visor(w, h);
  visor.fill_rounded_rect(lo, hi, 9, glm::vec4(1));
  c.each([&](int x, int y, glm::vec4& p) {
    // The second canvas serves as a mask: its alpha says how much of the visor covers this pixel,
    // so soft edges blend into the trim below.
    const float a = visor.at(x, y).a;
    if (a <= 0) return;
    const float t = (float(y) - lo.y) / (hi.y - lo.y);
    // Squaring t keeps the lower part dark: halfway up, the light tone has a weight of just 0.25.
    glm::vec4 g = mix(visor_dark, visor_light, t * t);
    // A sheen across it.
    const float band = std::abs((float(x) - lo.x) / (hi.x - lo.x) - 0.3f - t * 0.3f);
    if (band < 0.05f) g = mix(g, glm::vec4(1), 0.35f);
    p = mix(p, g, a);
    p.a = 1;
  });
  return c.to_texture(headset ? "helmet headset" : "helmet");
}

nw::TextureRef rider_suit(bool headset) {
  const int n = 256;
  const glm::vec4 jacket = headset ? rgb(0x1f5fd0) : rgb(0xc81e1e);
  const glm::vec4 panel = headset ? rgb(0xf4d020) : rgb(0xf2f2ee);
  const glm::vec4 dark = headset ? rgb(0x2a2e36) : rgb(0x1b1b1e);
  const glm::vec4 glove = headset ? rgb(0xf4d020) : rgb(0x202022);
  const glm::vec4 boot = headset ? rgb(0x1b1b1e) : rgb(0xeeeeea);
  Canvas c(n, n);
  // Sampled at atlas pixels rather than local u and v, so the grain has the same scale on the
  // jacket and the trousers.
  auto leather = [](int x, int y) { return 0.94f + 0.06f * fbm(float(x) / 16.0f, float(y) / 16.0f, 16, 16, 3, 211); };
  region(c, RiderAtlas::kJacket, [&](float u, float v, int x, int y, glm::vec4& p) {
    p = jacket;
    if (around(u, 0.25f) < 0.06f || around(u, 0.75f) < 0.06f) p = panel;            // side panels
    // The tests run in order and the later one wins. The collar keeps a fifth of what lies under
    // it, so the side panels show through faintly, while the waistband below replaces the zip
    // completely.
    if (v > 0.82f) p = mix(p, dark, 0.8f);                                          // collar and shoulders
    if (around(u, 0.5f) < 0.008f && v < 0.82f) p = dark;                            // zip
    if (v < 0.1f) p = dark;                                                         // waistband
    // The back is at u = 0, where the rectangle's left and right ends meet, so this panel is
    // painted half at each end.
    if (around(u, 0.0f) < 0.12f && v > 0.35f && v < 0.7f) p = mix(p, panel, 0.9f);  // back hump panel
    p *= leather(x, y);
    p.a = 1;
  });
  region(c, RiderAtlas::kTrousers, [&](float u, float v, int x, int y, glm::vec4& p) {
    p = dark;
    if (around(u, 0.25f) < 0.03f || around(u, 0.75f) < 0.03f) p = jacket;                  // leg stripes
    if (around(u, 0.5f) < 0.12f && std::abs(v - 0.5f) < 0.1f) p = mix(dark, panel, 0.5f);  // knee sliders
    p *= leather(x, y);
    p.a = 1;
  });
  region(c, RiderAtlas::kGloves, [&](float u, float v, int x, int y, glm::vec4& p) {
    p = glove;
    if (around(u, 0.5f) < 0.15f && v > 0.5f) p = mix(glove, headset ? dark : jacket, 0.8f);  // knuckles
    p.a = 1;
  });
  region(c, RiderAtlas::kBoots, [&](float u, float v, int x, int y, glm::vec4& p) {
    p = boot;
    if (v < 0.15f) p = dark;                                               // soles
    if (around(u, 0.25f) < 0.05f || around(u, 0.75f) < 0.05f) p = jacket;  // ankle braces
    p.a = 1;
  });
  return c.to_texture(headset ? "rider suit headset" : "rider suit");
}

nw::TextureRef facade(bool night) {
  const int w = 128, h = 256;
  Canvas c(w, h);
  // Cells are 32 by 32 pixels and divide the canvas exactly, so the window grid continues across a
  // repeat.
  const int cols = 4, floors = 8, cw = w / cols, fh = h / floors;
  c.each([&](int x, int y, glm::vec4& p) {
    const int cx = x / cw;
    const int lx = x % cw, ly = y % fh;
    // Leaves a pane of 22 by 19 pixels in each cell; the fh - 13 in the gradients below is that
    // pane height.
    const bool window = lx >= 5 && lx < cw - 5 && ly >= 8 && ly < fh - 5;
    const float grain = 0.95f + 0.05f * hash01(x / 2, y / 2, 221);
    if (!window) {
      p = (night ? rgb(0x1a1e28) : rgb(0xe4e0d8)) * grain;
      if (ly < 3) p *= 0.8f;  // floor ledges
    } else if (night) {
      // Hashed by column and floor rather than by pixel, so a whole window is either lit or dark.
      const bool lit = hash01(cx, y / fh, 223) > 0.55f;
      p = lit ? mix(rgb(0xf0c060), rgb(0xffe8a8), float(ly - 8) / float(fh - 13)) : rgb(0x0c1018);
    } else {
      // Glass reflecting the sky: lighter toward the top of each pane.
      p = mix(rgb(0x3c5670), rgb(0x8aa8c4), float(ly - 8) / float(fh - 13));
      if (lx == cw / 2) p *= 0.7f;  // mullion
    }
    p.a = 1;
  });
  return c.to_texture(night ? "facade night" : "facade");
}

nw::TextureRef smoke_puff() {
  const int n = 64;
  Canvas c(n, n);
  c.each([&](int x, int y, glm::vec4& p) {
    const glm::vec2 q = (glm::vec2(float(x), float(y)) + 0.5f) / float(n) * 2.0f - 1.0f;
    const float r = glm::length(q);
    const float lumps = fbm(float(x) / 8.0f, float(y) / 8.0f, 8, 8, 3, 231);
    // The first factor stays at 1 out to a radius of 0.375 and reaches 0 at the rim. The square
    // taken below thins the edge further.
    const float a = std::clamp((1 - r) * 1.6f, 0.0f, 1.0f) * (0.55f + 0.45f * lumps);
    p = glm::vec4(0.9f + 0.1f * lumps, 0.9f + 0.1f * lumps, 0.92f + 0.08f * lumps, a * a);
  });
  return c.to_texture("smoke puff", nw::TextureWrap::Clamp);
}

nw::TextureRef glow_spot() {
  const int n = 64;
  Canvas c(n, n);
  c.each([&](int x, int y, glm::vec4& p) {
    const glm::vec2 q = (glm::vec2(float(x), float(y)) + 0.5f) / float(n) * 2.0f - 1.0f;
    // The limit of 1 keeps the base of the power below from going negative in the corners, where a
    // fractional exponent would give NaN.
    const float r = std::min(glm::length(q), 1.0f);
    const float a = std::pow(1 - r, 2.2f);
    p = glm::vec4(a, a, a, a);
  });
  return c.to_texture("glow", nw::TextureWrap::Clamp);
}

}  // namespace nwc::tex
