#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class SoundController : public nw::Behaviour {
  NW_COMPONENT(SoundController, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline nw::Ref<SoundController> Static;  // the sound controller that started last
  static inline float _tempVol = 1.0f;  // running volume of source 2 while braking
};
