#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class RoadGenerator : public nw::Behaviour {
  NW_COMPONENT(RoadGenerator, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline int32_t roadBlockCount = 1;  // running number used to rename moved blocks; never reset
};
