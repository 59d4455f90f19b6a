#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class CameraModes : public nw::Behaviour {
  NW_COMPONENT(CameraModes, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline bool fpsmode = true;  // the first-person camera is the active one
};
