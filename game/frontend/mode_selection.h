#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class levelSelection : public nw::Behaviour {
  NW_COMPONENT(levelSelection, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline int32_t trafficMode = 0;  // 0 one-way traffic, 1 two-way traffic

  static void reflect(nw::ClassBuilder<levelSelection>& b) {
    b.process_value("trafficMode", &levelSelection::trafficMode);
  }
};
