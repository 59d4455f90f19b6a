/*
 * Adds up frame time until the interval is reached, then scans the input devices and puts the
 * result in the log and, where one is set, the status text.
 */
#include "game/services/gamepad_status.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

void GamepadConnectivity::reflect(nw::ClassBuilder<GamepadConnectivity>& b) {
  b.field("gamepadStatusText", &GamepadConnectivity::gamepadStatusText)
      .field("checkInterval", &GamepadConnectivity::checkInterval)
      .field("timer", &GamepadConnectivity::timer);
  b.op("CheckGamepadConnection2", &GamepadConnectivity::CheckGamepadConnection2);
}

void GamepadConnectivity::update() {
  timer += nw::delta_time();  // game time: no checks while the game is paused
  if (timer >= checkInterval) {
    CheckGamepadConnection2();
    // Starting again from zero drops the overshoot: with frames of 0.4 s and an interval of 1 s,
    // checks come 1.2 s apart.
    timer = 0;
  }
}

void GamepadConnectivity::CheckGamepadConnection2() {
  const nw::Input& in = nw::Input::current();
  int named = 0;
  // Empty names are not counted. The count steers only the log line below; the status text follows
  // the device kinds.
  for (const std::string& n : in.joystick_names()) named += n.empty() ? 0 : 1;
  if (named == 0) nw::log_line("Gamepad disconnected");
  bool found = false;
  for (const nw::InputDevice& d : in.devices())
    if (d.kind == nw::DeviceKind::Gamepad) {
      found = true;
      break;
    }
  nw::log_line(found ? "Gamepad connected" : "Gamepad disconnected");
  if (auto* t = gamepadStatusText.get()) t->set_text(found ? kConnectedText : kNoGamepadText);
}
