#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"

class UIControl : public nw::Behaviour {
  NW_COMPONENT(UIControl, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline nw::Ref<UIControl> Static;  // the HUD that was enabled last
  static inline bool isBrakesOn = false;  // the brake is held (button, key or tilt)

  // Reached by the rider, the close calls and the gameplay controller.
  int32_t neddleIndex = 0;                   // needle mode: 1 braking, 2 nitrous
  nw::Ref<nw::SceneObject> NitrousParticle;  // the speed-lines effect (tag "SpeedParticle")
  nw::Ref<nw::Rigidbody> playerRigidBody;    // stored by the gameplay controller
  nw::Ref<nw::SceneObject> messageParent;    // the close-call message panel
  nw::Ref<nw::TextBase> coinMessageText;     // its text
  int GetControllType();                     // the stored "ControlType", default 2
  void showCoinAwardMessage();
};
