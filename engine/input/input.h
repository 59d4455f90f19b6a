#pragma once
// The input facade: what the game reads about keys, the pointer, touches,
// the two named axes, gamepads, the device list and the acceleration. It is
// sampled once per frame (input phase), so "pressed / released this frame"
// hold for the whole frame; only the on-screen virtual axes are read live,
// because the control that feeds them runs during the frame.
//
// Sources and how they combine:
// - keys, gamepad buttons: held on any source (backend or scripted twin).
// - primary pointer: held while the left mouse button, the scripted pointer
//   or any touch is down. Its position follows the pointer used last: the
//   scripted one when it was pressed, moved or released since the last
//   sample (or is held), else the oldest current touch, else the mouse once
//   it moves; a lifted touch leaves it where the finger left.
// - axes: a scripted hold wins outright. Otherwise the largest magnitude of
//   the keyboard ramp (Horizontal: Left/Right or A/D; Vertical: Down/Up or
//   S/W), the gamepads (left stick past its dead zone, or the d-pad) and the
//   virtual axis. Ramps use real frame time.
// - acceleration: scripted, else the desktop emulator while engaged, else the
//   device's accelerometer, else a phone flat on a table (0, 0, -1).
// - devices and joystick names: the backend's, then the scripted gamepad.
//
// Capture: while an outside service's full-screen screen (an ad, a consent
// form) is up, it holds the input as the phone's own screen would. The game
// then reads keys, the pointer, touches, gamepad buttons and axes as at rest;
// only the interface module still reads the pointer (interface_pointer_*),
// so the controls of that screen, drawn above everything, can be pressed.
// Devices and the acceleration are not held back.
#include <bitset>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/accel_emulator.h"
#include "engine/input/axis.h"
#include "engine/input/key.h"
#include "engine/input/raw_input.h"
#include "engine/input/scripted_devices.h"

namespace nw {

struct TouchPoint {
  enum Phase : uint8_t { Began, Moved, Stationary, Ended };
  int id = 0;
  glm::vec2 position{0, 0};  // screen pixels, origin bottom-left
  Phase phase = Began;
};

class Input {
 public:
  using Touch = TouchPoint;
  using Device = InputDevice;
  using DeviceListener = std::function<void(const InputDevice&, bool added)>;

  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The facade the game reads. Never null: with none installed it is a
  // resting default (nothing held, phone flat).
  static Input& current();
  // Installs `in` as current (null, or a facade already destroyed: the
  // default); returns the previous one.
  static Input* set_current(Input* in);

  // --- keys ---
  bool key(Key k) const { return !captured_ && k < Key::Count && held_.test(size_t(k)); }
  bool key_down(Key k) const {
    return !captured_ && k < Key::Count && held_.test(size_t(k)) && !prev_held_.test(size_t(k));
  }
  bool key_up(Key k) const {
    return !captured_ && k < Key::Count && !held_.test(size_t(k)) && prev_held_.test(size_t(k));
  }

  // --- the primary pointer (touch or left mouse button) ---
  bool pointer_held() const { return !captured_ && pointer_held_; }
  bool pointer_pressed() const { return !captured_ && interface_pointer_pressed(); }
  bool pointer_released() const { return !captured_ && interface_pointer_released(); }
  glm::vec2 pointer_position() const { return pointer_pos_; }  // pixels, origin bottom-left

  // The pointer as the interface module reads it: never held back by a capture.
  bool interface_pointer_held() const { return pointer_held_; }
  bool interface_pointer_pressed() const { return pointer_held_ && !prev_pointer_held_; }
  bool interface_pointer_released() const { return !pointer_held_ && prev_pointer_held_; }
  // A key or pad button going down as the outside services' screens read
  // them: never held back by a capture, so their controls take the keys too.
  bool interface_key_down(Key k) const {
    return k < Key::Count && held_.test(size_t(k)) && !prev_held_.test(size_t(k));
  }
  bool interface_gamepad_button_down(int n) const { return bit(pad_held_, n) && !bit(prev_pad_held_, n); }

  // Every touch of this frame; a lifted touch is listed once more as Ended.
  const std::vector<TouchPoint>& touches() const { return captured_ ? no_touches_ : touches_; }

  // --- capture (see the top of this file) ---
  void set_captured(bool on) { captured_ = on; }
  bool captured() const { return captured_; }

  // --- axes, -1..1 (0 for an unknown name) ---
  float axis(std::string_view name) const;
  float axis(Axis a) const;
  // The on-screen steering control's feed; holds until cleared.
  void set_virtual_axis(std::string_view name, float v);
  void clear_virtual_axis(std::string_view name);
  void set_virtual_axis(Axis a, float v);
  void clear_virtual_axis(Axis a);

  // --- gamepads (GamepadButton numbering; any pad counts) ---
  bool gamepad_button(int n) const { return !captured_ && bit(pad_held_, n); }
  bool gamepad_button_down(int n) const { return !captured_ && bit(pad_held_, n) && !bit(prev_pad_held_, n); }
  bool gamepad_button_up(int n) const { return !captured_ && !bit(pad_held_, n) && bit(prev_pad_held_, n); }

  // Names by joystick slot, as the platform reports them (an empty slot may
  // read ""), then the scripted gamepad's.
  const std::vector<std::string>& joystick_names() const { return joystick_names_; }
  const std::vector<InputDevice>& devices() const { return devices_; }
  // Called from sample() for every device that left (first) or arrived.
  // Returns an id for unsubscribe_devices; a listener removed during a
  // notification round still hears the rest of that round.
  int subscribe_devices(DeviceListener listener);
  void unsubscribe_devices(int id);

  // --- acceleration in g, as a phone held in landscape reports it ---
  glm::vec3 acceleration() const { return accel_; }
  // The device has an accelerometer of its own (as of the last sample).
  bool has_accelerometer() const { return raw_.has_accelerometer; }

  ScriptedDevices& scripted() { return scripted_; }
  AccelEmulator& accel_emulator() { return emulator_; }
  void set_backend(InputBackend* b) { backend_ = b; }  // not owned; null: none
  InputBackend* backend() const { return backend_; }

  // Once per frame with the real (unscaled) frame time.
  void sample(float real_dt);

 private:
  static bool bit(uint32_t m, int n) { return n >= 0 && n < 32 && (m >> n) & 1u; }
  void sample_pointer_and_touches();
  void sample_axes(float real_dt);
  void sample_devices();

  InputBackend* backend_ = nullptr;
  RawInput raw_;
  ScriptedDevices scripted_;
  AccelEmulator emulator_;

  std::bitset<kKeyCount> held_, prev_held_;
  bool pointer_held_ = false, prev_pointer_held_ = false;
  enum class Source : uint8_t { None, Mouse, Touch, Script };
  Source pointer_source_ = Source::None;
  glm::vec2 pointer_pos_{0, 0};
  glm::vec2 last_mouse_pos_{0, 0};
  bool last_mouse_left_ = false;

  struct TrackedTouch {
    int id;
    glm::vec2 position;
    uint64_t seq;  // order of arrival: the oldest touch is the primary one
  };
  std::vector<TrackedTouch> tracked_, tracked_next_;
  std::vector<TouchPoint> touches_;
  const std::vector<TouchPoint> no_touches_;
  uint64_t touch_seq_ = 0;
  bool captured_ = false;

  AxisRamp key_ramp_[kAxisCount];
  float pad_axis_[kAxisCount] = {};
  std::optional<float> virtual_axis_[kAxisCount];
  std::optional<float> scripted_axis_[kAxisCount];

  uint32_t pad_held_ = 0, prev_pad_held_ = 0;

  std::vector<std::string> joystick_names_;
  std::vector<InputDevice> devices_, devices_next_;
  struct Listener {
    int id;
    DeviceListener fn;
  };
  std::vector<Listener> listeners_;
  int next_listener_id_ = 1;

  glm::vec3 accel_{0, 0, -1};
};

}  // namespace nw
