#pragma once
// Applies the flat / headset choice to the ride scene. When it wakes it
// reads "VR" once (1: headset) and shows either the headset's stereo camera
// rig and interface or the flat camera, HUD, controls and overlay. A paused
// headset ride shows the flat presentation, so the pause menu can be used
// with the phone out of the headset; resuming gives the headset back. The
// end of a headset ride shows the failure object, runs the clock at normal
// speed again and reloads the ride 3 s of game time later, in the same mode:
// no banner, interstitial or result screen.
#include <string>
#include <vector>

#include "engine/core/world.h"

class vrConfig : public nw::Behaviour {
  NW_COMPONENT(vrConfig, nw::Behaviour)
 public:
  static constexpr float kReloadDelay = 3;  // seconds of game time from the end object to the reload

  nw::Ref<nw::SceneObject> vrUI;                // the headset interface
  nw::Ref<nw::SceneObject> normalUI;            // the flat HUD
  nw::Ref<nw::SceneObject> normalControls;      // the flat on-screen controls
  nw::Ref<nw::SceneObject> vrCamera;            // the stereo camera rig
  nw::Ref<nw::SceneObject> normalCamera;        // the flat camera: its camera component is switched, not the object
  nw::Ref<nw::SceneObject> vrLevelUpobj;        // shown before a reload after a success
  nw::Ref<nw::SceneObject> vrLevelFailobj;      // shown at the end of a headset ride
  nw::Ref<nw::SceneObject> normalFrontTexture;  // a flat-mode overlay picture (optional)

  static void reflect(nw::ClassBuilder<vrConfig>& b);

  void awake() override;

  // true: the flat presentation for the pause menu; false: the headset again.
  void setNormalCanvasonPause(bool pause);
  // The end of a headset ride.
  void vrLevelFail();
  // The success variant, for scene events: the success object, then the reload.
  void vrLevelUP();
  // Waits kReloadDelay seconds of game time, then reloads the current scene by its index.
  static nw::Routine loadLevel();

  // The scene references a headset ride needs, one line per missing one.
  static std::vector<std::string> missing_parts(const vrConfig& c);

 private:
  static void show(const nw::Ref<nw::SceneObject>& o, bool on);
  void flat_camera(bool on);
};
