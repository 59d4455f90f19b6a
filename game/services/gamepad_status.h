#pragma once
// Tells the player whether a gamepad is connected: once a second of game
// time it looks at the input devices and writes one of two status lines.
#include "engine/core/world.h"
#include "engine/ui/text.h"

class GamepadConnectivity : public nw::Behaviour {
  NW_COMPONENT(GamepadConnectivity, nw::Behaviour)
 public:
  static constexpr const char* kConnectedText = "Gamepad Connected";
  static constexpr const char* kNoGamepadText = "No Gamepad Connected!";

  nw::Ref<nw::TextBase> gamepadStatusText;
  float checkInterval = 1.0f;
  float timer = 0;

  static void reflect(nw::ClassBuilder<GamepadConnectivity>& b);

  void update() override;
  void CheckGamepadConnection2();
};
