#pragma once
// Switches the ride between the third-person camera and the first-person
// camera (tagged "FPS"); key C held switches at most once every SpawnRate
// seconds. The choice carries over to the next ride.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

class CameraModes : public nw::Behaviour {
  NW_COMPONENT(CameraModes, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline bool fpsmode = true;  // the first-person camera is the active one

  nw::Ref<nw::Camera> TPS;  // third-person camera (scene)
  nw::Ref<nw::Camera> FPS;  // first-person camera, found by the tag "FPS"
  float SpawnRate = 2;      // seconds between two switches by the held key
  float DelayTimer = 0;     // game time before which the key does not switch again

  static void reflect(nw::ClassBuilder<CameraModes>& b) {
    b.process_value("fpsmode", &CameraModes::fpsmode);
    b.field("TPS", &CameraModes::TPS)
        .field("FPS", &CameraModes::FPS)
        .field("SpawnRate", &CameraModes::SpawnRate)
        .field("DelayTimer", &CameraModes::DelayTimer)
        .op("SwitchCamera", &CameraModes::SwitchCamera);
  }

  void start() override;
  void update() override;
  void SwitchCamera();

 private:
  static bool vr_mode();
  static nw::Camera* find_fps();
  void apply();
};
