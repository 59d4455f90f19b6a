/*
 * Paints the menu's scenery, a floor, wall panels, a pool of light and an outdoor view, along with
 * a coin icon and captioned buttons. Floor and walls repeat, so their noise periods equal the
 * number of cells across the tile; the others clamp at their edges. Scenery is computed pixel by
 * pixel and then overlaid with shapes, while the icon and buttons are layered from shapes, back to
 * front.
 */
#include "content/textures/menu_textures.h"

#include <cmath>
#include <vector>

#include "content/textures/canvas.h"

namespace nwc::tex {

nw::TextureRef showroom_floor() {
  const int n = 256;
  Canvas c(n, n);
  // The sheen added last depends on u alone and is symmetric about the middle, so the left and
  // right edges still match.
  c.each([&](int x, int y, glm::vec4& p) {
    const float u = (float(x) + 0.5f) / float(n), v = (float(y) + 0.5f) / float(n);
    const float grain = fbm(u * 8, v * 8, 8, 8, 4, 71);
    const float cloud = fbm(u * 2, v * 2, 2, 2, 3, 5);
    // The weights sum to 1, keeping the blend between the two tones, with the broad clouds
    // counting for more than the fine grain.
    p = mix(rgb(0x3b4048), rgb(0x565c66), 0.35f * grain + 0.65f * cloud);
    // A faint sheen down the middle of each tile.
    p = mix(p, rgb(0x6c737e), 0.18f * std::exp(-std::pow((u - 0.5f) * 3.0f, 2.0f)));
    p.a = 1;
  });
  // Grout along two edges (the neighbours draw the other two).
  const glm::vec4 grout = rgb(0x23262b);
  c.fill_rect({0, 0}, {float(n), 2}, grout);
  c.fill_rect({0, 0}, {2, float(n)}, grout);
  return c.to_texture("showroom floor", nw::TextureWrap::Repeat, true);
}

nw::TextureRef wall_panels() {
  const int w = 128, h = 256;
  Canvas c(w, h);
  c.each([&](int x, int y, glm::vec4& p) {
    const float u = (float(x) + 0.5f) / float(w);
    // Ribs: a lit edge and a shaded groove across each panel.
    const float rib = 0.5f + 0.5f * std::cos(u * 6.2831853f * 4);
    // Four by eight cells on a 128 by 256 canvas makes each cell 32 pixels square, so the noise is
    // not stretched.
    const float noise = fbm(u * 4, float(y) / float(h) * 8, 4, 8, 3, 19);
    p = mix(rgb(0x2a3038), rgb(0x3c4550), 0.6f * rib + 0.4f * noise);
    p.a = 1;
  });
  // Drawn on the left edge only, which gives one dark seam per repeat.
  c.fill_rect({0, 0}, {3, float(h)}, rgb(0x1a1d22));
  return c.to_texture("wall panels", nw::TextureWrap::Repeat, true);
}

nw::TextureRef light_pool() {
  const int n = 128;
  Canvas c(n, n);
  c.each([&](int x, int y, glm::vec4& p) {
    const glm::vec2 q = (glm::vec2(float(x), float(y)) + 0.5f) / float(n) * 2.0f - 1.0f;
    const float r = glm::length(q);
    // The test for r >= 1 also keeps pow from a negative base, which would give NaN with this
    // exponent. The light fades to black by the border, so clamping extends black rather than a
    // streak.
    const float a = r >= 1 ? 0 : std::pow(1 - r, 1.8f);
    p = glm::vec4(a, a, a, 1);  // additive: black adds nothing
  });
  return c.to_texture("light pool", nw::TextureWrap::Clamp, true);
}

nw::TextureRef outdoor_backdrop() {
  const int w = 512, h = 256;
  Canvas c(w, h);
  c.each([&](int x, int y, glm::vec4& p) {
    const float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
    p = mix(rgb(0xd9ecf7), rgb(0x5f9bd6), smoothstep(0.3f, 1.0f, v));
    // u is doubled because the canvas is twice as wide as tall; without that the sun would be an
    // ellipse.
    const float sun = std::exp(-glm::length(glm::vec2((u - 0.22f) * 2.0f, v - 0.8f)) * 9.0f);
    p = mix(p, rgb(0xfff6dc), sun);
    p.a = 1;
  });
  // Far hills, then nearer ones, then a tree line on the horizon.
  std::vector<glm::vec2> far{{0, 0}}, near{{0, 0}}, trees{{0, 0}};
  // Each outline starts at the bottom left, gains 65 points 8 pixels apart, and is closed along
  // the bottom afterwards.
  for (int i = 0; i <= 64; ++i) {
    const float u = float(i) / 64.0f, x = u * float(w);
    // The height ranges do not overlap: far hills start at 0.42 of the height, near ones peak at
    // 0.39 and start at 0.33, and trees peak at 0.29. Each layer therefore shows above the one in
    // front.
    far.push_back({x, float(h) * (0.42f + 0.08f * value_noise(u * 5, 0, 5, 0, 3))});
    near.push_back({x, float(h) * (0.33f + 0.06f * value_noise(u * 9, 0, 9, 0, 9))});
    // Hashing each point separately, without smoothing, gives the jagged tree tops.
    trees.push_back({x, float(h) * (0.26f + 0.03f * hash01(i, 0, 4))});
  }
  far.push_back({float(w), 0});
  near.push_back({float(w), 0});
  trees.push_back({float(w), 0});
  // Painted from far to near, since each layer covers the lower part of the last.
  c.fill_polygon(far, rgb(0x9db8c9));
  c.fill_polygon(near, rgb(0x6f9470));
  c.fill_polygon(trees, rgb(0x3f6b43));
  return c.to_texture("outdoor backdrop", nw::TextureWrap::Clamp, true);
}

nw::TextureRef coin_icon() {
  const int n = 64;
  Canvas c(n, n);
  // The dark disc sits 2 pixels lower than the bright one, so it shows as a thicker edge along the
  // bottom.
  c.fill_circle({32, 31}, 30, rgb(0x9a6b0c));
  c.fill_circle({32, 33}, 29, rgb(0xf2b824));
  c.fill_circle({32, 33}, 22, rgb(0xd99a14));
  std::vector<glm::vec2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = 1.5707963f + 6.2831853f * float(i) / 10.0f;
    // Even points are tips and odd ones the notches between; starting at a quarter turn puts the
    // first tip at the top.
    const float r = (i & 1) ? 6.5f : 15.0f;
    star.push_back({32 + std::cos(a) * r, 33 + std::sin(a) * r});
  }
  c.fill_polygon(star, rgb(0xffe27a));
  return c.to_texture("coin icon", nw::TextureWrap::Clamp, false);
}

nw::TextureRef shop_button(const char* caption, const glm::vec4& color, bool pressed) {
  const int w = 256, h = 96;
  Canvas c(w, h);
  // Pressing lowers face and caption together by 3 pixels while the shadow stays, so less of it
  // shows below.
  const float inset = pressed ? 3.0f : 0.0f;
  c.fill_rounded_rect({4, 2}, {float(w) - 4, float(h) - 6}, 22, glm::vec4(0, 0, 0, 0.45f));  // shadow
  const glm::vec4 face = pressed ? glm::vec4(glm::vec3(color) * 0.72f, 1) : color;
  Canvas inner(w, h);
  inner.fill_rounded_rect({6, 8 - inset}, {float(w) - 6, float(h) - 2 - inset}, 20, glm::vec4(1));
  c.each([&](int x, int y, glm::vec4& p) {
    const float a = inner.at(x, y).a;
    if (a <= 0) return;
    const float t = float(y) / float(h);
    glm::vec4 g = pressed ? mix(face * 1.05f, face * 0.9f, t) : mix(face * 0.85f, face * 1.15f, t);
    // The face is made opaque whatever alpha the given colour has.
    g = glm::vec4(glm::clamp(glm::vec3(g), 0.0f, 1.0f), 1);
    p = mix(p, g, a);
  });
  c.text(caption, {float(w) / 2, float(h) / 2 + 2 - inset}, 34, glm::vec4(1));
  // The caption becomes part of the texture's name and must not be null, as it is read as a C
  // string here and for the text.
  return c.to_texture(std::string("shop button ") + caption + (pressed ? " pressed" : ""), nw::TextureWrap::Clamp,
                      false);
}

}  // namespace nwc::tex
