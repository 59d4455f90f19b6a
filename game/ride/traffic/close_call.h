#pragma once
// A near-miss volume beside a traffic vehicle: a bike that rides more than
// 20 units through it earns the close-call bonus on the HUD.
#include <glm/glm.hpp>

#include "engine/core/world.h"

class CloseCall : public nw::Behaviour {
  NW_COMPONENT(CloseCall, nw::Behaviour)
 public:
  static constexpr float kMinPass = 20.0f;  // units ridden through the volume; strictly more counts

  glm::vec3 entrancePoint{0};  // where the bike entered the volume

  static void reflect(nw::ClassBuilder<CloseCall>& b) { b.field("entrancePoint", &CloseCall::entrancePoint); }

  void on_trigger_enter(nw::Collider& other) override;
  void on_trigger_exit(nw::Collider& other) override;
};
