/*
 * Builds meshes for pickups, roadside, ground, backdrop and effects out of coloured primitives.
 * Each call makes a new mesh and nothing is kept here, so a caller that wants to share one must
 * hold on to the reference. The same arguments give the same shape, since the irregular parts come
 * from a hash and not from a running random generator. Boxes and cylinders are placed by their
 * centres, which is why heights often appear halved in the positions.
 */
#include "content/meshes/prop_meshes.h"

#include <cmath>
#include <vector>

#include "content/meshes/mesh_builder.h"
#include "content/meshes/palette.h"
#include "engine/math/math.h"

namespace nwc::meshes {
namespace pl = palette;

namespace {
// Small deterministic noise for shapes (the world's random generator belongs
// to the game's draws).
float hash01(uint32_t x) {
  // Shifts and multiplications spread each input bit over the word, so neighbouring inputs give
  // unrelated results. Zero is the exception and stays zero.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // Keeps 24 bits, which a float holds exactly, so the result goes from 0 to just below 1 and
  // never reaches 1.
  return float(x & 0xFFFFFF) / float(0x1000000);
}
}  // namespace

// ------------------------------------------------------------------ pickups

nw::MeshRef coin() {
  MeshBuilder m("coin");
  // Faces the approaching bike (axis along z).
  m.cylinder({0, 0, 0}, 1.1f, 0.24f, MeshAxis::Z, pl::kGold, 18);
  // The layers get thicker toward the middle, 0.24, 0.3 and 0.34, so each stands out from the one
  // around it on both faces.
  m.cylinder({0, 0, 0}, 0.75f, 0.3f, MeshAxis::Z, pl::kGoldDeep, 14);
  m.box({0, 0, 0}, {0.22f, 0.9f, 0.34f}, pl::kGold);  // the embossed bar
  return m.build();
}

nw::MeshRef magnet(float drop) {
  MeshBuilder m("magnet");
  // All parts are placed relative to c, so drop moves the whole shape and leaves the object's
  // origin where it is.
  const glm::vec3 c(0, -drop, 0);
  const glm::vec4 red{0.85f, 0.1f, 0.1f, 1};
  // A U opening upward: two arms on a half ring, silver pole tips.
  for (float side : {-1.0f, 1.0f}) {
    m.box(c + glm::vec3(side * 0.9f, 0.4f, 0), {0.7f, 1.4f, 0.7f}, red);
    m.box(c + glm::vec3(side * 0.9f, 1.35f, 0), {0.72f, 0.5f, 0.72f}, pl::kChrome);
  }
  const int n = 7;
  // Eight boxes follow the half ring from the foot of one arm to the foot of the other, both at y
  // = -0.3. Their centres are at most about 0.4 apart and each is 0.72 wide, so they overlap into
  // a closed curve.
  for (int i = 0; i <= n; ++i) {
    const float a = nw::kPi * float(i) / float(n);
    m.box(c + glm::vec3(-0.9f * std::cos(a), -0.3f - 0.75f * std::sin(a), 0), {0.72f, 0.72f, 0.7f}, red);
  }
  return m.build();
}

nw::MeshRef nitrous_bottle(float drop) {
  MeshBuilder m("nitrous bottle");
  const glm::vec3 c(0, -drop, 0);
  const glm::vec4 blue{0.1f, 0.35f, 0.95f, 1};
  m.cylinder(c, 0.75f, 2.6f, MeshAxis::Y, blue, 16);
  // The dome is centred on the body's top edge at 1.3 with the same radius of 0.75, so its lower
  // half is hidden inside. It reaches 1.7, and the neck starts at 1.55, sunk into it.
  m.sphere(c + glm::vec3(0, 1.3f, 0), {0.75f, 0.4f, 0.75f}, blue, 5, 16);
  m.cylinder(c + glm::vec3(0, 1.85f, 0), 0.22f, 0.6f, MeshAxis::Y, pl::kChrome, 8);
  m.box(c + glm::vec3(0, 2.15f, 0), {0.9f, 0.18f, 0.18f}, pl::kChrome);  // valve handle
  m.cylinder(c + glm::vec3(0, 0.1f, 0), 0.78f, 0.5f, MeshAxis::Y, pl::kWhite, 16);
  return m.build();
}

nw::MeshRef dynamite(int size) {
  // Sizes are thresholds here, not exact tags: 60 gives the bundle and anything under 50 the
  // single stick. The later branches use the same limits.
  MeshBuilder m(size >= 100 ? "dynamite crate" : size >= 50 ? "dynamite bundle" : "dynamite stick");
  const glm::vec4 red{0.8f, 0.08f, 0.06f, 1}, spark{1.0f, 0.85f, 0.2f, 1};
  // Cancels that height, so the y values added to base below are measured from the ground.
  const glm::vec3 base(0, -1, 0);  // the object sits at height 1
  std::vector<glm::vec3> sticks;
  float y0 = 0;
  if (size >= 100) {
    const glm::vec4 wood{0.55f, 0.36f, 0.18f, 1};
    m.box(base + glm::vec3(0, 0.6f, 0), {3.0f, 1.2f, 2.0f}, wood);
    m.box(base + glm::vec3(0, 0.6f, -1.01f), {2.0f, 0.5f, 0.04f}, red);  // the warning strip
    m.box(base + glm::vec3(0, 0.6f, 1.01f), {2.0f, 0.5f, 0.04f}, red);
    sticks = {{-0.8f, 0, 0}, {0, 0, 0}, {0.8f, 0, 0}};
    // The crate is centred at 0.6 and 1.2 high, so its top is at 1.2 and the sticks stand on it.
    y0 = 1.2f;
  } else if (size >= 50) {
    sticks = {{-0.4f, 0, -0.2f}, {0.4f, 0, 0.2f}};
  } else {
    sticks = {{0, 0, 0}};
  }
  for (const glm::vec3& s : sticks) {
    m.cylinder(base + s + glm::vec3(0, y0 + 1.1f, 0), 0.38f, 2.2f, MeshAxis::Y, red, 10);
    m.beam(base + s + glm::vec3(0, y0 + 2.2f, 0), base + s + glm::vec3(0.2f, y0 + 2.8f, 0), 0.08f, pl::kDark);
    m.sphere(base + s + glm::vec3(0.2f, y0 + 2.85f, 0), glm::vec3(0.14f), spark, 3, 6);
  }
  // The band grows with the number of sticks: three give 0.8 * 3 + 0.1 = 2.5, a half width of 1.25
  // that covers the outer sticks' reach of 0.8 + 0.38 = 1.18. This relies on the 0.8 spacing in x
  // used above.
  if (sticks.size() > 1)
    m.box(base + glm::vec3(0, y0 + 1.1f, 0), {0.8f * float(sticks.size()) + 0.1f, 0.3f, 1.0f}, pl::kDark);
  return m.build();
}

nw::MeshRef fuel_can() {
  MeshBuilder m("fuel can");
  const glm::vec4 red{0.85f, 0.12f, 0.08f, 1};
  const glm::vec3 base(0, -1, 0);
  m.box(base + glm::vec3(0, 1.0f, 0), {1.7f, 2.0f, 0.9f}, red);
  // Slightly deeper than the can, 0.95 against 0.9, so the darker panel shows 0.025 proud on both
  // broad sides.
  m.box(base + glm::vec3(0, 1.0f, 0), {1.3f, 1.5f, 0.95f}, pl::shade(red, 0.8f));                // pressed panel
  m.beam(base + glm::vec3(-0.55f, 2.1f, 0), base + glm::vec3(0.35f, 2.1f, 0), 0.22f, red);       // handle
  m.beam(base + glm::vec3(0.55f, 1.9f, 0), base + glm::vec3(0.8f, 2.45f, 0), 0.22f, pl::kDark);  // spout
  return m.build();
}

// ------------------------------------------------------------------ roadside

nw::MeshRef tree(TreeKind kind, float h) {
  // Every measure below is a multiple of h, so a tree scales evenly and keeps its proportions.
  MeshBuilder m(kind == TreeKind::Pine ? "pine" : kind == TreeKind::Round ? "round tree" : "birch");
  switch (kind) {
    case TreeKind::Pine:
      m.cylinder({0, h * 0.15f, 0}, h * 0.035f, h * 0.3f, MeshAxis::Y, pl::kBark, 7);
      // The tiers move up by 0.22 h but are 0.42 h tall, so each overlaps the one below and no
      // trunk shows between them. Radii shrink from 0.26 h to 0.20 h and 0.14 h, and each tier is
      // a little lighter.
      for (int i = 0; i < 3; ++i) {
        const float y = h * (0.2f + 0.22f * float(i));
        m.cone({0, y, 0}, h * (0.26f - 0.06f * float(i)), h * 0.42f, MeshAxis::Y,
               pl::shade(pl::kPine, 1 + 0.12f * float(i)), 9);
      }
      break;
    case TreeKind::Round:
      m.cylinder({0, h * 0.25f, 0}, h * 0.05f, h * 0.5f, MeshAxis::Y, pl::kBark, 7);
      m.sphere({0, h * 0.65f, 0}, {h * 0.32f, h * 0.3f, h * 0.32f}, pl::kLeaf, 6, 9);
      m.sphere({h * 0.15f, h * 0.78f, h * 0.08f}, glm::vec3(h * 0.18f), pl::shade(pl::kLeaf, 1.15f), 5, 8);
      break;
    case TreeKind::Birch:
      m.cylinder({0, h * 0.3f, 0}, h * 0.03f, h * 0.6f, MeshAxis::Y, {0.92f, 0.9f, 0.85f, 1}, 7);
      // The marks are 0.065 h wide on a trunk 0.06 h thick, so they just break the surface.
      for (int i = 0; i < 3; ++i)  // dark bark marks
        m.box({0, h * (0.15f + 0.14f * float(i)), 0}, {h * 0.065f, h * 0.015f, h * 0.065f}, pl::kDark);
      m.sphere({0, h * 0.72f, 0}, {h * 0.2f, h * 0.3f, h * 0.2f}, pl::kBirchLeaf, 6, 9);
      break;
  }
  return m.build();
}

nw::MeshRef rock(float s, uint32_t seed) {
  MeshBuilder m("rock");
  // The centre is at 0.3 s and the vertical radius is 0.6 s, so the lowest 0.3 s is buried and the
  // rock looks settled in the ground.
  m.sphere({0, s * 0.3f, 0}, {s, s * 0.6f, s * 0.8f}, pl::kRock, 5, 7);
  // The seed decides only the direction in which the smaller lump sits; sizes and colours don't
  // depend on it.
  const float a = hash01(seed) * 6.28f;
  m.sphere({std::cos(a) * s * 0.8f, s * 0.2f, std::sin(a) * s * 0.8f}, {s * 0.5f, s * 0.4f, s * 0.45f},
           pl::shade(pl::kRock, 0.85f), 4, 6);
  return m.build();
}

nw::MeshRef billboard(const glm::vec4& board) {
  MeshBuilder m("billboard");
  // The posts end at 12 and the board starts at 10.5, so they run 1.5 up into it.
  for (float side : {-1.0f, 1.0f}) m.box({side * 6, 6, 0}, {0.6f, 12, 0.6f}, pl::kSteel);
  m.box({0, 14, 0}, {18, 7, 0.5f}, board);
  m.box({0, 14, -0.26f}, {16, 5.5f, 0.05f}, pl::kWhite);  // the poster, facing the road ahead
  m.box({0, 17.8f, 0}, {8, 0.6f, 4}, pl::kConcrete);      // plinth for the show bike
  return m.build();
}

nw::MeshRef guard_rails(float length, float x) {
  MeshBuilder m("guard rails");
  for (float side : {-1.0f, 1.0f}) {
    m.box({side * x, 1.1f, 0}, {0.25f, 0.55f, length}, pl::kSteel);
    // Posts start half a spacing from the end. With length 40 they stand at z = -15, -5, 5 and 15,
    // so pieces whose length is a multiple of 10 keep the 10 unit rhythm when laid end to end.
    for (float z = -length * 0.5f + 5; z < length * 0.5f; z += 10)
      m.box({side * (x + 0.2f), 0.6f, z}, {0.25f, 1.2f, 0.25f}, pl::kDark);
  }
  return m.build();
}

nw::MeshRef street_lamps(float length, float x, int count) {
  MeshBuilder m("street lamps");
  const float step = length / float(count);
  for (int i = 0; i < count; ++i) {
    // Each lamp stands in the middle of its share of the length: 80 with 4 lamps gives steps of 20
    // and z = -30, -10, 10, 30.
    const float z = -length * 0.5f + step * (float(i) + 0.5f);
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    m.box({side * x, 7, z}, {0.4f, 14, 0.4f}, pl::kSteel);
    m.beam({side * x, 13.8f, z}, {side * (x - 4), 14.2f, z}, 0.3f, pl::kSteel);
    m.box({side * (x - 4.2f), 13.9f, z}, {1.4f, 0.3f, 0.7f}, pl::kHeadlight);
  }
  return m.build();
}

// ------------------------------------------------------------------ road and ground

nw::MeshRef road_surface(float half_width, float length, float dash_cycle) {
  MeshBuilder m("road");
  // The texture spans the road once across and repeats every dash_cycle along it: length 120 with
  // a cycle of 12 gives 10 repeats. Pieces laid end to end match only if length is a whole
  // multiple of dash_cycle, which must not be zero.
  m.ground({0, 0, 0}, {half_width * 2, length}, pl::kWhite, {1, length / dash_cycle});
  return m.build();
}

nw::MeshRef ground(float inner, float outer, float length) {
  MeshBuilder m("ground");
  // For inner 10 and outer 110 each strip is 100 wide, centred at x = 60 or -60, and repeats its
  // texture 5 times across. It lies 0.05 lower than the road surface, so the two don't fight where
  // they meet.
  const float w = outer - inner;
  for (float side : {-1.0f, 1.0f})
    m.ground({side * (inner + outer) * 0.5f, -0.05f, 0}, {w, length}, pl::kWhite, {w / 20, length / 20});
  return m.build();
}

nw::MeshRef water_strip(float width, float length) {
  MeshBuilder m("water");
  m.ground({0, 0, 0}, {width, length}, pl::kWhite, {width / 25, length / 25});
  return m.build();
}

// ------------------------------------------------------------------ backdrop

nw::MeshRef mountain_ring(float radius) {
  MeshBuilder m("mountains");
  const int n = 120;
  std::vector<float> far(n), near(n);
  for (int i = 0; i < n; ++i) {
    // Ridges: two slow waves and a little jitter, peaks up to 170.
    const float t = float(i) / float(n) * nw::kTau;
    // The waves make whole numbers of turns around the ring (3, 7, 5 and 11), so the heights meet
    // again where the last point joins the first. A fractional frequency would leave a cliff
    // there.
    far[size_t(i)] = 90 + 45 * std::sin(t * 3 + 1.3f) + 30 * std::sin(t * 7 + 0.4f) + 18 * hash01(uint32_t(i) * 7 + 3);
    near[size_t(i)] = 40 + 22 * std::sin(t * 5 + 2.1f) + 14 * std::sin(t * 11) + 10 * hash01(uint32_t(i) * 13 + 5);
  }
  m.ring_band(radius, -5, far, {0.42f, 0.5f, 0.52f, 1}, {0.62f, 0.68f, 0.74f, 1}, true);
  // The green ridge has a smaller radius, so from the centre it stands in front of the far one.
  m.ring_band(radius * 0.92f, -5, near, {0.22f, 0.36f, 0.22f, 1}, {0.38f, 0.5f, 0.36f, 1}, true);
  return m.build();
}

nw::MeshRef cloud_ring(float radius) {
  MeshBuilder m("clouds");
  std::vector<float> top(64, 300);
  // All 64 top heights are equal, so this is a plain band from 150 to 300. Its two colours differ
  // only in alpha, so the fade needs a material that blends.
  m.ring_band(radius, 150, top, {1, 1, 1, 0.0f}, {1, 1, 1, 1}, true, 6);
  return m.build();
}

// ------------------------------------------------------------------ effects

nw::MeshRef fireball() {
  MeshBuilder m("fireball");
  m.sphere({0, 0.6f, 0}, glm::vec3(1.0f), {1.0f, 0.45f, 0.08f, 1}, 7, 10);
  m.sphere({0, 0.6f, 0}, glm::vec3(0.65f), {1.0f, 0.9f, 0.5f, 1}, 6, 9);
  // Six outer puffs alternate between heights 0.5 and 0.8 to break up the outline.
  for (int i = 0; i < 6; ++i) {
    const float a = 6.2831853f * float(i) / 6;
    m.sphere({std::cos(a) * 0.8f, 0.5f + 0.3f * float(i % 2), std::sin(a) * 0.8f}, glm::vec3(0.5f),
             {1.0f, 0.3f, 0.05f, 1}, 4, 6);
  }
  return m.build();
}

nw::MeshRef smoke_cloud() {
  MeshBuilder m("smoke cloud");
  for (int i = 0; i < 5; ++i) {
    const float a = 6.2831853f * float(i) / 5;
    // Each puff is 0.2 higher than the last, so the five climb in a spiral from 1.0 to 1.8.
    m.sphere({std::cos(a) * 0.7f, 1.0f + 0.2f * float(i), std::sin(a) * 0.7f}, glm::vec3(0.8f),
             {0.2f, 0.2f, 0.2f, 0.6f}, 4, 6);
  }
  return m.build();
}

}  // namespace nwc::meshes
