#pragma once
// The garage drive-in, on each bike model of the garage: every time the
// model is shown it rolls from its start point to the parking point at
// 30 units a second with its wheels spinning fast, creeps on toward the
// last parking point with slow wheels, and stops its wheels within 2 units
// of it. Hidden, it goes back to the start.
#include "engine/core/world.h"
#include "game/ride/wheel_spin.h"

class BikeMove : public nw::Behaviour {
  NW_COMPONENT(BikeMove, nw::Behaviour)
 public:
  nw::Ref<nw::Transform> FirstPosition;    // where the model waits, hidden
  nw::Ref<nw::Transform> parkposition;     // where it rolls to first
  nw::Ref<nw::Transform> LastParkPostion;  // where it stops
  nw::Ref<nw::Transform> TargetPosition;   // where it is heading
  bool ReadytoMove = true;
  float Distance = 0;   // to the target, measured before this frame's move
  float Movespeed = 0;  // units per second, 30 from the start step
  nw::Ref<nw::SceneObject> WheelFront, WheelBack;
  nw::Ref<WheleRotation> _WheleScriptFront, _WheleScriptBack;

  static void reflect(nw::ClassBuilder<BikeMove>& b);

  void start() override;
  void on_enable() override;
  void update() override;
  void on_disable() override;

 private:
  void spin_wheels(float degrees_per_second);
};
