#pragma once
// The dashboard speedometer: turns its own needle with the rider's speed and
// writes the digital speed and gear readouts.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"

class playerBIKEControl;

class NeedleRotationSpeed : public nw::Behaviour {
  NW_COMPONENT(NeedleRotationSpeed, nw::Behaviour)
 public:
  static constexpr float kNeedleTilt = -132;  // x angle of the needle's face

  float rpm = 0;                             // not read
  float maxAngle = 40;                       // needle degrees at maxVel
  float maxVel = 40;                         // speed that gives maxAngle
  glm::vec3 newrot{0, 0, 0};                 // not read
  glm::quat rot0{1, 0, 0, 0};                // local rotation at start; not read afterwards
  nw::Ref<playerBIKEControl> playerhandler;  // the rider among the ancestors
  nw::Ref<nw::Text3D> meterDigiSpeed;        // digital speed
  nw::Ref<nw::Text3D> meterDigiGear;         // gear digit
  std::string gear;                          // last gear text chosen by SetGear

  static void reflect(nw::ClassBuilder<NeedleRotationSpeed>& b);

  void start() override;
  void update() override;

  void SetNeedle(float vel);  // vel is ignored: the rider's current speed drives it
  void SetGear();

  // Gear digit for a whole speed, or null where the previous digit stays.
  static const char* gear_for(int32_t s);
};
