#pragma once
// Keeps the sky dome around the bike: follows the target along and across the
// road at a fixed height, until a crash ends the ride.
#include <glm/glm.hpp>

#include "engine/core/world.h"

class skyFollow : public nw::Behaviour {
  NW_COMPONENT(skyFollow, nw::Behaviour)
 public:
  nw::Ref<nw::Transform> targetTrans;    // the node to follow
  nw::Ref<nw::Transform> thisTransform;  // own node, cached at start
  glm::vec3 offset{0};                   // x and z relative to the target; y absolute
  bool justOnce = false;                 // not read by the game
  float speed = 0.2f;                    // not read by the game

  static void reflect(nw::ClassBuilder<skyFollow>& b);

  void start() override;
  void late_update() override;
};
