#pragma once
// The tilt tutorial panel: the ride's spawners start when it first runs.
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "game/ride/gameplay_controller.h"

class TiltTuto : public nw::Behaviour {
  NW_COMPONENT(TiltTuto, nw::Behaviour)
 public:
  nw::Ref<nw::SceneObject> description;    // not read
  glm::vec3 originalScale{0, 0, 0};        // not read
  nw::Ref<GamePlayController> controller;  // the ride's gameplay controller

  static void reflect(nw::ClassBuilder<TiltTuto>& b) {
    b.field("description", &TiltTuto::description)
        .field("originalScale", &TiltTuto::originalScale)
        .field("controller", &TiltTuto::controller);
  }

  void start() override;
};
