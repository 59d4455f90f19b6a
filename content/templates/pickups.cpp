#include "content/templates/pickups.h"

#include <cmath>

#include "content/meshes/prop_meshes.h"
#include "content/ride_tuning.h"
#include "engine/physics/collider.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/ride/coin.h"
#include "game/ride/scenery/offscreen_destroyer.h"

namespace nwc {
namespace {

nw::BoxCollider& trigger(nw::SceneObject& o, const glm::vec3& size, const glm::vec3& centre = glm::vec3(0)) {
  auto& box = o.add<nw::BoxCollider>();
  box.is_trigger = true;
  box.set_size(size);
  box.set_center(centre);
  return box;
}

// A pickup that is one object: trigger, renderer and remover together.
nw::SceneObject& single(RideKit& kit, const char* name, const char* tag, nw::MeshRef mesh, const glm::vec3& box,
                        const glm::vec3& centre) {
  nw::SceneObject& o = kit.world.create(name, &kit.holder);
  o.tag = tag;
  o.layer = UIControl::kIgnoreRayLayer;
  trigger(o, box, centre);
  add_renderer(o, std::move(mesh), kit.mats.solid);
  o.add<Destroyer>();
  return o;
}

}  // namespace

nw::SceneObject& add_coin(RideKit& kit, nw::SceneObject& group, const glm::vec3& at, const nw::MeshRef& mesh) {
  nw::SceneObject& c = kit.world.create("Coin", &group);
  c.tag = "coin";
  c.layer = UIControl::kIgnoreRayLayer;
  c.transform().set_local_position(at);
  trigger(c, tuning::kCoinBox);
  c.add<coinControl>();
  if (mesh) add_renderer(c, mesh, kit.mats.solid);
  return c;
}

PickupTemplates make_pickup_templates(RideKit& kit) {
  PickupTemplates t;
  const nw::MeshRef coin = meshes::coin();
  auto group = [&](const char* name, auto&& place, int count) {
    nw::SceneObject& g = kit.world.create(name, &kit.holder);
    for (int i = 0; i < count; ++i) add_coin(kit, g, place(i), coin);
    t.coin_groups.push_back(&g);
  };
  const float s = tuning::kCoinSpacing;
  group(
      "Coins Line", [&](int i) { return glm::vec3(0, 0, float(i) * s); }, 6);
  group(
      "Coins Zigzag", [&](int i) { return glm::vec3(i % 2 == 0 ? -3.0f : 3.0f, 0, float(i) * s); }, 6);
  group(
      "Coins Arc", [&](int i) { return glm::vec3(4.0f * std::sin(float(i) * 0.52f), 0, float(i) * s); }, 7);
  group(
      "Coins Diagonal", [&](int i) { return glm::vec3(-4.0f + float(i) * 1.6f, 0, float(i) * s); }, 6);

  const glm::vec3 up(0, -tuning::kPowerUpFloat, 0);  // the trigger hangs down to the road with the visual
  t.magnet = &single(kit, "Magnet", "", meshes::magnet(tuning::kPowerUpFloat), tuning::kPowerUpBox, up);
  t.instant_nitrous =
      &single(kit, "InstantNitrous", "", meshes::nitrous_bottle(tuning::kPowerUpFloat), tuning::kPowerUpBox, up);
  const glm::vec3 ground(0, tuning::kGroundPickupBox.y * 0.5f - 1, 0);  // spawned at height 1: box from the road up
  t.dynamite25 = &single(kit, "Dynamite 25", "Dynamite25", meshes::dynamite(25), tuning::kGroundPickupBox, ground);
  t.dynamite50 = &single(kit, "Dynamite 50", "Dynamite50", meshes::dynamite(50), tuning::kGroundPickupBox, ground);
  t.dynamite100 = &single(kit, "Dynamite 100", "Dynamite100", meshes::dynamite(100), tuning::kCrateBox,
                          {0, tuning::kCrateBox.y * 0.5f - 1, 0});
  t.fuel_can = &single(kit, "Fuel Can", "Fuel", meshes::fuel_can(), tuning::kGroundPickupBox, ground);
  return t;
}

}  // namespace nwc
