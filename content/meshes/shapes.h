#pragma once
// Stand-alone meshes of the basic shapes (vertex-coloured white unless
// given a colour), the wheel, and a flat-shading pass for low-poly props.
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

nw::MeshRef cylinder_mesh(float radius, float height, int segments = 16,
                          const glm::vec4& color = glm::vec4(1));  // along y, centred
nw::MeshRef cone_mesh(float radius, float height, int segments = 16,
                      const glm::vec4& color = glm::vec4(1));  // base at y = 0
nw::MeshRef sphere_mesh(float radius, int segments = 16, int rings = 10, const glm::vec4& color = glm::vec4(1));
nw::MeshRef capsule_mesh(float radius, float height, int segments = 12,
                         const glm::vec4& color = glm::vec4(1));  // along y, total height
nw::MeshRef tapered_box_mesh(const glm::vec3& bottom_size, const glm::vec2& top_size_xz,
                             const glm::vec4& color = glm::vec4(1));
nw::MeshRef wedge_mesh(const glm::vec3& size, const glm::vec4& color = glm::vec4(1));  // tall at -z

// A wheel about the x axis through its centre, the node's origin: tyre with
// sidewalls and tread, rim, hub. spokes = 0 makes a closed wheel with a
// hubcap on both faces (traffic); otherwise an open rim with that many
// spokes (bikes). Symmetric about x = 0, so one mesh serves both sides.
struct WheelShape {
  float radius = 0.33f;       // outside of the tread
  float width = 0.12f;        // across the tread
  float tyre_height = 0.09f;  // sidewall, tread to rim
  int spokes = 0;
  float spoke_width = 0.012f;
  bool disc_brake = false;  // a brake disc on one side of the hub (bikes)
  int segments = 16;        // around
  glm::vec4 tyre{0.09f, 0.09f, 0.1f, 1};
  glm::vec4 rim{0.75f, 0.76f, 0.78f, 1};
  glm::vec4 hub{0.35f, 0.36f, 0.38f, 1};
};
nw::MeshRef wheel_mesh(const WheelShape& shape);

// The same surface with every triangle shaded flat (vertices unshared).
nw::MeshRef faceted(const nw::Mesh& m);

// `m` scaled by `scale` (per axis) about its origin, then moved by `offset`; one copy
// per world (`m` must itself be one of the world's cached meshes). For
// models built in metres on an object that carries the renderer itself,
// whose collider must keep the scene's units.
nw::MeshRef scaled_mesh(nw::World& w, const nw::MeshRef& m, const glm::vec3& scale,
                        const glm::vec3& offset = glm::vec3(0));
// The same, scaled to `height` and placed so the point of its bounds at
// `anchor` (0..1 per axis: 0.5 the middle, 0 the bottom) lands on `at`.
nw::MeshRef fitted_mesh(nw::World& w, const nw::MeshRef& m, float height, const glm::vec3& anchor, const glm::vec3& at);

}  // namespace nwc::meshes
