#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class UIControl : public nw::Behaviour {
  NW_COMPONENT(UIControl, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline nw::Ref<UIControl> Static;  // the HUD that was enabled last
  static inline bool isBrakesOn = false;  // the brake is held (button, key or tilt)
};
