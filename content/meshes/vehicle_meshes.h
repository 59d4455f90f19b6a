#pragma once
// Traffic vehicle meshes: one body mesh per vehicle (origin on the ground at
// the middle of the vehicle, front toward +z) and wheels as separate meshes,
// since the vehicle spins them.
#include <glm/glm.hpp>
#include <vector>

#include "content/ride_tuning.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

// A wheel turning about its own x axis: tyre, rim and spokes.
nw::MeshRef wheel(float radius, float width, const glm::vec4& rim_color, int spokes = 5);

float vehicle_wheel_radius(const tuning::VehicleSpec& v);
// Wheel centres in the vehicle's own space.
std::vector<glm::vec3> vehicle_wheel_positions(const tuning::VehicleSpec& v);
nw::MeshRef vehicle_body(const tuning::VehicleSpec& v);

}  // namespace nwc::meshes
