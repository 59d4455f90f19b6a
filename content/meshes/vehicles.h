#pragma once
// Traffic: cars, vans, buses and trucks.
//
// Built in metres (a hatchback 3.9 long, a bus 12), one copy of each mesh
// per world. Each faces +z, stands on y = 0 with its origin on the ground
// at the middle of its footprint; the body is vertex-coloured and the
// wheels, separate because the vehicle spins them about their own x axis,
// sit at vehicle_wheel_positions (front pair first, three axles on trucks).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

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

// The shared meshes (metres): body, and the wheel all of a variant's wheels use.
nw::MeshRef vehicle_body_mesh(nw::World& w, int variant);
nw::MeshRef vehicle_wheel_mesh(nw::World& w, int variant);
// Wheel centres in metres, in the model's own space.
std::vector<glm::vec3> vehicle_wheel_positions(int variant);

}  // namespace nwc::meshes
