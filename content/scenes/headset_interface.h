#pragma once
// The ride scene's headset presentation: the stereo camera rig riding on the
// chase camera, the headset interface in front of the eyes, and the vrConfig
// that switches the scene between it and the flat presentation when it wakes.
//
//   vrCamera            child of the chase camera (its camera component is
//                       what the headset switches off), with the StereoRig:
//                       head, left and right eye
//     Head / vrUI       a world-space panel a little below eye level, locked
//                       to the head so both eyes see it wherever they look:
//                       fuel and nitrous bars, distance and speed, the pause
//                       hint, the failure and success objects
//   vrConfig            built last, so it wakes after the HUD has found its parts
//
// The headset has no keys and no touch screen in reach: a tap on the screen
// (the headset's trigger) pauses, and the pause is the flat presentation
// with the headset pause panel (the HUD's pauseMenuVR), used with the phone
// out of the headset.
namespace nw {
class SceneObject;
class StereoRig;
class World;
}  // namespace nw
class NitrousIndicator;
class UIControl;
class vrConfig;

namespace nwc {

struct HeadsetInterfaceRefs {
  // --- given by the ride scene ---
  nw::SceneObject* main_camera = nullptr;      // the flat chase camera; the rig rides on it
  nw::SceneObject* normal_ui = nullptr;        // the flat HUD
  nw::SceneObject* normal_controls = nullptr;  // the flat on-screen controls
  // The flat ride's banner slot, whose placeholder would hang across both
  // eyes: the headset shows no banner (normalFrontTexture).
  nw::SceneObject* normal_front_texture = nullptr;
  UIControl* hud = nullptr;             // the trigger pauses through it
  NitrousIndicator* nitrous = nullptr;  // its VRNitroSlider is the headset's bar

  // --- filled in ---
  nw::SceneObject* rig = nullptr;        // vrCamera, inactive until vrConfig wakes
  nw::StereoRig* stereo = nullptr;       // on rig
  nw::SceneObject* interface = nullptr;  // vrUI, inactive until vrConfig wakes
  nw::SceneObject* fail = nullptr;       // vrLevelFailobj
  nw::SceneObject* success = nullptr;    // vrLevelUpobj
  vrConfig* config = nullptr;
};

void build_headset_interface(nw::World& w, HeadsetInterfaceRefs& refs);

}  // namespace nwc
