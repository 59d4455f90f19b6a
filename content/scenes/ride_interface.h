#pragma once
// The ride scene's interface: HUD, pause and end-of-ride menus, on-screen
// controls, the nitrous gauge and the pedals. The ride scene builds the world
// first and then makes this one call; the interface wires its behaviours to
// the objects it is given and hands back the panels the gameplay controller
// shows and hides. The ride scene checks the result when it has been built.
#include <vector>

#include "engine/render/material.h"

namespace nw {
class SceneObject;
class World;
}  // namespace nw
class BannerConroller;
class GamePlayController;
class SoundController;
class UIControl;
class NitrousIndicator;
class btnRace;
class EndScoreDisplayer;
class BIKECamera;
class CameraModes;
class BikeCamera;

namespace nwc {

struct RideInterfaceRefs {
  // --- given by the ride scene ---
  GamePlayController* controller = nullptr;  // the HUD sends it "OnGameStart"
  SoundController* sound = nullptr;
  BannerConroller* banner = nullptr;             // the scene's banner controller
  nw::SceneObject* main_camera = nullptr;        // tagged "MainCamera": the chase camera's object
  std::vector<nw::SceneObject*> bike_templates;  // garage order; each holds its "FPS" camera
  std::vector<nw::SceneObject*> road_blocks;     // the leapfrogging blocks, first one at the start
  // Optional: materials of the rider's helmet and suit of their own (the ride
  // camera's bike readout dresses them); without them nothing is dressed.
  nw::MaterialRef helmet_material;
  nw::MaterialRef rider_material;

  // --- filled in by the interface ---
  nw::SceneObject* hud = nullptr;               // the object carrying UIControl
  nw::SceneObject* normal_ui = nullptr;         // under hud: everything the flat presentation shows
  nw::SceneObject* game_end_menu = nullptr;     // inactive until a ride ends (GamePlayController::gameEndMenu)
  nw::SceneObject* gameplay_buttons = nullptr;  // in-ride controls, hidden on an empty tank (gameplayBtn)
  nw::SceneObject* low_fuel_image = nullptr;    // the low-fuel warning, hidden at first (imglowFuel)
  UIControl* ui = nullptr;                      // on `hud`, with the gauge and the pedals
  NitrousIndicator* nitrous = nullptr;
  btnRace* pedals = nullptr;
  EndScoreDisplayer* result = nullptr;         // on game_end_menu
  nw::SceneObject* control_buttons = nullptr;  // steering strip and pedals (touch steering), under normal_controls
  nw::SceneObject* normal_controls =
      nullptr;  // the flat on-screen controls: the headset hides them, the HUD leaves them
  nw::SceneObject* interface_camera = nullptr;  // "UICamera": orthographic, sees the 3D brake and nitrous buttons
  BIKECamera* ride_camera = nullptr;            // these three on main_camera, when one is given
  CameraModes* camera_modes = nullptr;
  BikeCamera* bike_camera = nullptr;
};

void build_ride_interface(nw::World& w, RideInterfaceRefs& refs);

}  // namespace nwc
