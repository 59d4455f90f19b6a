#pragma once
// The selection between the garage and the ride: how to steer (tilting the
// phone or the touch steering control, stored as "ControlType") and the
// traffic mode (one-way or two-way, kept in trafficMode for the ride's
// traffic spawner). Choosing the traffic mode shows a ride loading panel,
// which loads the ride.
#include <cstdint>

#include "engine/core/world.h"
#include "engine/ui/animation_player.h"

class levelSelection : public nw::Behaviour {
  NW_COMPONENT(levelSelection, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline int32_t trafficMode = 0;  // 0 one-way traffic, 1 two-way traffic

  nw::Ref<nw::SceneObject> BIKESelection;   // the garage panel
  nw::Ref<nw::SceneObject> LoadingPanel;    // ride loading, flat presentation
  nw::Ref<nw::SceneObject> vrLoadingPanel;  // ride loading, headset presentation
  nw::Ref<nw::SceneObject> ControlPanel;    // the control choice, hidden once made
  nw::Ref<nw::AnimationPlayer> anim;        // the panel's own, may be absent

  static void reflect(nw::ClassBuilder<levelSelection>& b);

  // 1 tilt, 2 touch steering; any other value does nothing.
  void SetControlType(int ct);
  void OnClickGG(nw::SceneObject* obj);

  void on_enable() override;
  void update() override;

 private:
  void show_loading();
};
