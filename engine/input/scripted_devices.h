#pragma once
// The scripted twin of every device: tests and the automation console press
// keys, move the pointer, touch, hold axes, tilt the phone and plug in a
// gamepad through it. Changes made between frames take effect at the next
// sample. A press and release that both land between two samples still
// count: the control reads as pressed for one frame and released the next,
// which is exactly what tap() asks for.
#include <array>
#include <bitset>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/axis.h"
#include "engine/input/key.h"
#include "engine/input/raw_input.h"

namespace nw {

class ScriptedDevices {
 public:
  // --- keys ---
  void key_down(Key k);
  void key_up(Key k);
  void tap(Key k);  // down at the next sample, up at the one after

  // --- the primary pointer (screen pixels, origin bottom-left) ---
  void pointer_down(glm::vec2 at);
  void pointer_up(glm::vec2 at);
  void pointer_move(glm::vec2 at);

  // --- touches (ids as given; keep them apart from a real screen's) ---
  void touch_down(int id, glm::vec2 at);
  void touch_move(int id, glm::vec2 at);  // unknown ids are ignored
  void touch_up(int id);

  // --- axes: a held value beats every device until released ---
  bool hold_axis(std::string_view name, float value);  // false for an unknown axis
  bool release_axis(std::string_view name);
  void hold_axis(Axis a, float value);
  void release_axis(Axis a);

  // --- acceleration (in g), beats the emulator and the device ---
  void set_acceleration(glm::vec3 g);
  void release_acceleration();

  // --- one gamepad ---
  // Connecting again under another name reads as the old pad leaving and a
  // new one arriving.
  void gamepad_connect(std::string name);
  void gamepad_disconnect();
  // False when no scripted gamepad is connected or n is not a button.
  bool gamepad_button(int n, bool down);
  bool gamepad_connected() const { return pad_connected_; }

  // --- read by the facade at each sample ---
  struct PointerState {
    bool held = false;
    bool touched = false;  // pressed, released or moved since the last sample
    glm::vec2 position{0, 0};
  };
  const std::bitset<kKeyCount>& sampled_keys() const { return sampled_keys_; }
  const PointerState& sampled_pointer() const { return sampled_pointer_; }
  const std::vector<RawTouch>& sampled_touches() const { return sampled_touches_; }
  const std::optional<float>& axis_hold(Axis a) const { return axes_[size_t(a)]; }
  const std::optional<glm::vec3>& acceleration() const { return accel_; }
  const std::string& gamepad_name() const { return pad_name_; }
  uint32_t sampled_gamepad_buttons() const { return sampled_pad_buttons_; }

  // Takes the state the next frame should see and forgets presses that have
  // now been seen once. Called by the facade's sample().
  void advance();

 private:
  std::bitset<kKeyCount> keys_held_, keys_pulse_, sampled_keys_;
  bool pointer_held_ = false, pointer_pulse_ = false, pointer_touched_ = false;
  glm::vec2 pointer_pos_{0, 0};
  PointerState sampled_pointer_;
  struct Touch {
    int id;
    glm::vec2 position;
    bool held;
    bool pulse;
  };
  std::vector<Touch> touches_;
  std::vector<RawTouch> sampled_touches_;
  std::array<std::optional<float>, kAxisCount> axes_{};
  std::optional<glm::vec3> accel_;
  bool pad_connected_ = false;
  std::string pad_name_;
  uint32_t pad_held_ = 0, pad_pulse_ = 0, sampled_pad_buttons_ = 0;
};

}  // namespace nw
