#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class JustOneHeavyVechileOnScene : public nw::Behaviour {
  NW_COMPONENT(JustOneHeavyVechileOnScene, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline bool isHeavyVechileOnScene = false;  // a heavy vehicle is on the road
};
