#pragma once
// The traffic vehicle templates, in the order the spawner draws them. Each
// root is tagged "trafficCar" and carries the vehicle behaviour, its solid
// box collider and the body's renderer (so the vehicle hears when it leaves
// the view); heavy vehicles also carry the one-heavy-vehicle limit. The
// wheels are children, and so is "CloseCall", a trigger volume reaching
// tuning::kCloseCallSideMargin past each side and 10 units past each end.
#include <vector>

#include "content/ride_tuning.h"
#include "content/templates/template_kit.h"

namespace nwc {

nw::SceneObject& make_traffic_template(RideKit& kit, const tuning::VehicleType& look);
std::vector<nw::SceneObject*> make_traffic_templates(RideKit& kit);

}  // namespace nwc
