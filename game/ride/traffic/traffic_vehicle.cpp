#include "game/ride/traffic/traffic_vehicle.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/ride/rider.h"

void trafficCar::reflect(nw::ClassBuilder<trafficCar>& b) {
  b.field("thisTrans", &trafficCar::thisTrans)
      .field("speed", &trafficCar::speed)
      .field("wheelObjs", &trafficCar::wheelObjs)
      .field("wheelTurnSpeed", &trafficCar::wheelTurnSpeed)
      .field("justOnce", &trafficCar::justOnce);
  b.op("StopCar", &trafficCar::StopCar);
}

void trafficCar::start() {
  thisTrans = transform();
  // A frozen body: it only makes the vehicle's colliders report contacts; the
  // vehicle moves by setting its position. A template that already carries
  // one keeps it (two bodies on one object make no sense).
  auto* rb = object().get<nw::Rigidbody>();
  if (!rb) rb = &object().add<nw::Rigidbody>();
  rb->constraints = nw::FreezeAll;
}

void trafficCar::update() {
  if (hitTraffic_) {
    nw::world().destroy(object());
    return;
  }
  const float dt = nw::delta_time();
  nw::Transform& t = thisTrans ? *thisTrans.get() : transform();
  t.translate({0, 0, speed * dt}, nw::Space::Self);
  const float turn = wheelTurnSpeed * dt * 2;
  for (const auto& w : wheelObjs)
    if (auto* wheel = w.get()) wheel->rotate({turn, 0, 0}, nw::Space::Self);
}

void trafficCar::on_collision_enter(const nw::Collision& c) {
  if (!c.collider || c.collider->object().tag.find("traffic") == std::string::npos) return;
  // Both vehicles of a pair must hear the contact before either goes: the
  // physics world stops delivering a contact to a side already marked for
  // destruction. So the vehicle goes at its per-frame step of this frame,
  // the same frame it would have gone anyway.
  hitTraffic_ = true;
}

void trafficCar::on_became_invisible() {
  // Only once the bike has passed it; one still ahead (a wide lane at the
  // screen's edge) stays on the road.
  if (playerBIKEControl::thisPosition.z > transform().position().z) nw::world().destroy(object(), 1.0f);
}

void trafficCar::StopCar() {
  speed = 0;
  wheelTurnSpeed = 0;
}

std::vector<std::string> trafficCar::missing_parts(const nw::SceneObject& vehicle) {
  std::vector<std::string> out;
  const std::string who = "traffic vehicle '" + vehicle.name + "': ";
  if (!vehicle.get<trafficCar>()) out.push_back(who + "no trafficCar behaviour on its root");
  std::vector<nw::Collider*> colliders;
  vehicle.get_all_in_children(colliders, true);
  bool tagged = false;
  for (auto* c : colliders)
    tagged = tagged || (!c->is_trigger && c->object().tag.find("trafficCar") != std::string::npos);
  if (!tagged) out.push_back(who + "no solid collider on an object tagged with \"trafficCar\" (crash test)");
  if (!vehicle.get_in_children<nw::Renderer>(true))
    out.push_back(who + "no renderer: it would never leave the view and never be removed");
  return out;
}
