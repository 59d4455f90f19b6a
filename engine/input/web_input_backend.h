#pragma once
// Keyboard, mouse, touches, gamepads and the motion sensor of a web page,
// through emscripten's HTML5 events.
//
// - Touches on the canvas are tracked one by one (steer with one finger and
//   hold a pedal with another); the page neither scrolls nor zooms under
//   them, and the browser's imitation mouse clicks after a touch are off.
// - Keys are read by their place on the keyboard (engine/input/dom_keys.h);
//   keys the game reads do not also scroll the page. Losing the focus
//   releases every key.
// - A key, click or touch that starts and ends between two polls is still
//   reported held for one poll, as the desktop's sticky keys do.
// - Gamepads in the browser's standard layout count as gamepads; others are
//   listed as joysticks.
// - The motion sensor reports once the browser lets it (a phone browser asks
//   the player first; the page starts that prompt on the first tap), and the
//   reading turns with the screen (engine/input/device_motion.h).
// Main thread only; one instance at a time.
#include <array>
#include <bitset>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/input/device_motion.h"
#include "engine/input/raw_input.h"

namespace nw {

class WebInputBackend final : public InputBackend {
 public:
  // `canvas`: the CSS selector of the canvas ("#canvas").
  explicit WebInputBackend(const char* canvas);
  ~WebInputBackend() override;
  WebInputBackend(const WebInputBackend&) = delete;
  WebInputBackend& operator=(const WebInputBackend&) = delete;

  // The canvas's drawing size in pixels and its size and place on the page in
  // CSS pixels; events come in CSS pixels from the page's top-left.
  void set_surface(int pixel_w, int pixel_h, double css_left, double css_top, double css_w, double css_h);
  void poll(RawInput& out) override;

  // Internal: the event handlers' way in.
  struct Events;

 private:
  glm::vec2 to_screen(double client_x, double client_y) const;

  std::string canvas_;
  int pixel_w_ = 1, pixel_h_ = 1;
  double css_left_ = 0, css_top_ = 0, css_w_ = 1, css_h_ = 1;

  std::bitset<kKeyCount> keys_, keys_tapped_;
  std::array<bool, 3> mouse_{}, mouse_tapped_{};
  bool mouse_seen_ = false;
  glm::vec2 mouse_pos_{0, 0};
  struct Finger {
    int id;
    glm::vec2 pos;
    bool lifted;  // ended before a poll saw it: reported once more
  };
  std::vector<Finger> fingers_;
  bool has_motion_ = false;
  glm::vec3 motion_{0, 0, -1};
  DeviceMotionConverter motion_converter_;
};

}  // namespace nw
