/*
 * Builds the scenery of a road strip, ground on both sides and props for the chosen environment,
 * plus distant rings of backdrop, mountains and clouds. Props are first collected in metres as a
 * list of placements, then baked into a single mesh in scene units, with one submesh per material
 * pass. Pass numbers, pass counts and the material lists must therefore agree. Placement comes
 * from hashes with fixed seeds, so equal inputs give equal scenery and the game's random generator
 * is untouched. Meshes are cached under keys holding their dimensions, and the build functions
 * hang them on scene nodes.
 */
#include "content/meshes/environments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "content/content_cache.h"
#include "content/materials/world_materials.h"
#include "content/meshes/mesh_builder.h"
#include "content/meshes/nodes.h"
#include "content/meshes/props.h"
#include "content/ride_tuning.h"
#include "content/textures/canvas.h"
#include "engine/math/math.h"

namespace nwc::meshes {
namespace {

using glm::vec3;
using glm::vec4;
using tex::hash01;
using tex::rgb;

// The values double as submesh numbers and as indices into the list from
// environment_props_materials, so reordering them means reordering that list too.
enum Pass { kLit = 0, kFacade = 1, kGlow = 2 };

// One prop waiting to be baked. Position and scale stay in metres until environment_props_mesh
// applies units_per_metre; yaw is in degrees.
struct Placement {
  nw::MeshRef mesh;
  vec3 pos;  // metres
  float yaw;
  float scale;
  vec4 tint;
  Pass pass;
};

// Places props along both sides of a strip, in metres.
class Scatter {
 public:
  // Converts the strip's scene units to metres once, so all placement code can work in metres. The
  // ground width counts from the road's edge, not from the centre line.
  Scatter(const StripSize& s)
      : half_len_(s.length / s.units_per_metre * 0.5f),
        edge_(s.road_half_width / s.units_per_metre),
        ground_(s.ground_width / s.units_per_metre) {}

  float half_length() const { return half_len_; }
  float edge() const { return edge_; }
  // How far from the road's edge a prop may stand and still be on the ground.
  float reach() const { return ground_ - 3; }

  void add(nw::MeshRef m, const vec3& pos, float yaw, float scale, const vec4& tint = vec4(1), Pass pass = kLit) {
    items.push_back({std::move(m), pos, yaw, scale, tint, pass});
  }
  // `count` per side at distances d0..d1 from the road's edge, random
  // along the strip; f(side, index) gives the mesh, scale and tint.
  template <class F>
  void sides(int count, float d0, float d1, uint32_t seed, F f) {
    // The far limit shrinks to fit the ground; if that leaves less than d0, the strip is too
    // narrow for this kind and gets none.
    d1 = std::min(d1, reach());
    if (d1 < d0) return;
    for (int side = -1; side <= 1; side += 2)
      for (int i = 0; i < count; ++i) {
        // Even numbers go to the left side and odd ones to the right, so the two sides draw
        // different hashes and do not mirror each other.
        const int k = i * 2 + (side > 0);
        const float d = d0 + (d1 - d0) * hash01(k, 1, seed);
        // Each prop gets its own slot along the strip and a random spot inside it, which avoids
        // large gaps and clumps. With 10 props on a 100 m strip, index 3 lands between z = -20 and
        // -10.
        const float z = -half_len_ + 2 * half_len_ * (float(i) + hash01(k, 2, seed)) / float(count);
        const float yaw = 360 * hash01(k, 3, seed);
        // Hash draws 1 to 3 are spent on distance, z and yaw; callbacks use 4 and up with the same
        // seed so that size or kind does not follow position.
        f(vec3(float(side) * (edge_ + d), 0, z), yaw, k);
      }
  }
  // Evenly along both sides, at distance d from the edge.
  template <class F>
  void rows(float spacing, float d, F f) {
    // Only whole spacings count, but at least one. A 100 m strip at 30 m spacing gets 3 per side,
    // at z = -35, -5 and 25, leaving the remainder at the +z end.
    const int n = std::max(1, int(2 * half_len_ / spacing));
    for (int side = -1; side <= 1; side += 2)
      for (int i = 0; i < n; ++i) f(vec3(float(side) * (edge_ + d), 0, -half_len_ + spacing * (float(i) + 0.5f)), side);
  }

  std::vector<Placement> items;

 private:
  float half_len_, edge_, ground_;
};

// Must cover the highest pass that place_props uses for the environment: a placement with a pass
// at or above this count is left out of the mesh.
int pass_count(Environment e) { return e == Environment::Night ? 3 : e == Environment::City ? 2 : 1; }

// City blocks: buildings side by side along each side, fully inside the strip.
void buildings(Scatter& s, nw::World& w, float d, uint32_t seed, Pass pass) {
  for (int side = -1; side <= 1; side += 2) {
    float z = -s.half_length() + 2 * hash01(side, 0, seed);
    for (int k = 0; k < 64; ++k) {
      // The same variant must give both the size and the mesh, since the spacing and the end check
      // rely on the real footprint.
      const int variant = int(hash01(k, side + 5, seed) * 24);
      const vec3 size = building_size(variant);
      // Stops before a building would stick out past the strip's end, where it could run into the
      // next strip.
      if (z + size.z > s.half_length()) break;
      if (d + size.x > s.reach()) return;
      // The position is the footprint's centre, so half the depth is added to keep the near wall
      // exactly d from the road's edge.
      s.add(building_mesh(w, variant), {float(side) * (s.edge() + d + size.x * 0.5f), 0, z + size.z * 0.5f}, 0, 1,
            vec4(1), pass);
      // Leaves a gap of 2 to 7 m before the next building.
      z += size.z + 2 + 5 * hash01(k, side + 9, seed);
    }
  }
}

void lamps(Scatter& s, nw::World& w, float spacing, bool lit) {
  s.rows(spacing, 0.8f, [&](const vec3& p, int side) {
    // The arm reaches toward -x: on the right side it overhangs the road.
    const float yaw = side > 0 ? 0.0f : 180.0f;
    s.add(street_lamp_mesh(w), p, yaw, 1);
    if (lit) {
      // The half turn on the left side flips the lamp head's x offset, so the halo's offset is
      // flipped by hand to stay on the lamp.
      const vec3 head = p + vec3(side > 0 ? kStreetLampHead.x : -kStreetLampHead.x, kStreetLampHead.y, 0);
      s.add(lamp_halo_mesh(w), head, 0, 1, vec4(1), kGlow);
    }
  });
}

void place_props(Scatter& s, nw::World& w, Environment e) {
  const float L = 2 * s.half_length();
  // Turns "one per so many metres" into a count for each side, with at least one even on a short
  // strip.
  auto n = [&](float per) { return std::max(1, int(L / per)); };
  switch (e) {
    case Environment::Countryside:
      // The fence mesh is built to the strip's full length, so one piece per side, centred at z =
      // 0, is enough.
      for (float side : {-1.0f, 1.0f}) s.add(fence_mesh(w, L), {side * (s.edge() + 2.5f), 0, 0}, 0, 1);
      s.sides(n(9), 6, 45, 501, [&](const vec3& p, float yaw, int k) {
        const float r = hash01(k, 4, 501);
        // Half the trees are broadleaf, a quarter pine and a quarter birch.
        const TreeKind kind = r < 0.5f ? TreeKind::Broadleaf : r < 0.75f ? TreeKind::Pine : TreeKind::Birch;
        s.add(tree_mesh(w, kind), p, yaw, 0.8f + 0.5f * hash01(k, 5, 501),
              vec4(vec3(0.9f + 0.2f * hash01(k, 6, 501)), 1));
      });
      s.sides(n(12), 3.5f, 20, 503, [&](const vec3& p, float yaw, int k) {
        s.add(bush_mesh(w, false), p, yaw, 0.7f + 0.6f * hash01(k, 4, 503));
      });
      s.sides(n(40), 4, 30, 505, [&](const vec3& p, float yaw, int k) {
        s.add(rock_mesh(w, k % 3), p, yaw, 0.6f + 0.6f * hash01(k, 4, 505));
      });
      break;
    case Environment::Desert:
      s.sides(n(14), 5, 50, 511,
              [&](const vec3& p, float yaw, int k) { s.add(cactus_mesh(w), p, yaw, 0.7f + 0.5f * hash01(k, 4, 511)); });
      s.sides(n(8), 3, 40, 513, [&](const vec3& p, float yaw, int k) {
        s.add(bush_mesh(w, true), p, yaw, 0.5f + 0.5f * hash01(k, 4, 513));
      });
      s.sides(n(20), 4, 60, 515, [&](const vec3& p, float yaw, int k) {
        s.add(rock_mesh(w, k % 3), p, yaw, 0.8f + 1.2f * hash01(k, 4, 515), rgb(0xd8a070));
      });
      // Dunes need a wide strip: reach() already gives up 3 m and 15 more go here, so with less
      // than 78 m of ground the far limit falls below 60 and sides() places none.
      s.sides(n(80), 60, std::min(140.0f, s.reach() - 15), 517,
              [&](const vec3& p, float yaw, int k) { s.add(dune_mesh(w), p, yaw, 0.6f + 0.6f * hash01(k, 4, 517)); });
      break;
    case Environment::City:
      lamps(s, w, 25, false);
      buildings(s, w, 6, 521, kFacade);
      buildings(s, w, 30, 523, kFacade);
      // The same 25 m spacing as the lamps, shifted by half a step, puts each tree midway between
      // two lamps.
      s.rows(25, 3,
             [&](const vec3& p, int) { s.add(tree_mesh(w, TreeKind::Broadleaf), p + vec3(0, 0, 12.5f), 0, 0.55f); });
      break;
    case Environment::Snow:
      s.sides(n(7), 5, 55, 531, [&](const vec3& p, float yaw, int k) {
        s.add(tree_mesh(w, TreeKind::SnowPine), p, yaw, 0.7f + 0.6f * hash01(k, 4, 531));
      });
      s.sides(n(25), 4, 40, 533, [&](const vec3& p, float yaw, int k) {
        s.add(rock_mesh(w, k % 3, true), p, yaw, 0.6f + 0.8f * hash01(k, 4, 533));
      });
      // Opposite yaw signs mirror the slight turn of the banks across the road.
      s.rows(7, 1.6f, [&](const vec3& p, int side) { s.add(snowbank_mesh(w), p, side > 0 ? 3.0f : -3.0f, 0.8f); });
      break;
    case Environment::Night:
      lamps(s, w, 30, true);
      s.sides(n(12), 8, 50, 541, [&](const vec3& p, float yaw, int k) {
        // Draw 4 picks the kind and draw 5 the size, so the two stay independent.
        s.add(tree_mesh(w, hash01(k, 4, 541) < 0.5f ? TreeKind::Pine : TreeKind::Broadleaf), p, yaw,
              0.8f + 0.4f * hash01(k, 5, 541), vec4(0.35f, 0.4f, 0.45f, 1));
      });
      buildings(s, w, 40, 543, kFacade);
      break;
  }
}

// Integer-hashed noise for the ridge line (the world's random generator
// belongs to the game's draws).
float ridge_noise(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  // Keeps the low 24 bits, which a float holds exactly, so the result is at least 0 and always
  // below 1.
  return float(x & 0xFFFFFF) / float(0x1000000);
}

// Names a mesh by everything that shapes it. A new StripSize field that affects the meshes must be
// added here, or strips of different shape would share one mesh. Sizes that agree to three
// decimals count as equal.
std::string strip_key(const char* what, Environment e, const StripSize& s) {
  char key[128];
  std::snprintf(key, sizeof key, "%s %d %.3f %.3f %.3f %.3f", what, int(e), double(s.length), double(s.road_half_width),
                double(s.ground_width), double(s.units_per_metre));
  return key;
}

}  // namespace

nw::MeshRef environment_ground_mesh(nw::World& w, Environment e, const StripSize& s) {
  return cache(w).mesh(strip_key("ground", e, s), [&] {
    MeshBuilder b(std::string("ground ") + environment_name(e));
    // The texture tiles every 8 m, in world coordinates so strips join.
    const float tile = 8 * s.units_per_metre, hl = s.length * 0.5f, y = -0.02f * s.units_per_metre;
    const vec3 up(0, 1, 0);
    // In cells, so the per-vertex fog stays true across them.
    const int nx = std::max(1, int(std::ceil(s.ground_width / tuning::kFlatCell)));
    // Rounding up keeps cells no longer than kFlatCell: with a limit of 30, a length of 100 gives
    // 4 cells of 25.
    const int nz = std::max(1, int(std::ceil(s.length / tuning::kFlatCell)));
    for (int side = -1; side <= 1; side += 2) {
      // Starts at the road's edge and steps outward; dx is negative on the left. Nothing is laid
      // under the road itself.
      const float x0 = float(side) * s.road_half_width, dx = float(side) * s.ground_width / float(nx);
      const float dz = s.length / float(nz);
      std::vector<uint32_t> grid;
      for (int iz = 0; iz <= nz; ++iz)
        for (int ix = 0; ix <= nx; ++ix) {
          const float x = x0 + dx * float(ix), z = -hl + dz * float(iz);
          grid.push_back(b.vertex({x, y, z}, up, {x / tile, z / tile}));
        }
      // Vertices are stored row by row along z with nx + 1 in each row, one more than the cells,
      // and neighbouring cells share them.
      auto at = [&](int ix, int iz) { return grid[size_t(iz * (nx + 1) + ix)]; };
      for (int iz = 0; iz < nz; ++iz)
        for (int ix = 0; ix < nx; ++ix) b.quad(at(ix, iz), at(ix + 1, iz), at(ix + 1, iz + 1), at(ix, iz + 1));
    }
    return b.build();
  });
}

nw::MeshRef environment_props_mesh(nw::World& w, Environment e, const StripSize& s) {
  return cache(w).mesh(strip_key("props", e, s), [&] {
    Scatter scatter(s);
    place_props(scatter, w, e);
    MeshBuilder b(std::string("props ") + environment_name(e));
    const float u = s.units_per_metre;
    const int passes = pass_count(e);
    for (int pass = 0; pass < passes; ++pass) {
      for (const Placement& p : scatter.items) {
        if (p.pass != pass) continue;
        // Read from right to left: scale, turn, then move. The units factor goes into both the
        // scale and the position, so a prop's size and its distances grow together.
        b.set_transform(translate(p.pos * u) * rotate_deg({0, p.yaw, 0}) * glm::scale(glm::mat4(1), vec3(p.scale * u)));
        b.set_color(p.tint);
        b.append(*p.mesh);
      }
      // Called even when a pass placed nothing, so that submesh numbers keep matching the
      // materials; the last pass needs no successor.
      if (pass + 1 < passes) b.next_submesh();
    }
    return b.build();
  });
}

// Listed in Pass order, with one entry for each pass counted by pass_count.
std::vector<nw::MaterialRef> environment_props_materials(nw::World& w, Environment e) {
  switch (e) {
    case Environment::City: return {materials::vertex_lit(w), materials::building_front(w, false)};
    case Environment::Night:
      return {materials::vertex_lit(w), materials::building_front(w, true), materials::glow_additive(w)};
    default: return {materials::vertex_lit(w)};
  }
}

// Adds fresh nodes on each call, while strips with the same environment and size share the cached
// meshes.
nw::SceneObject& build_environment(nw::World& w, nw::SceneObject& parent, Environment e, const StripSize& s) {
  nw::SceneObject& root = add_node(w, parent, environment_name(e));
  add_mesh_node(w, root, "Ground", environment_ground_mesh(w, e, s), {materials::ground(w, e)});
  add_mesh_node(w, root, "Props", environment_props_mesh(w, e, s), environment_props_materials(w, e));
  return root;
}

nw::SceneObject& build_sky_backdrop(nw::World& w, nw::SceneObject& parent, Environment e, float radius, float height) {
  char key[96];
  // The environment is not part of the key: all backdrops of one size share a ring and differ only
  // in material.
  std::snprintf(key, sizeof key, "backdrop ring %.3f %.3f", double(radius), double(height));
  nw::MeshRef mesh = cache(w).mesh(key, [&] {
    MeshBuilder b("backdrop ring");
    // The strip is 4:1; repeat it around the ring at about that aspect,
    // and keep clear of the texture's top and bottom rows (they wrap).
    const float repeats = std::max(1.0f, std::round(nw::kTau * radius / (height * 4)));
    b.set_uv_rect({0, 0.5f / 256.0f, repeats, 1 - 0.5f / 256.0f});
    // The ring starts a tenth of its height below the origin, so its lower edge sits under the
    // horizon line.
    b.lathe({0, -height * 0.1f, 0}, {0, height * 0.9f, 0}, {{0, radius}, {height, radius}}, 64, false, true,
            vec3(0, 0, -1));
    return b.build();
  });
  return add_mesh_node(w, parent, std::string("SkyBackdrop") + environment_name(e), mesh, {materials::backdrop(w, e)});
}

nw::MeshRef mountain_ring_mesh(nw::World& w, float radius) {
  char key[48];
  std::snprintf(key, sizeof key, "mountain ring %.3f", double(radius));
  return cache(w).mesh(key, [radius] {
    MeshBuilder b("mountains");
    const int n = 120;
    std::vector<float> far(n), near(n);
    for (int i = 0; i < n; ++i) {
      // Ridges: two slow waves and a little jitter, peaks up to 170.
      const float t = float(i) / float(n) * nw::kTau;
      // The waves use whole multiples of t, so they join up after a full turn. The two waves take
      // at most 75 off the base of 90, so the far ridge never drops below 15.
      far[size_t(i)] =
          90 + 45 * std::sin(t * 3 + 1.3f) + 30 * std::sin(t * 7 + 0.4f) + 18 * ridge_noise(uint32_t(i) * 7 + 3);
      near[size_t(i)] =
          40 + 22 * std::sin(t * 5 + 2.1f) + 14 * std::sin(t * 11) + 10 * ridge_noise(uint32_t(i) * 13 + 5);
    }
    b.ring_band(radius, -5, far, {0.42f, 0.5f, 0.52f, 1}, {0.62f, 0.68f, 0.74f, 1}, true);
    // The near ridge has a smaller radius and lower heights, so it stands in front while the far
    // peaks show above it.
    b.ring_band(radius * 0.92f, -5, near, {0.22f, 0.36f, 0.22f, 1}, {0.38f, 0.5f, 0.36f, 1}, true);
    return b.build();
  });
}

nw::MeshRef cloud_ring_mesh(nw::World& w, float radius) {
  char key[48];
  std::snprintf(key, sizeof key, "cloud ring %.3f", double(radius));
  return cache(w).mesh(key, [radius] {
    MeshBuilder b("clouds");
    // All 64 heights are equal, giving a plain band; its two colours differ only in alpha, so the
    // clouds fade out toward one edge.
    b.ring_band(radius, 150, std::vector<float>(64, 300), {1, 1, 1, 0.0f}, {1, 1, 1, 1}, true, 6);
    return b.build();
  });
}

}  // namespace nwc::meshes
