#pragma once
// Developer key: Up arrow rocks one object forward and back.
#include "engine/core/world.h"

class test : public nw::Behaviour {
  NW_COMPONENT(test, nw::Behaviour)
 public:
  static constexpr float kRockAngle = -30;  // x degrees of the forward rock
  static constexpr float kRockTime = 0.5f;  // seconds each way

  nw::Ref<nw::SceneObject> gb;  // the object to rock

  static void reflect(nw::ClassBuilder<test>& b) {
    b.field("gb", &test::gb).op("normalPosition", &test::normalPosition);
  }

  void update() override;
  void normalPosition();
};
