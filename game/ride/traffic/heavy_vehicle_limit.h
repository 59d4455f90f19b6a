#pragma once
// At most one heavy vehicle on the road: a second one removes itself at its
// start step while the first is still around.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class JustOneHeavyVechileOnScene : public nw::Behaviour {
  NW_COMPONENT(JustOneHeavyVechileOnScene, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline bool isHeavyVechileOnScene = false;  // a heavy vehicle is on the road

  static void reflect(nw::ClassBuilder<JustOneHeavyVechileOnScene>& b) {
    b.process_value("isHeavyVechileOnScene", &JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  }

  JustOneHeavyVechileOnScene() = default;
  // A copy never owns the flag: only the instance that set it clears it.
  JustOneHeavyVechileOnScene(const JustOneHeavyVechileOnScene& o) : Behaviour(o) {}

  void start() override;
  void on_became_invisible() override;
  void on_destroy() override;

 private:
  bool setFlag_ = false;  // this vehicle set isHeavyVechileOnScene and has not cleared it
};
