#pragma once
// Removes a roadside prop as soon as no camera sees it.
#include "engine/core/world.h"

class Destroyer : public nw::Behaviour {
  NW_COMPONENT(Destroyer, nw::Behaviour)
 public:
  void on_became_invisible() override;
};
