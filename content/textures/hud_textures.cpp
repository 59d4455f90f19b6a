/*
 * Draws the faces of the ride's pedal buttons, plain buttons and gauges on small canvases with
 * transparent surroundings. Each face is built back to front: shadow and rim, then a shaded face,
 * then symbols and captions, because each step blends over the one before. Gradients use a second
 * canvas as an antialiased mask, since the canvas shapes take a single colour. The pressed and
 * released versions share their layout and differ in shading and small offsets.
 */
#include "content/textures/hud_textures.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/textures/canvas.h"
#include "engine/math/math.h"
#include "engine/math/number_text.h"

namespace nwc::tex {
namespace {

using nw::kTau;
// The centres, radii and caption positions below are written as pixels for this size, so changing
// it means changing them too.
constexpr int kButton = 128;

// A round button: rim, face with a top-lit gradient, pressed ones lit from
// within and drawn a little smaller (pushed in).
Canvas round_button(const glm::vec4& face, const glm::vec4& rim, bool pressed) {
  // Untouched pixels keep the rim's colour at zero alpha, so filtering at the upper edge does not
  // pull in black.
  Canvas c(kButton, kButton, glm::vec4(glm::vec3(rim), 0));
  const glm::vec2 m(64, 64);
  // Shifted 3 down, the shadow's lowest point is at y = 1, still on the canvas.
  c.fill_circle(m + glm::vec2(0, -3), 60, glm::vec4(0, 0, 0, 0.35f));  // drop shadow
  c.fill_circle(m, 60, rim);
  const float r = pressed ? 50.0f : 52.0f;
  Canvas disc(kButton, kButton);
  disc.fill_circle(m, r, glm::vec4(1));
  c.each([&](int x, int y, glm::vec4& p) {
    const float a = disc.at(x, y).a;
    if (a <= 0) return;
    // Runs from 0 at the bottom of the face to 1 at the top, as y points up. A released face
    // therefore brightens upwards and a pressed one downwards.
    const float t = (float(y) + 0.5f - (m.y - r)) / (2 * r);
    glm::vec4 g = pressed ? mix(face * 1.25f, face * 0.9f, t) : mix(face * 0.7f, face * 1.15f, t);
    // The factors above 1 can push a channel out of range, so colours are clamped before mixing,
    // and alpha is set to 1 because scaling face scaled it too.
    g = glm::vec4(glm::clamp(glm::vec3(g), 0.0f, 1.0f), 1);
    p = mix(p, g, a);
  });
  if (pressed) c.glow(m, 56, glm::vec4(glm::vec3(face) * 0.5f + 0.5f, 0.45f));
  else c.ring(m, r - 1, r + 1.5f, glm::vec4(1, 1, 1, 0.35f));  // bevel highlight
  return c;
}

}  // namespace

nw::TextureRef brake_button(bool pressed) {
  Canvas c = round_button(pressed ? rgb(0xe83030) : rgb(0xa81c1c), rgb(0x2a2a2e), pressed);
  // The symbol sits above the button's centre to leave room for the caption below.
  const glm::vec2 m(64, 72);
  const glm::vec4 ink(1, 1, 1, pressed ? 1.0f : 0.9f);
  // The brake symbol: a disc between two arcs.
  c.ring(m, 15, 20, ink);
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 12; ++i) {
      // Side -1 centres the arc at angle 0, on the right, and side +1 at half a turn, on the left.
      // Each arc spans 1.8 radians in twelve chords whose round caps cover the joints.
      const float a0 = kTau * (0.25f + side * 0.25f) - 0.9f + 1.8f * float(i) / 12.0f;
      const float a1 = a0 + 1.8f / 12.0f;
      c.line(m + glm::vec2(std::cos(a0), std::sin(a0)) * 27.0f, m + glm::vec2(std::cos(a1), std::sin(a1)) * 27.0f, 4.0f,
             ink);
    }
  // An exclamation mark: the stroke, with its dot below.
  c.line(m + glm::vec2(0, -7), m + glm::vec2(0, 6), 5, ink);
  c.fill_circle(m + glm::vec2(0, -11), 2.6f, ink);
  c.text("BRAKE", {64, 32}, 13, ink);
  return c.to_texture(pressed ? "brake button pressed" : "brake button", nw::TextureWrap::Clamp, kHudMipmaps);
}

nw::TextureRef nitrous_button(bool pressed) {
  Canvas c = round_button(pressed ? rgb(0x30a0ff) : rgb(0x1a5cc0), rgb(0x2a2a2e), pressed);
  const glm::vec4 ink(1, 1, 1, pressed ? 1.0f : 0.9f);
  // A bottle lying across, a flame out of its nozzle.
  c.fill_rounded_rect({30, 64}, {76, 84}, 9, ink);
  c.fill_rect({76, 69}, {84, 79}, ink);
  c.fill_rect({40, 64}, {43, 84}, rgb(0x1a5cc0, 0.8f));
  // The tip at y = 74 lies on the middle line of both the bottle (64 to 84) and the nozzle (69 to
  // 79).
  std::vector<glm::vec2> flame = {{86, 66}, {100, 62}, {96, 70}, {108, 74}, {96, 78}, {100, 86}, {86, 82}};
  c.fill_polygon(flame, pressed ? rgb(0xfff080) : rgb(0xffc040));
  c.text("NOS", {64, 38}, 15, ink);
  return c.to_texture(pressed ? "nitrous button pressed" : "nitrous button", nw::TextureWrap::Clamp, kHudMipmaps);
}

nw::TextureRef generic_button(bool pressed) {
  Canvas c(kButton, kButton / 2, glm::vec4(0.2f, 0.25f, 0.3f, 0));
  c.fill_rounded_rect({2, 0}, {126, 61}, 14, glm::vec4(0, 0, 0, 0.35f));
  c.fill_rounded_rect({2, 3}, {126, 63}, 14, rgb(0x20262e));
  const glm::vec4 face = pressed ? rgb(0x4a90d0) : rgb(0x3a6a9c);
  Canvas inner(kButton, kButton / 2);
  // Pressing moves the face down one pixel and keeps its height of 52.
  inner.fill_rounded_rect({6, pressed ? 6.0f : 7.0f}, {122, pressed ? 58.0f : 59.0f}, 11, glm::vec4(1));
  c.each([&](int x, int y, glm::vec4& p) {
    const float a = inner.at(x, y).a;
    if (a <= 0) return;
    const float t = float(y) / 64.0f;
    glm::vec4 g = pressed ? mix(face * 1.1f, face * 0.85f, t) : mix(face * 0.8f, face * 1.2f, t);
    g = glm::vec4(glm::clamp(glm::vec3(g), 0.0f, 1.0f), 1);
    p = mix(p, g, a);
  });
  return c.to_texture(pressed ? "button pressed" : "button", nw::TextureWrap::Clamp, kHudMipmaps);
}

nw::TextureRef dial_face(bool revs) {
  const int n = 256;
  const glm::vec2 m(128, 128);
  Canvas c(n, n, glm::vec4(0.05f, 0.05f, 0.06f, 0));
  c.fill_circle(m, 126, rgb(0x909498));
  c.fill_circle(m, 120, rgb(0x101216));
  const int steps = 12;
  const float sweep = kTau * 240.0f / 360.0f;
  auto dir = [&](float t) {
    // t = 0 gives 210 degrees, t = 0.5 gives 90 (straight up) and t = 1 gives -30, lower right.
    const float a = kTau * 0.25f + sweep * 0.5f - sweep * t;  // from lower left, clockwise
    return glm::vec2(std::cos(a), std::sin(a));
  };
  if (revs) {
    // The red zone from 10 up.
    for (int i = 0; i < 24; ++i) {
      // Splits the last two of twelve units into short chords that follow the curve. It is drawn
      // before the ticks so that they stay visible on the red.
      const float t0 = (10.0f + 2.0f * float(i) / 24.0f) / 12.0f, t1 = (10.0f + 2.0f * float(i + 1) / 24.0f) / 12.0f;
      c.line(m + dir(t0) * 108.0f, m + dir(t1) * 108.0f, 10, rgb(0xd02020));
    }
  }
  // Two steps per labelled unit, both ends included, makes 25 ticks; even ones are long and
  // numbered.
  for (int i = 0; i <= steps * 2; ++i) {
    const float t = float(i) / float(steps * 2);
    const bool major = (i % 2) == 0;
    c.line(m + dir(t) * (major ? 96.0f : 104.0f), m + dir(t) * 114.0f, major ? 4.0f : 2.0f,
           glm::vec4(0.92f, 0.92f, 0.9f, 1));
    if (major) {
      // The integer division comes first: i = 6 reads 3 on the rev dial and 60 on the speed dial.
      const int value = revs ? i / 2 : i / 2 * 20;
      c.text(nw::int_text(value), m + dir(t) * 78.0f, revs ? 15.0f : 12.0f, glm::vec4(0.92f, 0.92f, 0.9f, 1));
    }
  }
  // Placed in the 120-degree gap the sweep leaves open at the bottom.
  c.text(revs ? "x1000 rpm" : "km/h", m + glm::vec2(0, -44), 11, rgb(0xa0a4aa));
  return c.to_texture(revs ? "dial revs" : "dial speed", nw::TextureWrap::Clamp, kHudMipmaps);
}

}  // namespace nwc::tex
