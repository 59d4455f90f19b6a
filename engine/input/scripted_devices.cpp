/*
 * Collects scripted changes between frames and turns them into one snapshot per frame. Presses set
 * both a held flag and a pulse, releases clear only the held flag, and advance() samples the two
 * combined before dropping the pulses. The sampled_ getters therefore change only in advance(),
 * while axis holds, acceleration and the gamepad's name are read directly as last set.
 */
#include "engine/input/scripted_devices.h"

#include <algorithm>
#include <cmath>

namespace nw {

void ScriptedDevices::key_down(Key k) {
  if (k >= Key::Count) return;
  keys_held_.set(size_t(k));
  keys_pulse_.set(size_t(k));
}

void ScriptedDevices::key_up(Key k) {
  if (k >= Key::Count) return;
  keys_held_.reset(size_t(k));
}

void ScriptedDevices::tap(Key k) {
  key_down(k);
  // The pulse outlives this release: the next advance() samples the key as held, the one after as
  // up.
  key_up(k);
}

void ScriptedDevices::pointer_down(glm::vec2 at) {
  pointer_held_ = pointer_pulse_ = pointer_touched_ = true;
  pointer_pos_ = at;
}

void ScriptedDevices::pointer_up(glm::vec2 at) {
  pointer_held_ = false;
  pointer_touched_ = true;
  pointer_pos_ = at;
}

void ScriptedDevices::pointer_move(glm::vec2 at) {
  pointer_touched_ = true;
  pointer_pos_ = at;
}

void ScriptedDevices::touch_down(int id, glm::vec2 at) {
  // An id still in the list is pressed again in place, so one id never has two entries.
  for (auto& t : touches_)
    if (t.id == id) {
      t.position = at;
      t.held = t.pulse = true;
      return;
    }
  touches_.push_back({id, at, true, true});
}

void ScriptedDevices::touch_move(int id, glm::vec2 at) {
  for (auto& t : touches_)
    if (t.id == id) t.position = at;
}

void ScriptedDevices::touch_up(int id) {
  // The entry stays until advance(), which still has to report a touch that began and ended since
  // the last sample.
  for (auto& t : touches_)
    if (t.id == id) t.held = false;
}

bool ScriptedDevices::hold_axis(std::string_view name, float value) {
  auto a = axis_from_name(name);
  if (!a) return false;
  hold_axis(*a, value);
  return true;
}

bool ScriptedDevices::release_axis(std::string_view name) {
  auto a = axis_from_name(name);
  if (!a) return false;
  release_axis(*a);
  return true;
}

void ScriptedDevices::hold_axis(Axis a, float value) {
  if (a >= Axis::Count) return;
  // NaN would pass through the clamp, as its comparisons are all false.
  if (std::isnan(value)) value = 0;
  axes_[size_t(a)] = std::clamp(value, -1.0f, 1.0f);
}

void ScriptedDevices::release_axis(Axis a) {
  if (a < Axis::Count) axes_[size_t(a)].reset();
}

void ScriptedDevices::set_acceleration(glm::vec3 g) { accel_ = g; }
void ScriptedDevices::release_acceleration() { accel_.reset(); }

void ScriptedDevices::gamepad_connect(std::string name) {
  pad_connected_ = true;
  pad_name_ = std::move(name);
}

void ScriptedDevices::gamepad_disconnect() {
  pad_connected_ = false;
  pad_name_.clear();
  // Pending pulses go too, so a button pressed just before unplugging is never sampled, and the
  // next pad starts with nothing held.
  pad_held_ = pad_pulse_ = 0;
}

bool ScriptedDevices::gamepad_button(int n, bool down) {
  if (!pad_connected_ || n < 0 || n >= kGamepadButtonCount) return false;
  uint32_t bit = 1u << n;
  if (down) {
    pad_held_ |= bit;
    pad_pulse_ |= bit;
  } else {
    pad_held_ &= ~bit;
  }
  return true;
}

void ScriptedDevices::advance() {
  sampled_keys_ = keys_held_ | keys_pulse_;
  keys_pulse_.reset();

  sampled_pointer_.held = pointer_held_ || pointer_pulse_;
  sampled_pointer_.touched = pointer_touched_;
  sampled_pointer_.position = pointer_pos_;
  pointer_pulse_ = pointer_touched_ = false;

  sampled_touches_.clear();
  for (auto& t : touches_)
    if (t.held || t.pulse) sampled_touches_.push_back({t.id, t.position});
  for (auto& t : touches_) t.pulse = false;
  // Runs after the sampling above, so a lifted touch with a pulse is listed once before it is
  // removed.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return !t.held; }),
                 touches_.end());

  sampled_pad_buttons_ = pad_connected_ ? (pad_held_ | pad_pulse_) : 0;
  pad_pulse_ = 0;
}

}  // namespace nw
