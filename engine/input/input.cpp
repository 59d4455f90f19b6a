/*
 * Merges the backend's readings, scripted input and emulated tilt into the state the game queries.
 * Each sample() makes one frame: it polls, advances the script, then updates keys, pad buttons,
 * pointer and touches, axes, devices and finally acceleration. Edges and touch phases come from
 * comparing with the previous sample, so a second call in the same frame would lose them. The file
 * also tracks which Input is current, falling back to a resting one.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace nw {
namespace {

Input*& installed() {
  static Input* in = nullptr;
  return in;
}

// Every facade alive, so a stale pointer is never made current again.
std::vector<Input*>& live() {
  // The resting Input's constructor calls live(), so this vector is complete before that object is
  // and outlives it at exit, when its destructor needs the list.
  static std::vector<Input*> v;
  return v;
}

Input& resting_default() {
  static Input in;
  return in;
}

bool has(const std::bitset<kKeyCount>& keys, Key k) { return keys.test(size_t(k)); }

// The larger magnitude of two readings; ties keep the first.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

Input::Input() { live().push_back(this); }

Input::~Input() {
  auto& v = live();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  // Without this, current() would return a reference to a destroyed object.
  if (installed() == this) installed() = nullptr;
}

Input& Input::current() {
  Input* in = installed();
  return in ? *in : resting_default();
}

// Returns the previous one so that a caller can put it back later. The pointer is only compared
// with the live list, not dereferenced; one that isn't listed installs null, and current() falls
// back to the resting Input.
Input* Input::set_current(Input* in) {
  Input* prev = installed();
  auto& v = live();
  installed() = in && std::find(v.begin(), v.end(), in) != v.end() ? in : nullptr;
  return prev;
}

float Input::axis(std::string_view name) const {
  auto a = axis_from_name(name);
  return a ? axis(*a) : 0.0f;
}

// Capture silences everything, then a scripted value replaces all other sources. Otherwise the
// strongest of keys, pad and virtual axis wins rather than their sum: keys at 0.3 and a pad at
// -0.8 give -0.8.
float Input::axis(Axis a) const {
  if (a >= Axis::Count || captured_) return 0;
  size_t i = size_t(a);
  if (scripted_axis_[i]) return *scripted_axis_[i];
  float v = stronger(key_ramp_[i].value, pad_axis_[i]);
  if (virtual_axis_[i]) v = stronger(v, *virtual_axis_[i]);
  return std::clamp(v, -1.0f, 1.0f);
}

void Input::set_virtual_axis(std::string_view name, float v) {
  if (auto a = axis_from_name(name)) set_virtual_axis(*a, v);
}

void Input::clear_virtual_axis(std::string_view name) {
  if (auto a = axis_from_name(name)) clear_virtual_axis(*a);
}

void Input::set_virtual_axis(Axis a, float v) {
  if (a >= Axis::Count) return;
  // std::clamp would let NaN through, so it is turned into 0 first.
  virtual_axis_[size_t(a)] = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

void Input::clear_virtual_axis(Axis a) {
  if (a < Axis::Count) virtual_axis_[size_t(a)].reset();
}

int Input::subscribe_devices(DeviceListener listener) {
  int id = next_listener_id_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void Input::unsubscribe_devices(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                   listeners_.end());
}

void Input::sample(float real_dt) {
  if (!(real_dt > 0)) real_dt = 0;
  if (backend_) backend_->poll(raw_);
  // The script moves on before its keys, buttons, touches and pointer are read below, so they all
  // belong to the same frame.
  scripted_.advance();

  // The old state has to be saved before held_ is overwritten, or no key would ever count as newly
  // pressed.
  prev_held_ = held_;
  held_ = raw_.keys | scripted_.sampled_keys();

  prev_pad_held_ = pad_held_;
  pad_held_ = scripted_.sampled_gamepad_buttons();
  // All pads share one button mask with the script: a button counts as held while at least one of
  // them holds it.
  for (const RawGamepad& g : raw_.gamepads)
    for (int b = 0; b < kGamepadButtonCount; ++b)
      if (g.buttons[size_t(b)]) pad_held_ |= 1u << b;

  sample_pointer_and_touches();
  sample_axes(real_dt);
  sample_devices();

  // Held now but not in the last sample. c only points at this local, which is fine because
  // update() doesn't keep the pointer.
  std::bitset<kKeyCount> pressed = held_ & ~prev_held_;
  AccelEmulator::Controls c;
  c.held = &held_;
  c.pressed = &pressed;
  c.mouse_tilt = raw_.has_mouse && raw_.mouse_buttons[kMouseRight];
  c.mouse_position = raw_.mouse_position;
  c.screen_size = raw_.screen_size;
  emulator_.update(c, real_dt);
  // The script outranks the emulator, which outranks the device. The emulator has been updated by
  // now even if the script wins, so its ramp doesn't pause.
  if (const auto& s = scripted_.acceleration()) accel_ = *s;
  else if (emulator_.active()) accel_ = emulator_.acceleration();
  else if (raw_.has_accelerometer) accel_ = raw_.acceleration;
  else accel_ = {0, 0, -1};
}

void Input::sample_pointer_and_touches() {
  // Touch phases come from comparing this frame's points with the last.
  tracked_next_.clear();
  touches_.clear();
  // Backend touches are visited before scripted ones, so they win when both use the same id.
  auto visit = [this](const RawTouch& t) {
    for (const TrackedTouch& n : tracked_next_)
      if (n.id == t.id) return;  // one point per id
    TouchPoint::Phase phase = TouchPoint::Began;
    // Numbers touches in the order they began. A finger keeps its number until it lifts, even if
    // the backend lists the points in another order.
    uint64_t seq = 0;
    for (const TrackedTouch& o : tracked_)
      if (o.id == t.id) {
        phase = o.position == t.position ? TouchPoint::Stationary : TouchPoint::Moved;
        seq = o.seq;
        break;
      }
    if (phase == TouchPoint::Began) seq = ++touch_seq_;
    tracked_next_.push_back({t.id, t.position, seq});
    touches_.push_back({t.id, t.position, phase});
  };
  for (const RawTouch& t : raw_.touches) visit(t);
  for (const RawTouch& t : scripted_.sampled_touches()) visit(t);
  // A lifted touch is reported as Ended at its last known position, and just once, since it isn't
  // carried over into tracked_.
  for (const TrackedTouch& o : tracked_) {
    bool still = false;
    for (const TrackedTouch& n : tracked_next_) still = still || n.id == o.id;
    if (!still) touches_.push_back({o.id, o.position, TouchPoint::Ended});
  }
  tracked_.swap(tracked_next_);
  const TrackedTouch* primary = nullptr;
  // The oldest touch still down steers the pointer. When it lifts, the next oldest takes over.
  for (const TrackedTouch& t : tracked_)
    if (!primary || t.seq < primary->seq) primary = &t;

  const auto& sp = scripted_.sampled_pointer();
  bool mouse_left = raw_.has_mouse && raw_.mouse_buttons[kMouseLeft];
  // A click without movement counts as a change too, so it takes the pointer back from an earlier
  // touch.
  bool mouse_changed = raw_.has_mouse && (raw_.mouse_position != last_mouse_pos_ || mouse_left != last_mouse_left_);
  last_mouse_pos_ = raw_.mouse_position;
  last_mouse_left_ = mouse_left;

  // Whichever pointer was used last keeps the position until another one
  // moves; a lifted touch leaves it where the finger left.
  if (sp.held || sp.touched) pointer_source_ = Source::Script;
  else if (primary) pointer_source_ = Source::Touch;
  else if (mouse_changed) pointer_source_ = Source::Mouse;
  switch (pointer_source_) {
    case Source::Script: pointer_pos_ = sp.position; break;
    case Source::Touch:
      if (primary) pointer_pos_ = primary->position;
      break;
    case Source::Mouse: pointer_pos_ = raw_.mouse_position; break;
    case Source::None: break;
  }

  // Saved before the update, so that press and release can be told from the pair.
  prev_pointer_held_ = pointer_held_;
  pointer_held_ = mouse_left || sp.held || primary != nullptr;
}

void Input::sample_axes(float real_dt) {
  // Right and D together still count as 1, and opposite directions cancel to 0.
  int h = int(has(held_, Key::Right) || has(held_, Key::D)) - int(has(held_, Key::Left) || has(held_, Key::A));
  int v = int(has(held_, Key::Up) || has(held_, Key::W)) - int(has(held_, Key::Down) || has(held_, Key::S));
  key_ramp_[size_t(Axis::Horizontal)].step(h, real_dt);
  key_ramp_[size_t(Axis::Vertical)].step(v, real_dt);

  // Sticks report y downward; the game's Vertical is up-positive.
  float ph = float(int(bit(pad_held_, kPadDpadRight)) - int(bit(pad_held_, kPadDpadLeft)));
  // The D-pad gives a full -1 or 1. A stick can only replace it with a larger magnitude, and the
  // dead zone caps sticks at 1, so a held D-pad direction wins.
  float pv = float(int(bit(pad_held_, kPadDpadUp)) - int(bit(pad_held_, kPadDpadDown)));
  for (const RawGamepad& g : raw_.gamepads) {
    ph = stronger(ph, apply_dead_zone(g.axes[kPadLeftX]));
    pv = stronger(pv, -apply_dead_zone(g.axes[kPadLeftY]));
  }
  pad_axis_[size_t(Axis::Horizontal)] = ph;
  pad_axis_[size_t(Axis::Vertical)] = pv;

  // An empty hold clears the override, and axis() goes back to the other sources.
  for (size_t i = 0; i < kAxisCount; ++i) scripted_axis_[i] = scripted_.axis_hold(Axis(i));
}

void Input::sample_devices() {
  // Lists are rebuilt in place: assigning strings reuses their storage, so a
  // frame without a change allocates nothing.
  bool pad = scripted_.gamepad_connected();
  size_t n = raw_.joystick_names.size();
  // The scripted pad goes after the real ones, so their indices don't shift when it connects.
  joystick_names_.resize(n + (pad ? 1 : 0));
  for (size_t i = 0; i < n; ++i) joystick_names_[i] = raw_.joystick_names[i];
  if (pad) joystick_names_[n] = scripted_.gamepad_name();

  n = raw_.devices.size();
  devices_next_.resize(n + (pad ? 1 : 0));
  for (size_t i = 0; i < n; ++i) devices_next_[i] = raw_.devices[i];
  if (pad) {
    InputDevice& d = devices_next_[n];
    d.name = scripted_.gamepad_name();
    d.kind = DeviceKind::Gamepad;
    d.id = kScriptedGamepadId;
  }
  // The usual frame ends here, before the vectors below are built.
  if (devices_next_ == devices_) return;

  std::vector<InputDevice> gone, came;
  for (const InputDevice& d : devices_)
    if (std::find(devices_next_.begin(), devices_next_.end(), d) == devices_next_.end()) gone.push_back(d);
  for (const InputDevice& d : devices_next_)
    if (std::find(devices_.begin(), devices_.end(), d) == devices_.end()) came.push_back(d);
  // Swapped before the listeners run, so one that asks for the devices sees the new list. The old
  // list's storage is reused next frame.
  devices_.swap(devices_next_);
  if (listeners_.empty()) return;
  // Calls go through a copy, since a listener may subscribe or unsubscribe and so change
  // listeners_ during the loop. Such changes take effect from the next round. Removals are
  // reported before arrivals.
  std::vector<Listener> round = listeners_;
  for (const InputDevice& d : gone)
    for (const Listener& l : round) l.fn(d, false);
  for (const InputDevice& d : came)
    for (const Listener& l : round) l.fn(d, true);
}

}  // namespace nw
