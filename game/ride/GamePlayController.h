#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class GamePlayController : public nw::Behaviour {
  NW_COMPONENT(GamePlayController, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline int32_t collectedCoinsCounts = 0;  // coins collected in this ride
  static inline int32_t distanceTravelled = 0;  // distance in metres
  static inline int32_t overTakes = 0;  // near misses counted in this ride
  static inline int32_t score = 0;  // tenths of seconds of game time since the ride scene loaded
  static inline int32_t speed = 0;  // the rider's forward speed, rounded
  static inline bool isGameEnded = false;  // a crash has ended the ride
};
