#pragma once
// The six garage bikes with their rider.
//
// Built in metres: a bike is 2.1 to 2.5 m long, faces +z and stands on
// y = 0 with its origin on the ground midway between the axles; the seated
// rider's helmet tops out near 1.5 m. One copy of each mesh per world.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

inline constexpr int kBikeCount = 6;

// Names and looks of the bikes by garage index.
struct BikeLook {
  const char* name;
  glm::vec4 paint;
  glm::vec4 accent;
};
BikeLook bike_look(int garage_index);

// Where a bike's moving and attached parts go, in metres in the model's
// own space (origin on the ground midway between the axles, +z forward).
struct BikeAnchors {
  glm::vec3 front_axle{0}, rear_axle{0};
  glm::vec3 head{0};       // centre of the rider's helmet
  glm::vec3 dashboard{0};  // between the grips, where the dials sit
  glm::vec3 exhaust{0};    // the silencer's end
  float wheelbase = 0;
};
BikeAnchors bike_anchors(int garage_index);

// The parts of a bike built under `parent`, each scaled by
// units_per_metre (so the parent keeps the scene's units):
//   "Frame"        bike body, vertex-coloured, drawn with `paint`
//   "Rider"        materials::rider_material (the suit texture)
//   "Helmet"       materials::helmet_material (the helmet texture)
//   "Front Wheel", "Rear Wheel"   at the axles, drawn with `paint`; each
//                  spins about its own x axis
// The anchors come back in the parent's units. Garage indices outside 0..5
// are clamped into range.
struct BikeModel {
  nw::SceneObject* frame = nullptr;
  nw::SceneObject* rider = nullptr;
  nw::SceneObject* helmet = nullptr;
  nw::SceneObject* front_wheel = nullptr;
  nw::SceneObject* rear_wheel = nullptr;
  BikeAnchors anchors;
};
BikeModel build_bike_model(nw::World& w, nw::SceneObject& parent, int garage_index, float units_per_metre,
                           const nw::MaterialRef& paint);

// The shared meshes behind a bike (cached per world): frame, rider, helmet,
// front wheel, rear wheel.
nw::MeshRef bike_frame_mesh(nw::World& w, int garage_index);
nw::MeshRef bike_rider_mesh(nw::World& w, int garage_index);
nw::MeshRef bike_helmet_mesh(nw::World& w, int garage_index);
nw::MeshRef bike_wheel_mesh(nw::World& w, int garage_index, bool front);

}  // namespace nwc::meshes
