#pragma once
// The dashboard's second needle: turns slowly with the rider's whole speed and
// keeps a copy of the rider's gear.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"

class playerBIKEControl;

class NeedleRotation : public nw::Behaviour {
  NW_COMPONENT(NeedleRotation, nw::Behaviour)
 public:
  static constexpr float kNeedleTilt = -132;  // x angle of the needle's face

  float rpm = 0;                             // not read
  float maxAngle = 40;                       // needle degrees at maxVel
  float maxVel = 1000;                       // speed that gives maxAngle
  glm::vec3 newrot{0, 0, 0};                 // not read
  int32_t gearst = 0;                        // the rider's currentGear as of the last frame
  glm::quat rot0{1, 0, 0, 0};                // local rotation at start; not read afterwards
  nw::Ref<playerBIKEControl> playerhandler;  // the rider among the ancestors

  static void reflect(nw::ClassBuilder<NeedleRotation>& b);

  void start() override;
  void update() override;

  void SetNeedle(float vel);  // vel is ignored: the rider's current speed drives it
};
