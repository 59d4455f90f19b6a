/*
 * Gathers keyboard, mouse, touch, motion and gamepad input from the browser and hands it over as
 * one snapshot per poll(). Event callbacks run between polls and write into the live backend
 * through g_backend, while gamepads have no callback here and are sampled inside poll() itself.
 * Pointer and touch positions go through to_screen(), which depends on the last set_surface()
 * call. poll() also consumes state: it clears the tapped flags and drops lifted fingers, so a
 * press shorter than a frame is still reported once, and a second poll would miss it.
 */
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input/dom_keys.h"
#include "engine/input/standard_gamepad.h"
#include "engine/input/web_input_backend.h"

namespace nw {
namespace {

// The callbacks are static and registered with null user data, so this pointer is how they reach
// the object. It holds one backend at a time, the last one constructed.
WebInputBackend* g_backend = nullptr;

// How far the shown screen is turned from the device's natural orientation.
// clang-format off
EM_JS(int, nw_screen_angle, (), {
  if (screen.orientation && typeof screen.orientation.angle == 'number') return screen.orientation.angle;
  return typeof window.orientation == 'number' ? window.orientation : 0;
});

// Returns exactly 0 or 1 because poll() adds the result to its device count.
EM_JS(int, nw_has_touchscreen, (), { return navigator.maxTouchPoints > 0 ? 1 : 0; });
// clang-format on

bool game_key_event(const EmscriptenKeyboardEvent* e, std::optional<Key>& key) {
  // Filled in even when the function returns false, so the caller can track the key's state while
  // leaving the event to the browser.
  key = key_from_dom_code(e->code);
  // Browser shortcuts stay the browser's: anything with Ctrl, Alt or the
  // command key, and the function keys (reload, full screen, tools).
  const bool shortcut = e->ctrlKey || e->altKey || e->metaKey || (key && *key >= Key::F1 && *key <= Key::F12);
  return key && !shortcut;
}

// Extra buttons, such as back and forward, give -1, so the result must be checked before it
// indexes mouse_.
int mouse_button(unsigned short dom) {
  switch (dom) {
    case 0: return kMouseLeft;
    case 1: return kMouseMiddle;
    case 2: return kMouseRight;
    default: return -1;
  }
}

}  // namespace

// Being nested gives these static callbacks access to the backend's private fields. A return of
// EM_TRUE suppresses the browser's default action for that event.
struct WebInputBackend::Events {
  static EM_BOOL key(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (!g_backend) return EM_FALSE;
    std::optional<Key> k;
    const bool ours = game_key_event(e, k);
    // State follows every recognised key, shortcuts included. If Ctrl goes down while a letter is
    // held, the letter's key-up counts as a shortcut but must still clear its bit.
    if (k) {
      const size_t i = size_t(*k);
      if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        g_backend->keys_.set(i);
        // Stays set after key-up until poll() reads it, so a key pressed and released between two
        // polls is not lost.
        g_backend->keys_tapped_.set(i);
      } else {
        g_backend->keys_.reset(i);
      }
    }
    return ours ? EM_TRUE : EM_FALSE;  // true: no page scrolling on the arrows and space
  }

  static EM_BOOL blur(int, const EmscriptenFocusEvent*, void*) {
    if (!g_backend) return EM_FALSE;
    // The key-up and mouse-up events may go elsewhere once the window loses focus, which would
    // leave keys stuck down. The tapped flags are kept, so a press made just before the blur still
    // reaches the next poll.
    g_backend->keys_.reset();
    g_backend->mouse_ = {};
    return EM_FALSE;
  }

  static EM_BOOL mouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!g_backend) return EM_FALSE;
    WebInputBackend& b = *g_backend;
    b.mouse_seen_ = true;
    b.mouse_pos_ = b.to_screen(e->clientX, e->clientY);
    const int button = mouse_button(e->button);
    // Move events carry a button number too, usually 0, so the event type must be tested as well
    // or a plain move would look like a left press.
    if (button >= 0 && type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      b.mouse_[size_t(button)] = true;
      b.mouse_tapped_[size_t(button)] = true;
    } else if (button >= 0 && type == EMSCRIPTEN_EVENT_MOUSEUP) {
      b.mouse_[size_t(button)] = false;
    }
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
  }

  static EM_BOOL touch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!g_backend) return EM_FALSE;
    WebInputBackend& b = *g_backend;
    // The list also holds fingers that did not cause this event; isChanged picks out those that
    // did, so a resting finger is not marked lifted when another one ends.
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const int id = int(t.identifier);
      auto it = std::find_if(b.fingers_.begin(), b.fingers_.end(), [id](const Finger& f) { return f.id == id; });
      const glm::vec2 pos = b.to_screen(double(t.clientX), double(t.clientY));
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        // A move for an unknown id adds the finger, just as a start does. Writing lifted as false
        // also revives an entry whose id is reused before poll() has removed it.
        if (it == b.fingers_.end()) b.fingers_.push_back({id, pos, false});
        else *it = {id, pos, false};
      } else if (it != b.fingers_.end()) {  // end or cancel
        it->pos = pos;
        // Only marked here and erased in poll(), so a touch that starts and ends between two polls
        // is still reported once.
        it->lifted = true;
      }
    }
    return EM_TRUE;  // no scrolling, zooming or imitation mouse events
  }

  static EM_BOOL motion(int, const EmscriptenDeviceMotionEvent* e, void*) {
    if (!g_backend) return EM_FALSE;
    WebInputBackend& b = *g_backend;
    const glm::vec3 a{float(e->accelerationIncludingGravityX), float(e->accelerationIncludingGravityY),
                      float(e->accelerationIncludingGravityZ)};
    // A browser without the reading sends nulls, which arrive as zeros (and
    // this emscripten leaves supportedFields unset): a real reading always
    // carries gravity.
    const float g = glm::length(a);
    // The threshold also drops readings taken in near free fall; motion_ then keeps its previous
    // value.
    if (!std::isfinite(g) || g < 1.0f) return EM_FALSE;
    // The angle is read for each event, so a screen rotation takes effect with the next reading.
    b.motion_ = b.motion_converter_.convert(a, nw_screen_angle());
    b.has_motion_ = true;
    return EM_FALSE;
  }
};

WebInputBackend::WebInputBackend(const char* canvas) : canvas_(canvas) {
  // Set before registering, since the callbacks ignore events while this is null.
  g_backend = this;
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, nullptr, EM_TRUE, &Events::key);
  emscripten_set_keyup_callback(win, nullptr, EM_TRUE, &Events::key);
  emscripten_set_blur_callback(win, nullptr, EM_TRUE, &Events::blur);
  // Pressed on the canvas; moved and released anywhere, so a drag that
  // leaves the canvas still ends.
  emscripten_set_mousedown_callback(canvas_.c_str(), nullptr, EM_TRUE, &Events::mouse);
  emscripten_set_mouseup_callback(win, nullptr, EM_TRUE, &Events::mouse);
  emscripten_set_mousemove_callback(win, nullptr, EM_TRUE, &Events::mouse);
  emscripten_set_touchstart_callback(canvas_.c_str(), nullptr, EM_TRUE, &Events::touch);
  emscripten_set_touchmove_callback(canvas_.c_str(), nullptr, EM_TRUE, &Events::touch);
  emscripten_set_touchend_callback(canvas_.c_str(), nullptr, EM_TRUE, &Events::touch);
  emscripten_set_touchcancel_callback(canvas_.c_str(), nullptr, EM_TRUE, &Events::touch);
  emscripten_set_devicemotion_callback(nullptr, EM_TRUE, &Events::motion);
}

// A null callback removes the handler. Each target must match the one used in the constructor, so
// a handler added there needs its counterpart here.
WebInputBackend::~WebInputBackend() {
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(canvas_.c_str(), nullptr, EM_TRUE, nullptr);
  emscripten_set_devicemotion_callback(nullptr, EM_TRUE, nullptr);
  if (g_backend == this) g_backend = nullptr;
}

void WebInputBackend::set_surface(int pixel_w, int pixel_h, double css_left, double css_top, double css_w,
                                  double css_h) {
  // Sizes are kept at 1 or more so to_screen() does not divide by zero, for instance while the
  // canvas is hidden and has no layout size.
  pixel_w_ = std::max(pixel_w, 1);
  pixel_h_ = std::max(pixel_h, 1);
  css_left_ = css_left;
  css_top_ = css_top;
  css_w_ = css_w > 0 ? css_w : 1;
  css_h_ = css_h > 0 ? css_h : 1;
}

// Maps page coordinates to canvas pixels with y pointing up. With the canvas at left 100, top 0,
// CSS size 800x600 and 1600x1200 pixels, client (500, 150) gives x = 400 * 2 = 800 and y = 1200 -
// 300 = 900. Points outside the canvas are not clamped, so a drag may yield negative values.
glm::vec2 WebInputBackend::to_screen(double client_x, double client_y) const {
  const double x = (client_x - css_left_) * pixel_w_ / css_w_;
  const double y = (client_y - css_top_) * pixel_h_ / css_h_;
  return {float(x), float(pixel_h_ - y)};
}

void WebInputBackend::poll(RawInput& out) {
  // Held and tapped are merged, so a quick tap reads as down for one poll and up in the next.
  out.keys = keys_ | keys_tapped_;
  keys_tapped_.reset();
  out.has_mouse = mouse_seen_;
  for (size_t i = 0; i < 3; ++i) out.mouse_buttons[i] = mouse_[i] || mouse_tapped_[i];
  mouse_tapped_ = {};
  out.mouse_position = mouse_pos_;
  out.screen_size = {float(pixel_w_), float(pixel_h_)};

  out.touches.resize(fingers_.size());
  // Lifted fingers are copied out one last time at their final position before the erase below;
  // afterwards their absence is the only sign of release.
  for (size_t i = 0; i < fingers_.size(); ++i) out.touches[i] = {fingers_[i].id, fingers_[i].pos};
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.lifted; }),
                 fingers_.end());

  out.has_accelerometer = has_motion_;
  // Until a reading arrives, report a constant unit vector along -z instead of zero.
  out.acceleration = has_motion_ ? motion_ : glm::vec3(0, 0, -1);

  // Gamepads: the browser only reports them after a button press on the pad.
  int last = -1;
  // The status calls below read the snapshot taken here, so sampling must come first. The count is
  // capped at 16 to fit both arrays.
  const bool sampled = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS;
  const int slots = sampled ? std::min(emscripten_get_num_gamepads(), 16) : 0;
  static EmscriptenGamepadEvent state[16];
  bool present[16] = {};
  for (int j = 0; j < slots; ++j) {
    present[j] = emscripten_get_gamepad_status(j, &state[j]) == EMSCRIPTEN_RESULT_SUCCESS && state[j].connected;
    if (present[j]) last = j;
  }
  // The index is the browser's slot number, so gaps are kept: with pads in slots 0 and 2, last is
  // 2 and there are three names, the middle one empty.
  out.joystick_names.resize(size_t(last + 1));
  // The conditions counted here must match those guarding the d++ writes below, or an entry is
  // left blank or written past the end. Pads are appended afterwards.
  size_t devices = 1 + size_t(mouse_seen_) + size_t(nw_has_touchscreen()) + size_t(has_motion_);
  out.devices.resize(devices);
  size_t d = 0;
  out.devices[d++] = {"Keyboard", DeviceKind::Keyboard, kKeyboardDeviceId};
  if (mouse_seen_) out.devices[d++] = {"Mouse", DeviceKind::Mouse, kMouseDeviceId};
  if (nw_has_touchscreen()) out.devices[d++] = {"Touchscreen", DeviceKind::Touchscreen, kTouchscreenDeviceId};
  if (has_motion_) out.devices[d++] = {"Accelerometer", DeviceKind::Accelerometer, kAccelerometerDeviceId};
  out.gamepads.clear();
  for (int j = 0; j <= last; ++j) {
    out.joystick_names[size_t(j)] = present[j] ? state[j].id : "";
    if (!present[j]) continue;
    const bool standard = std::string_view(state[j].mapping) == "standard";
    out.devices.push_back(
        {state[j].id, standard ? DeviceKind::Gamepad : DeviceKind::Joystick, kFirstJoystickDeviceId + j});
    // Without the standard mapping the button and axis order is unknown, so the device is listed
    // but gets no RawGamepad.
    if (!standard) continue;
    RawGamepad& pad = out.gamepads.emplace_back();
    pad.device_id = kFirstJoystickDeviceId + j;
    bool pressed[64];
    // Only the first numButtons entries are filled, and the count passed on has the same limit of
    // 64, so it covers no unset entry.
    for (int b = 0; b < state[j].numButtons && b < 64; ++b) pressed[b] = state[j].digitalButton[b];
    read_standard_gamepad(pressed, state[j].analogButton, std::min(state[j].numButtons, 64), state[j].axis,
                          std::min(state[j].numAxes, 64), pad);
  }
}

}  // namespace nw
