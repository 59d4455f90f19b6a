#pragma once
// The bike's dashboard seen from the first-person view: the housing between
// the grips, two dials and their needles, in scene units around the
// dashboard node (one copy of each per world).
//
// Dial faces and needles lie in the dial plane, the x-y plane facing +z,
// where the rider sees local +y as down: angle 135 degrees (-x, +y) is 7:30
// and growing angles turn clockwise. A needle at rest points to 7:30.
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

// The dial plane relative to the dashboard node: the needles' local rotation
// is Euler (-132, 0, speed) there, so faces and needles share the plane
// Euler (-132, 0, 0); texts read from the rider's eye at (48, 0, 0).
inline constexpr glm::vec3 kDialPlaneEuler{-132, 0, 0};
inline constexpr glm::vec3 kDashTextEuler{48, 0, 0};

nw::MeshRef dash_cowl_mesh(nw::World& w);
// The speedometer (revs = false) or the smaller rev counter.
nw::MeshRef dial_mesh(nw::World& w, bool revs);
nw::MeshRef needle_mesh(nw::World& w, bool revs);

}  // namespace nwc::meshes
