#pragma once
// Fits an orthographic interface camera to the screen's shape when its scene
// starts: a few known aspect ratios get a size of their own.
#include "engine/core/world.h"
#include "engine/render/camera.h"

class setUICamerScale : public nw::Behaviour {
  NW_COMPONENT(setUICamerScale, nw::Behaviour)
 public:
  nw::Ref<nw::Camera> cam;  // the orthographic interface camera

  static void reflect(nw::ClassBuilder<setUICamerScale>& b) { b.field("cam", &setUICamerScale::cam); }

  void start() override;
};
