#pragma once
// Pickup templates: coin groups (coins tagged "coin", each with a box
// trigger and coinControl; coins stay until collected, so no remover), the
// magnet and instant-nitrous power-ups (recognised by name), the three
// dynamites (by tag) and the fuel can (tag "Fuel"). Every pickup other than
// a coin is one object: its trigger, its renderer and a Destroyer that
// removes it once the cameras have lost sight of it.
#include <vector>

#include "content/templates/template_kit.h"

namespace nwc {

struct PickupTemplates {
  std::vector<nw::SceneObject*> coin_groups;  // line, zigzag, arc, diagonal
  nw::SceneObject* magnet = nullptr;
  nw::SceneObject* instant_nitrous = nullptr;
  nw::SceneObject* dynamite25 = nullptr;
  nw::SceneObject* dynamite50 = nullptr;
  nw::SceneObject* dynamite100 = nullptr;
  nw::SceneObject* fuel_can = nullptr;
};

PickupTemplates make_pickup_templates(RideKit& kit);

// One coin (tag "coin", trigger box tuning::kCoinBox, coinControl, drawing
// `mesh` when given) under `group`.
nw::SceneObject& add_coin(RideKit& kit, nw::SceneObject& group, const glm::vec3& at, const nw::MeshRef& mesh);

}  // namespace nwc
