#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class btnRace : public nw::Behaviour {
  NW_COMPONENT(btnRace, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline float bikeSpeedMax = 7.0f;  // throttle ceiling; the rider overwrites it with the bike's figure
  static inline float bikeSpeedValue = 1.0f;  // the throttle value V read by the rider
  static inline float bikeBrakeMax = 5.0f;  // brake ceiling
  static inline float bikeBrakeValue = 1.0f;  // the brake divisor B; 1.0 means no braking
};
