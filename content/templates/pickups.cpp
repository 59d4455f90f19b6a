/*
 * Builds the coin groups and pickups under the kit's holder and returns pointers to them. Coins go
 * through add_coin, which hangs each one on its group; the other pickups go through single, which
 * puts everything on one object. Offsets are given to the meshes and trigger centres instead of to
 * child nodes, so a pickup is placed by moving its root alone.
 */
#include "content/templates/pickups.h"

#include <cmath>

#include "content/materials/world_materials.h"
#include "content/meshes/pickups.h"
#include "content/meshes/shapes.h"
#include "content/ride_tuning.h"
#include "engine/physics/collider.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/ride/coin.h"
#include "game/ride/scenery/offscreen_destroyer.h"

namespace nwc {
namespace {

// The box reports overlaps and blocks nothing. A centre other than zero shifts it away from the
// object's origin without moving the object.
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
  // The visual is baked to size into its mesh: the trigger keeps the scene's units.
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
  // A null mesh gives a coin that has its trigger and behaviour but draws nothing.
  if (mesh) add_renderer(c, mesh, materials::coin(kit.world));
  return c;
}

PickupTemplates make_pickup_templates(RideKit& kit) {
  PickupTemplates t;
  nw::World& w = kit.world;
  const glm::vec3 middle(0.5f), bottom(0.5f, 0, 0.5f);
  const nw::MeshRef coin = meshes::fitted_mesh(w, meshes::coin_mesh(w), tuning::kCoinSize, middle, glm::vec3(0));
  // Adds one group of count coins, asking place for each coin's position within the group. Groups
  // enter coin_groups in call order, so reordering the calls below changes which index means which
  // shape.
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
  // The sine covers about half a turn: coin 0 sits at x = 0, coin 3 close to 4 and coin 6 back
  // near 0.
  group(
      "Coins Arc", [&](int i) { return glm::vec3(4.0f * std::sin(float(i) * 0.52f), 0, float(i) * s); }, 7);
  // x runs from -4 at coin 0 to 4 at coin 5.
  group(
      "Coins Diagonal", [&](int i) { return glm::vec3(-4.0f + float(i) * 1.6f, 0, float(i) * s); }, 6);

  const glm::vec3 up(0, -tuning::kPowerUpFloat, 0);  // the trigger hangs down to the road with the visual
  // Power-ups float a little above the middle of their trigger.
  const glm::vec3 power_at = up + glm::vec3(0, tuning::kPowerUpLift, 0);
  t.magnet = &single(kit, "Magnet", "",
                     meshes::fitted_mesh(w, meshes::magnet_mesh(w), tuning::kMagnetHeight, middle, power_at),
                     tuning::kPowerUpBox, up);
  t.instant_nitrous =
      &single(kit, "InstantNitrous", "",
              meshes::fitted_mesh(w, meshes::nitrous_bottle_mesh(w), tuning::kNitrousBottleHeight, middle, power_at),
              tuning::kPowerUpBox, up);
  // Spawned at height 1: trigger and visual stand on the road below.
  const glm::vec3 ground(0, tuning::kGroundPickupBox.y * 0.5f - 1, 0), road(0, -1, 0);
  // A box centred at half its height minus 1 has its bottom at -1, the same level as road: a box 3
  // high is centred at 0.5 and spans -1 to 2. Change both together or the visual leaves its
  // trigger.
  auto on_road = [&](const nw::MeshRef& m, float height) { return meshes::fitted_mesh(w, m, height, bottom, road); };
  t.dynamite25 =
      &single(kit, "Dynamite 25", "Dynamite25", on_road(meshes::dynamite_mesh(w, 25), tuning::kDynamiteHeight),
              tuning::kGroundPickupBox, ground);
  t.dynamite50 =
      &single(kit, "Dynamite 50", "Dynamite50", on_road(meshes::dynamite_mesh(w, 50), tuning::kDynamiteHeight),
              tuning::kGroundPickupBox, ground);
  // The crate has a box of its own, so its centre is worked out again from that box's height to
  // keep the bottom at -1.
  t.dynamite100 =
      &single(kit, "Dynamite 100", "Dynamite100", on_road(meshes::dynamite_mesh(w, 100), tuning::kDynamiteCrateHeight),
              tuning::kCrateBox, {0, tuning::kCrateBox.y * 0.5f - 1, 0});
  t.fuel_can = &single(kit, "Fuel Can", "Fuel", on_road(meshes::fuel_can_mesh(w), tuning::kFuelCanHeight),
                       tuning::kGroundPickupBox, ground);
  return t;
}

}  // namespace nwc
