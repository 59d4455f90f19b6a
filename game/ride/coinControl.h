#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class coinControl : public nw::Behaviour {
  NW_COMPONENT(coinControl, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline bool isONMagetPower = false;  // the magnet is on
  static inline int32_t turnCount = 0;  // raised by 4 at each coin's start
};
