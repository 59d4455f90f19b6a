#pragma once
// Gives a roadside rock a random heading in 10-degree steps once, then leaves.
#include "engine/core/world.h"

class rockRotate : public nw::Behaviour {
  NW_COMPONENT(rockRotate, nw::Behaviour)
 public:
  void start() override;
};
