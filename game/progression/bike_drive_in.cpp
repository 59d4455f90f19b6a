/*
 * Moves a bike model from its start point through the parking point to the last one, and sets its
 * wheel speed to match. Enabling only allows movement; the target and position are reset when the
 * model is disabled, so each later showing depends on the previous on_disable. Each update
 * measures distances first, then moves, then decides on the wheels.
 */
#include "game/progression/bike_drive_in.h"

#include "engine/core/log.h"
#include "engine/math/math.h"

void BikeMove::reflect(nw::ClassBuilder<BikeMove>& b) {
  b.field("FirstPosition", &BikeMove::FirstPosition)
      .field("parkposition", &BikeMove::parkposition)
      .field("LastParkPostion", &BikeMove::LastParkPostion)
      .field("TargetPosition", &BikeMove::TargetPosition)
      .field("ReadytoMove", &BikeMove::ReadytoMove)
      .field("Distance", &BikeMove::Distance)
      .field("Movespeed", &BikeMove::Movespeed)
      .field("WheelFront", &BikeMove::WheelFront)
      .field("WheelBack", &BikeMove::WheelBack)
      .field("_WheleScriptFront", &BikeMove::_WheleScriptFront)
      .field("_WheleScriptBack", &BikeMove::_WheleScriptBack);
}

void BikeMove::spin_wheels(float v) {
  if (auto* w = _WheleScriptFront.get()) w->Roatespeed = v;
  if (auto* w = _WheleScriptBack.get()) w->Roatespeed = v;
}

void BikeMove::start() {
  if (auto* o = WheelFront.get()) _WheleScriptFront = o->get<WheleRotation>();
  if (auto* o = WheelBack.get()) _WheleScriptBack = o->get<WheleRotation>();
  TargetPosition = parkposition;
  Movespeed = 30;
}

void BikeMove::on_enable() {
  nw::log_line("Enable is Calling");
  ReadytoMove = true;
}

void BikeMove::update() {
  nw::Transform& t = transform();
  const nw::Transform* target = TargetPosition.get();
  const nw::Transform* last = LastParkPostion.get();
  const glm::vec3 here = t.position();
  Distance = target ? glm::distance(here, target->position()) : 0;
  const float c = last ? glm::distance(here, last->position()) : 0;
  if (ReadytoMove && target) {
    const glm::vec3 goal = target->position();
    t.look_at(goal);  // no turn once it stands on the target
    t.set_position(nw::move_toward(here, goal, Movespeed * nw::delta_time()));
    const nw::Transform* park = parkposition.get();
    // Distance predates this frame's move, so the switch comes a frame after arrival. Wheel speed
    // drops to 60, but Movespeed stays as it was.
    if (Distance == 0 && park && glm::distance(t.position(), park->position()) <= 0.00001f) {
      spin_wheels(60);
      TargetPosition = LastParkPostion;
    }
  }
  // Runs after the switch above, so stopping wins when both apply in one frame.
  if (last && c <= 2) spin_wheels(0);
}

void BikeMove::on_disable() {
  if (const nw::Transform* first = FirstPosition.get()) transform().set_position(first->position());
  TargetPosition = parkposition;
  ReadytoMove = false;
  // Leaves the wheels at the fast speed for the next drive-in.
  spin_wheels(600);
}
