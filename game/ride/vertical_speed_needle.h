#pragma once
// Turns a needle by the vertical speed of the rigid body on the same object.
#include "engine/core/world.h"

class rigidSpeed : public nw::Behaviour {
  NW_COMPONENT(rigidSpeed, nw::Behaviour)
 public:
  nw::Ref<nw::Transform> needle;

  static void reflect(nw::ClassBuilder<rigidSpeed>& b) { b.field("needle", &rigidSpeed::needle); }

  void update() override;
};
