#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class BIKESelection : public nw::Behaviour {
  NW_COMPONENT(BIKESelection, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline int32_t BIKEIndex = 0;  // the selected bike (garage index); not stored

  static void reflect(nw::ClassBuilder<BIKESelection>& b) { b.process_value("BIKEIndex", &BIKESelection::BIKEIndex); }
};
