#pragma once
// Keeps this object level with the camera along the road: its own x and y,
// the camera's z plus a whole-number offset.
#include <cstdint>

#include "engine/core/world.h"

class TranslatewithCam : public nw::Behaviour {
  NW_COMPONENT(TranslatewithCam, nw::Behaviour)
 public:
  int32_t offset = 0;
  nw::Ref<nw::SceneObject> cam;

  static void reflect(nw::ClassBuilder<TranslatewithCam>& b) {
    b.field("offset", &TranslatewithCam::offset).field("cam", &TranslatewithCam::cam);
  }

  void update() override;
};
