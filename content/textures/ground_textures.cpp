/*
 * Paints square, opaque ground tiles that repeat without seams. Every ground goes through
 * noisy_ground, which lays down a two-tone noise base with grain and then calls the ground's own
 * function on each pixel for details such as blades, ripples or joints. Fixed seeds make each
 * ground repeatable, and the noise periods must match the tile size for the edges to meet.
 */
#include "content/textures/ground_textures.h"

#include <algorithm>
#include <cmath>

#include "content/textures/canvas.h"

namespace nwc::tex {
namespace {

constexpr int kGround = 256;

// Colour between two tones by tiling fbm, plus per-pixel grain.
template <class Extra>
nw::TextureRef noisy_ground(const char* name, const glm::vec4& dark, const glm::vec4& light, int cells, float grain,
                            uint32_t seed, Extra extra) {
  Canvas c(kGround, kGround);
  // Scales pixels to noise cells so that the tile spans exactly the period: with 8 cells, x = 256
  // would land on cell 8, which wraps to 0.
  const float k = float(cells) / float(kGround);
  c.each([&](int x, int y, glm::vec4& p) {
    const float n = fbm(float(x) * k, float(y) * k, cells, cells, 5, seed);
    // Centred on zero and equal in all channels, so a grain of 0.10 shifts brightness by at most
    // 0.05 either way.
    const float g = (hash01(x, y, seed + 7) - 0.5f) * grain;
    // Stretches contrast, as summed noise gathers near the middle: about 0.14 and below is fully
    // dark, 0.86 and above fully light.
    p = mix(dark, light, std::clamp(n * 1.4f - 0.2f, 0.0f, 1.0f));
    p = glm::vec4(glm::clamp(glm::vec3(p) + g, 0.0f, 1.0f), 1);
    extra(x, y, p);
    // Details that multiply the whole pixel also scale its alpha, so it is restored here.
    p.a = 1;
  });
  return c.to_texture(name);
}

}  // namespace

nw::TextureRef grass() {
  return noisy_ground("grass", rgb(0x3d6426), rgb(0x6f9a3c), 8, 0.10f, 31, [](int x, int y, glm::vec4& p) {
    // Blades: short light and dark specks.
    const float b = hash01(x, y / 2, 33);
    // Halving y in the hash makes each speck two pixels tall.
    if (b > 0.93f) p = mix(p, rgb(0x9cc15a), 0.5f);
    if (b < 0.05f) p *= 0.75f;
    if (hash01(x / 3, y / 3, 35) > 0.9985f) p = rgb(0xe8e070);  // the odd buttercup
  });
}

nw::TextureRef sand() {
  return noisy_ground("sand", rgb(0xc99e62), rgb(0xe6c68f), 6, 0.08f, 41, [](int x, int y, glm::vec4& p) {
    // Wind ripples across the tile (tiling: whole periods per tile).
    const float wob = fbm(float(x) / 64.0f, float(y) / 64.0f, 4, 4, 3, 43) * 6.0f;
    // Sixteen ripples per tile, one every 16 rows. The wobble is added in whole-ripple units and
    // itself tiles, so both edges still meet.
    const float r = std::sin((float(y) / float(kGround) * 16.0f + wob) * 6.2831853f);
    p *= 0.94f + 0.06f * r;
    p.a = 1;
  });
}

nw::TextureRef snow() {
  return noisy_ground("snow", rgb(0xc6d3e2), rgb(0xf4f8fc), 6, 0.04f, 51, [](int x, int y, glm::vec4& p) {
    if (hash01(x, y, 53) > 0.997f) p = glm::vec4(1);  // glints
  });
}

nw::TextureRef city_pavement() {
  const int slabs = 4;
  const int size = kGround / slabs;
  return noisy_ground("city pavement", rgb(0x7f7e79), rgb(0x9a9993), 8, 0.06f, 61, [&](int x, int y, glm::vec4& p) {
    const int sx = x / size, sy = y / size;
    // Each slab its own shade; dark joints between.
    p *= 0.92f + hash01(sx, sy, 63) * 0.14f;
    const int jx = x % size, jy = y % size;
    // Joints run along the low edges only; the next slab, or the next tile, supplies the other
    // side.
    if (jx < 2 || jy < 2) p *= 0.62f;
    else if (jx < 3 || jy < 3) p *= 0.85f;
    // Stains.
    const float s = fbm(float(x) / 32.0f, float(y) / 32.0f, 8, 8, 3, 65);
    if (s > 0.68f) p *= 0.88f;
    p.a = 1;
  });
}

nw::TextureRef night_ground() {
  return noisy_ground("night ground", rgb(0x101a16), rgb(0x24362a), 8, 0.05f, 71, [](int x, int y, glm::vec4& p) {
    if (hash01(x, y / 2, 73) > 0.95f) p = mix(p, rgb(0x3a5242), 0.4f);
  });
}

}  // namespace nwc::tex
