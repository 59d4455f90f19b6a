#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class playerBIKEControl : public nw::Behaviour {
  NW_COMPONENT(playerBIKEControl, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline float CurrentBikeSpeed = 0;  // forward (z) speed of the bike, units per second, as of last frame's velocity
  static inline nw::Event gameEnded;  // raised when a crash ends the ride
  static inline nw::Event switchOnMagnetPower;  // raised when a magnet is picked up
  static inline nw::Event switchOFFMagnetPower;  // raised when the magnet time runs out
  static inline float isDoubleSpeed = 1.0f;  // forward-speed multiplier: 1.4 while nitrous burns
  static inline float bikeFuel = 100;  // fuel in percent; never clamped
  static inline glm::vec3 thisPosition{0, 0, 0};  // world position of the bike, refreshed every live frame
};
