/*
 * Builds a flat strip of road and puts it in the scene. build_road_block hangs one node under the
 * parent and takes its geometry from road_mesh, which generates it once per length and layout and
 * then serves it from the world's cache.
 */
#include "content/art/road.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/art/art_cache.h"
#include "content/art/materials.h"
#include "content/art/mesh_builder.h"
#include "content/art/nodes.h"

namespace nwc::art {

nw::MeshRef road_mesh(nw::World& w, float length, const tex::RoadLayout& l) {
  char key[96];
  // The key holds the three values the vertices depend on, to three decimals. A further input to
  // the mesh has to join it, or different roads would share one mesh.
  std::snprintf(key, sizeof key, "road %.3f %.3f %.3f", double(length), double(l.width), double(l.tile_length));
  return cache(w).mesh(key, [&] {
    MeshBuilder b("road");
    // In strips one texture repeat long, so no triangle is very long.
    const int strips = std::max(1, int(std::ceil(length / l.tile_length)));
    // Length 100 with tiles of 12 gives 9 strips of about 11.1, and v runs on to 8.33 at the far
    // end.
    const float hw = l.width * 0.5f, step = length / float(strips);
    const glm::vec3 up(0, 1, 0);
    for (int i = 0; i < strips; ++i) {
      const float z0 = -length * 0.5f + step * float(i), z1 = z0 + step;
      const float v0 = (z0 + length * 0.5f) / l.tile_length, v1 = (z1 + length * 0.5f) / l.tile_length;
      const uint32_t a = b.vertex({-hw, 0, z0}, up, {0, v0}), c = b.vertex({hw, 0, z0}, up, {1, v0});
      const uint32_t d = b.vertex({hw, 0, z1}, up, {1, v1}), e = b.vertex({-hw, 0, z1}, up, {0, v1});
      b.quad(a, c, d, e);
    }
    return b.build();
  });
}

nw::SceneObject& build_road_block(nw::World& w, nw::SceneObject& parent, float length, const tex::RoadLayout& l) {
  return add_mesh_node(w, parent, "RoadSurface", road_mesh(w, length, l), {road_surface(w, l)});
}

}  // namespace nwc::art
