#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class BIKECamera : public nw::Behaviour {
  NW_COMPONENT(BIKECamera, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline nw::Ref<BIKECamera> Static;  // the ride camera that started last
  static inline int32_t camIndex = 3;  // the current view; kept from ride to ride
};
