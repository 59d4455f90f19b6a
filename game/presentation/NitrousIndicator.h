#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class NitrousIndicator : public nw::Behaviour {
  NW_COMPONENT(NitrousIndicator, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline nw::Ref<NitrousIndicator> Static;  // the gauge that was enabled last
  static inline float NitrousCount = 0;  // the nitrous meter; never reset between rides

  bool isNitrousOn = false;  // nitrous is burning
  void UpdateNitrousDisplay() {}  // the next frame shows the new value
};
