#pragma once
// Spins a wheel about its own x axis (decorative bikes, the garage drive-in).
#include "engine/core/world.h"

class WheleRotation : public nw::Behaviour {
  NW_COMPONENT(WheleRotation, nw::Behaviour)
 public:
  float Roatespeed = 0;  // degrees per second; 400 from the start step on

  static void reflect(nw::ClassBuilder<WheleRotation>& b) { b.field("Roatespeed", &WheleRotation::Roatespeed); }

  void start() override;
  void update() override;
};
