#include "content/templates/traffic.h"

#include "content/meshes/shapes.h"
#include "content/meshes/vehicles.h"
#include "engine/physics/collider.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/ride/traffic/close_call.h"
#include "game/ride/traffic/heavy_vehicle_limit.h"
#include "game/ride/traffic/traffic_vehicle.h"

namespace nwc {

nw::SceneObject& make_traffic_template(RideKit& kit, const tuning::VehicleType& look) {
  nw::World& w = kit.world;
  nw::SceneObject& root = w.create(look.name, &kit.holder);
  root.tag = "trafficCar";
  root.layer = UIControl::kIgnoreRayLayer;
  auto& box = root.add<nw::BoxCollider>();
  box.set_size(look.size);
  box.set_center({0, look.size.y * 0.5f, 0});
  // The model stretched to the vehicle's own size, so what is seen is what
  // the collider holds.
  const meshes::VehicleInfo& model = meshes::vehicle_info(look.model);
  const glm::vec3 stretch = look.size / model.size;
  auto& body =
      add_renderer(root, meshes::scaled_mesh(w, meshes::vehicle_body_mesh(w, look.model), stretch), kit.mats.solid);
  // The body's view bounds span the road: a vehicle in an outer lane stays
  // "in view" until the bike has passed it, so it leaves the view behind the
  // bike and removes itself (narrow first-person views would otherwise lose
  // it at the screen's edge while it is still ahead, and it would never go).
  const nw::Aabb mesh_box = body.mesh() ? body.mesh()->bounds : nw::Aabb{glm::vec3(-1), glm::vec3(1)};
  body.set_local_bounds({glm::vec3(-tuning::kTrafficViewHalfWidth, mesh_box.min.y, mesh_box.min.z),
                         glm::vec3(tuning::kTrafficViewHalfWidth, mesh_box.max.y, mesh_box.max.z)});
  auto& car = root.add<trafficCar>();
  car.speed = look.speed;
  car.wheelTurnSpeed = look.wheelTurnSpeed;
  if (look.heavy) root.add<JustOneHeavyVechileOnScene>();

  // Wheels stay round: scaled by the height's stretch, at the stretched axles.
  const nw::MeshRef wheel = meshes::vehicle_wheel_mesh(w, look.model);
  int i = 0;
  for (const glm::vec3& p : meshes::vehicle_wheel_positions(look.model)) {
    nw::SceneObject& o = add_part(w, root, "Wheel " + std::to_string(++i), wheel, kit.mats.solid, p * stretch);
    o.transform().set_local_scale(glm::vec3(stretch.y));
    car.wheelObjs.push_back(o.transform());
  }

  nw::SceneObject& zone = w.create("CloseCall", &root);
  zone.layer = UIControl::kIgnoreRayLayer;
  auto& vol = zone.add<nw::BoxCollider>();
  vol.is_trigger = true;
  vol.set_size({look.size.x + 2 * tuning::kCloseCallSideMargin, tuning::kCloseCallHeight,
                look.size.z + tuning::kCloseCallExtraLength});
  vol.set_center({0, tuning::kCloseCallHeight * 0.5f, 0});
  zone.add<CloseCall>();
  return root;
}

std::vector<nw::SceneObject*> make_traffic_templates(RideKit& kit) {
  std::vector<nw::SceneObject*> out;
  for (const tuning::VehicleType& v : tuning::kVehicles) out.push_back(&make_traffic_template(kit, v));
  return out;
}

}  // namespace nwc
