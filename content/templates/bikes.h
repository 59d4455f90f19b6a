#pragma once
// The six bike templates (garage order). Each root is tagged "Player" and
// carries the rider behaviour, a rigid body without gravity, a solid box
// collider and the engine sound. Below it:
//
//   Front Anchor                       frontAnchor (not read by the game)
//   Back Anchor                        backAnchor, at the rear tyre's contact point
//     Body                             carBody: leans; every visible part is below it
//       Frame, Rider, Helmet, Front Wheel, Rear Wheel (wheelObjs): the
//                                      garage bike's model (content/meshes/bikes.h)
//       Nitrous Effect, Smoke Trail    shown by the rider; active in the template,
//                                      because the rider's enable step only looks
//                                      among active nodes (its first frame hides them)
//       Dashboard                      dials, NeedleRotationSpeed, NeedleRotation, texts
//     FPS Camera                       tagged "FPS": the first-person view
#include <vector>

#include "content/ride_tuning.h"
#include "content/templates/template_kit.h"

namespace nwc {

nw::SceneObject& make_bike_template(RideKit& kit, int garage_index, nw::SceneObject& explosion);
// All of them, index = garage bike index.
std::vector<nw::SceneObject*> make_bike_templates(RideKit& kit, nw::SceneObject& explosion);

}  // namespace nwc
