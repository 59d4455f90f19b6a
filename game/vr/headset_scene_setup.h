#pragma once
// Applies the headset choice to the ride scene. The headset presentation comes
// with the VR mode; until then a headset ride ends the way the VR end step
// does: time scale 1 and the ride reloaded 3 s of game time later.
#include "engine/core/world.h"

class vrConfig : public nw::Behaviour {
  NW_COMPONENT(vrConfig, nw::Behaviour)
 public:
  nw::Ref<nw::SceneObject> vrLevelFailobj;
  void setNormalCanvasonPause(bool pause) {}
  void vrLevelFail() {
    if (auto* o = vrLevelFailobj.get()) o->set_active(true);
    nw::set_time_scale(1);
    start_routine(loadLevel());
  }
  static nw::Routine loadLevel() {
    co_await nw::seconds(3.0);
    nw::world().load_scene(nw::world().current_scene());
  }
};
