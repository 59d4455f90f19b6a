#pragma once
// The six bikes' meshes, one style each (sport, naked, cruiser, scrambler,
// tourer, hyper). Coordinates are the lean node's: origin on the ground
// half way between the axles, +z forward. Wheels, the rider, the effects
// and the dashboard's dials and needles are separate meshes because they
// move on their own.
#include <glm/glm.hpp>

#include "content/ride_tuning.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

struct BikeMeshes {
  nw::MeshRef body;         // frame, engine, tank, seat, fork, bars, fairing
  nw::MeshRef rider;        // rider in the bike's riding pose, helmet in its colour
  nw::MeshRef front_wheel;  // about its own x axis, centred
  nw::MeshRef rear_wheel;
  nw::MeshRef flame;      // nitrous flame out of the exhaust (additive)
  nw::MeshRef smoke;      // brake smoke puffs behind the rear tyre (transparent)
  nw::MeshRef dash_cowl;  // the dashboard housing around the dials
  nw::MeshRef dial;       // speedometer face, in the dial plane (x right, y down as the rider sees it)
  nw::MeshRef rev_dial;   // the smaller second dial
  nw::MeshRef needle;     // from the pivot toward 7:30 on the dial at speed 0
  nw::MeshRef rev_needle;
  float wheel_radius = 0;
  glm::vec3 head{0};       // centre of the rider's helmet
  glm::vec3 dashboard{0};  // where the dashboard sits (between the hands)
  glm::vec3 exhaust{0};    // the exhaust outlet
};

BikeMeshes bike_meshes(const tuning::BikeSpec& look);

// The dashboard's dial plane relative to the dashboard node: the needles'
// local rotation is Euler (-132, 0, speed) there, so faces and needles share
// the plane Euler (-132, 0, 0); texts read from the rider's eye at (48, 0, 0).
inline constexpr glm::vec3 kDialPlaneEuler{-132, 0, 0};
inline constexpr glm::vec3 kDashTextEuler{48, 0, 0};

}  // namespace nwc::meshes
