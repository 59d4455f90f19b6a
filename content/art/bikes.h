#pragma once
// The six garage bikes with their rider.
//
// Built in metres, scaled at the root. A bike is 2.1 to 2.5 m long, faces
// +z, stands on y = 0 with its origin on the ground midway between the
// axles; the seated rider's helmet tops out near 1.5 m.
//
// Node tree under the given parent:
//   "Bike<i>"            root (the model; put it under the template's anchor)
//     "Lean"             the body that leans into turns (pivot on the ground)
//       "Frame"          bike body, vertex-coloured
//       "Rider"          rider_material (the suit texture)
//       "Helmet"         helmet_material (the helmet texture)
//       "FrontWheel"     at the front axle; spins about its own x axis
//       "RearWheel"      at the rear axle; spins about its own x axis
//       "ExhaustTip"     empty: the silencer's end (nitrous flame, which points -z)
//       "RearContact"    empty: under the rear tyre (brake smoke)
#include <glm/glm.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::art {

inline constexpr int kBikeCount = 6;

// Names and looks of the bikes by garage index.
struct BikeLook {
  const char* name;
  glm::vec4 paint;
  glm::vec4 accent;
};
BikeLook bike_look(int garage_index);

struct BikeModel {
  nw::SceneObject* root = nullptr;
  nw::SceneObject* lean = nullptr;
  nw::SceneObject* frame = nullptr;
  nw::SceneObject* rider = nullptr;
  nw::SceneObject* helmet = nullptr;
  nw::SceneObject* front_wheel = nullptr;
  nw::SceneObject* rear_wheel = nullptr;
  nw::SceneObject* exhaust_tip = nullptr;
  nw::SceneObject* rear_contact = nullptr;
  float length = 0;     // tyre to tyre along z, metres
  float wheelbase = 0;  // axle to axle, metres
};

// Garage indices outside 0..5 are clamped into range. The root is scaled
// by units_per_metre (lengths above are in metres).
BikeModel build_bike_model(nw::World& w, nw::SceneObject& parent, int garage_index, float units_per_metre = 1);

// The shared meshes behind a bike (cached per world): frame, rider, helmet,
// front wheel, rear wheel.
nw::MeshRef bike_frame_mesh(nw::World& w, int garage_index);
nw::MeshRef bike_rider_mesh(nw::World& w, int garage_index);
nw::MeshRef bike_helmet_mesh(nw::World& w, int garage_index);
nw::MeshRef bike_wheel_mesh(nw::World& w, int garage_index, bool front);

}  // namespace nwc::art
