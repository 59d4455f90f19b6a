/*
 * Builds the blast, smoke and flame meshes procedurally and keeps them in the world's content
 * cache. Each function looks its mesh up by name and supplies a builder that shapes it from
 * spheres, lathed profiles or crossed quads. Fading is baked into the vertex colours: through
 * brightness for the additive kinds, through alpha for the smoke. No random state is used, so a
 * rebuild gives the same shapes.
 */
#include "content/meshes/effects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/content_cache.h"
#include "content/meshes/mesh_builder.h"
#include "content/textures/canvas.h"
#include "engine/math/math.h"

namespace nwc::meshes {
namespace {

using glm::vec3;
using glm::vec4;
using tex::hash01;
using tex::rgb;

using nw::kTau;

// A quad seen from both sides (the transparent kinds cull back faces).
void two_sided(MeshBuilder& b, const vec3& c, const vec3& n, const vec3& right, const glm::vec2& size) {
  // Negating both the normal and the right vector leaves their cross product unchanged, so both
  // panels have the same up direction.
  b.panel(c, n, right, size);
  b.panel(c, -n, -right, size);
}

}  // namespace

nw::MeshRef explosion_shell_mesh(nw::World& w, int shell) {
  // Clamped before the key is made, so the cache name and the array index below both stay within
  // 0..2.
  shell = std::clamp(shell, 0, 2);
  return cache(w).mesh("explosion " + std::to_string(shell), [shell] {
    static const float radii[3] = {0.5f, 0.85f, 1.2f};
    const vec4 inner[3] = {rgb(0xfff6c0), rgb(0xffa020), rgb(0xa02808)};
    const vec4 outer[3] = {rgb(0xffd040), rgb(0xd04008), rgb(0x400800)};
    MeshBuilder b("explosion shell");
    b.sphere(vec3(0), vec3(radii[shell]), 14, 9);
    nw::MeshRef m = b.build();
    // Lumpy, with hot and cool patches (additive: darker is fainter).
    for (size_t i = 0; i < m->positions.size(); ++i) {
      const vec3 p = m->positions[i];
      // Rounding to hundredths gives duplicate vertices on the sphere's seam the same hash;
      // otherwise they would move apart and open a crack.
      const glm::ivec3 q = glm::ivec3(glm::round(p * 100.0f));  // seam copies match
      const float n = hash01(q.x * 7 + q.z, q.y, 301u + uint32_t(shell));
      m->positions[i] = p * (0.85f + 0.3f * n);
      m->colors[i] = tex::mix(outer[shell], inner[shell], n);
    }
    // Vertices have moved by a factor of 0.85 to 1.15 since build(), so the bounds must be taken
    // again.
    m->recompute_bounds();
    return m;
  });
}

nw::MeshRef brake_smoke_mesh(nw::World& w) {
  return cache(w).mesh("brake smoke", [] {
    MeshBuilder b("brake smoke");
    // Puffs trail back, rising and growing; each a crossed pair of quads.
    for (int i = 0; i < 6; ++i) {
      // t runs from 0 to 1: the first puff is 0.5 wide at z = -0.2, the last 1.6 wide at z = -2.0
      // with alpha 0.35.
      const float t = float(i) / 5.0f;
      const vec3 c(std::sin(float(i) * 2.3f) * 0.15f, 0.25f + t * 0.5f, -0.2f - t * 1.8f);
      const float s = 0.5f + t * 1.1f;
      b.set_color(vec4(1, 1, 1, 0.9f - t * 0.55f));
      two_sided(b, c, {0, 0, -1}, {1, 0, 0}, {s, s});
      two_sided(b, c, {1, 0, 0}, {0, 0, 1}, {s, s});
    }
    return b.build();
  });
}

nw::MeshRef nitrous_flame_mesh(nw::World& w) {
  return cache(w).mesh("nitrous flame", [] {
    MeshBuilder b("nitrous flame");
    // Additive: colour is brightness, so the tips fade to black.
    const std::vector<ProfilePoint> outer = {{0, 0}, {0, 0.09f}, {0.25f, 0.11f}, {0.6f, 0.07f}, {1.0f, 0}};
    const std::vector<vec4> oc = {rgb(0x2050ff), rgb(0x3070ff), rgb(0x2040c0), rgb(0x081030)};
    // The first two profile points share distance 0, which closes the wide end with a disc; the
    // last has radius 0 and forms the tip.
    b.lathe({0, 0, 0}, {0, 0, -1}, outer, 12, true, false, vec3(0, 1, 0), &oc);
    const std::vector<ProfilePoint> core = {{0.02f, 0.05f}, {0.15f, 0.055f}, {0.45f, 0}};
    const std::vector<vec4> cc = {rgb(0xe0f4ff), rgb(0x80c0ff), rgb(0x2040a0)};
    b.lathe({0, 0, 0}, {0, 0, -1}, core, 10, true, false, vec3(0, 1, 0), &cc);
    return b.build();
  });
}

nw::MeshRef explosion_smoke_mesh(nw::World& w) {
  return cache(w).mesh("explosion smoke", [] {
    MeshBuilder b("smoke cloud");
    b.set_color({0.2f, 0.2f, 0.2f, 0.6f});
    for (int i = 0; i < 5; ++i) {
      const float a = kTau * float(i) / 5;
      // Puffs stand 72 degrees apart and climb 0.2 each; their 0.8 radius exceeds the 0.7 ring
      // radius, so neighbours merge into one cloud.
      b.sphere({std::cos(a) * 0.7f, 1.0f + 0.2f * float(i), std::sin(a) * 0.7f}, vec3(0.8f), 6, 4);
    }
    return b.build();
  });
}

}  // namespace nwc::meshes
