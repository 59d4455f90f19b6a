#pragma once
// The menus' back key: Escape, or the gamepad's east button (1), which a pad
// player reaches for where a keyboard player reaches for Escape.
//
// BackKeyPress follows one press from its start: a release counts only when
// the key went down while the panel that asks was on screen, so one press
// goes back one panel (the panel shown by a release does not see that same
// release as a press of its own, and one that opens while the key is held
// waits for the next press).
#include "engine/input/input.h"
#include "engine/input/raw_input.h"

namespace nwg {

inline bool back_key_held() {
  const nw::Input& in = nw::Input::current();
  return in.key(nw::Key::Escape) || in.gamepad_button(nw::kPadEast);
}

inline bool back_key_pressed() {
  const nw::Input& in = nw::Input::current();
  return in.key_down(nw::Key::Escape) || in.gamepad_button_down(nw::kPadEast);
}

inline bool back_key_released() {
  const nw::Input& in = nw::Input::current();
  return in.key_up(nw::Key::Escape) || in.gamepad_button_up(nw::kPadEast);
}

class BackKeyPress {
 public:
  // Call once per frame while the panel is shown; true on the release of a
  // press that began while it was shown.
  bool released() {
    if (back_key_pressed()) armed_ = true;
    if (!back_key_released()) return false;
    const bool was = armed_;
    armed_ = false;
    return was;
  }
  // The panel was hidden: a press that began before does not count.
  void forget() { armed_ = false; }

 private:
  bool armed_ = false;
};

}  // namespace nwg
