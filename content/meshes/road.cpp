/*
 * Builds the road, verge and water planes as flat grids held in the world's content cache. Each
 * function turns its dimensions into a text key and passes a builder for that key, so equal
 * dimensions share one mesh.
 */
#include "content/meshes/road.h"

#include <cstdio>
#include <string>

#include "content/content_cache.h"
#include "content/meshes/mesh_builder.h"
#include "content/meshes/palette.h"
#include "content/ride_tuning.h"

namespace nwc::meshes {
namespace {

// Sizes are rounded to three decimals, so 10.0001 and 10.0002 share a mesh; the leading word keeps
// road, verge and water apart.
std::string key(const char* what, float a, float b, float c) {
  char k[96];
  std::snprintf(k, sizeof k, "%s %.3f %.3f %.3f", what, double(a), double(b), double(c));
  return k;
}

}  // namespace

nw::MeshRef road_surface_mesh(nw::World& w, float half_width, float length, float dash_cycle) {
  return cache(w).mesh(key("road", half_width, length, dash_cycle), [&] {
    MeshBuilder b("road");
    b.set_color(palette::kWhite);
    b.grid(glm::vec3(0), {half_width * 2, length}, {1, length / dash_cycle}, tuning::kFlatCell);
    return b.build();
  });
}

nw::MeshRef verge_mesh(nw::World& w, float inner, float outer, float length) {
  return cache(w).mesh(key("verge", inner, outer, length), [&] {
    MeshBuilder b("ground");
    b.set_color(palette::kWhite);
    const float width = outer - inner;
    // With inner 10 and outer 50, the grids are 40 wide, centred at x = -30 and 30.
    for (float side : {-1.0f, 1.0f})
      b.grid({side * (inner + outer) * 0.5f, -0.05f, 0}, {width, length}, {width / 20, length / 20}, tuning::kFlatCell);
    return b.build();
  });
}

nw::MeshRef water_mesh(nw::World& w, float width, float length) {
  return cache(w).mesh(key("water", width, length, 0), [&] {
    MeshBuilder b("water");
    b.set_color(palette::kWhite);
    b.grid(glm::vec3(0), {width, length}, {width / 25, length / 25}, tuning::kFlatCell);
    return b.build();
  });
}

}  // namespace nwc::meshes
