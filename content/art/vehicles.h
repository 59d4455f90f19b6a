#pragma once
// Traffic: cars, vans, buses and trucks.
//
// Built in metres (a hatchback 3.9 long, a bus 12) and scaled by
// `units_per_metre` at the model's root. Each faces +z, stands on y = 0 with
// its origin on the ground at the middle of its footprint.
//
// Node tree under the given parent:
//   "<variant name>"     root (scaled)
//     "Body"             vertex-coloured body
//     "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR" (and "Wheel_ML",
//     "Wheel_MR" on three-axle trucks): at the axles, each spinning about
//     its own x axis
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::art {

enum class VehicleShape {
  Hatchback,
  Sedan,
  Taxi,
  Patrol,
  Suv,
  Pickup,
  SportsCar,
  Van,
  CityBus,
  SchoolBus,
  BoxTruck,
  Tanker
};

struct VehicleInfo {
  const char* name;
  VehicleShape shape;
  glm::vec4 paint;
  glm::vec3 size;      // metres: width, height, length
  float wheel_radius;  // metres
  bool heavy;          // buses and trucks
};

int vehicle_variant_count();  // at least 16
// Clamped into range.
const VehicleInfo& vehicle_info(int variant);

struct VehicleModel {
  nw::SceneObject* root = nullptr;
  nw::SceneObject* body = nullptr;
  std::vector<nw::SceneObject*> wheels;
};

VehicleModel build_vehicle_model(nw::World& w, nw::SceneObject& parent, int variant, float units_per_metre = 1);

// The shared meshes (metres): body, and the wheel all of a variant's wheels use.
nw::MeshRef vehicle_body_mesh(nw::World& w, int variant);
nw::MeshRef vehicle_wheel_mesh(nw::World& w, int variant);
// Wheel centres in metres, in the model's own space.
std::vector<glm::vec3> vehicle_wheel_positions(int variant);

}  // namespace nwc::art
