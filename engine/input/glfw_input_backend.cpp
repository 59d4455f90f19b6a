/*
 * Fills a RawInput from a GLFW window and the joystick slots. The constructor builds the key code
 * table and registers a joystick callback, which only marks the slots as outdated; the next poll()
 * queries them again before it builds the name, device and gamepad lists. The callback carries no
 * user pointer, so a file-wide pointer leads it to the instance that listens.
 */
#include "engine/input/glfw_input_backend.h"

#include <GLFW/glfw3.h>

#include "engine/input/standard_gamepad.h"

// The gamepad calls exist from GLFW 3.3 on; older headers take the raw joystick path, or the build
// would fail.
#define NW_GLFW_HAS_GAMEPADS (GLFW_VERSION_MAJOR > 3 || (GLFW_VERSION_MAJOR == 3 && GLFW_VERSION_MINOR >= 3))

namespace nw {
namespace {

// The instance on_joystick forwards to, or null when none is listening.
GlfwInputBackend* g_listener = nullptr;

// Relies on the order of Key: letters start at 0, digits follow directly, and F1 to F12 are
// consecutive. A key added without a case here becomes GLFW_KEY_UNKNOWN, which poll() skips.
int glfw_code(Key k) {
  size_t i = size_t(k);
  if (k <= Key::Z) return GLFW_KEY_A + int(i);
  if (k <= Key::Num9) return GLFW_KEY_0 + int(i - size_t(Key::Num0));
  if (k >= Key::F1 && k <= Key::F12) return GLFW_KEY_F1 + int(i - size_t(Key::F1));
  switch (k) {
    case Key::Escape: return GLFW_KEY_ESCAPE;
    case Key::Space: return GLFW_KEY_SPACE;
    case Key::Return: return GLFW_KEY_ENTER;
    case Key::Backspace: return GLFW_KEY_BACKSPACE;
    case Key::Tab: return GLFW_KEY_TAB;
    case Key::Up: return GLFW_KEY_UP;
    case Key::Down: return GLFW_KEY_DOWN;
    case Key::Left: return GLFW_KEY_LEFT;
    case Key::Right: return GLFW_KEY_RIGHT;
    case Key::Insert: return GLFW_KEY_INSERT;
    case Key::Delete: return GLFW_KEY_DELETE;
    case Key::Home: return GLFW_KEY_HOME;
    case Key::End: return GLFW_KEY_END;
    case Key::PageUp: return GLFW_KEY_PAGE_UP;
    case Key::PageDown: return GLFW_KEY_PAGE_DOWN;
    case Key::LeftShift: return GLFW_KEY_LEFT_SHIFT;
    case Key::RightShift: return GLFW_KEY_RIGHT_SHIFT;
    case Key::LeftControl: return GLFW_KEY_LEFT_CONTROL;
    case Key::RightControl: return GLFW_KEY_RIGHT_CONTROL;
    case Key::LeftAlt: return GLFW_KEY_LEFT_ALT;
    case Key::RightAlt: return GLFW_KEY_RIGHT_ALT;
    case Key::Minus: return GLFW_KEY_MINUS;
    case Key::Equal: return GLFW_KEY_EQUAL;
    case Key::LeftBracket: return GLFW_KEY_LEFT_BRACKET;
    case Key::RightBracket: return GLFW_KEY_RIGHT_BRACKET;
    case Key::Semicolon: return GLFW_KEY_SEMICOLON;
    case Key::Apostrophe: return GLFW_KEY_APOSTROPHE;
    case Key::Comma: return GLFW_KEY_COMMA;
    case Key::Period: return GLFW_KEY_PERIOD;
    case Key::Slash: return GLFW_KEY_SLASH;
    case Key::Backslash: return GLFW_KEY_BACKSLASH;
    case Key::Grave: return GLFW_KEY_GRAVE_ACCENT;
    default: return GLFW_KEY_UNKNOWN;
  }
}

}  // namespace

// A cursor at (100, 50) in an 800x600 window with a 1600x1200 framebuffer becomes (200, 1200 -
// 100) = (200, 1100). A window size of 0 uses a ratio of 1 instead of dividing by zero.
glm::vec2 cursor_to_screen(double cx, double cy, int window_w, int window_h, int fb_w, int fb_h) {
  double sx = window_w > 0 ? double(fb_w) / window_w : 1;
  double sy = window_h > 0 ? double(fb_h) / window_h : 1;
  return {float(cx * sx), float(fb_h - cy * sy)};
}

GlfwInputBackend::GlfwInputBackend(GLFWwindow* window) {
  for (size_t i = 0; i < kKeyCount; ++i) codes_[i] = glfw_code(Key(i));
  set_window(window);
  // Keep whatever callback the app had, but never chain to ourselves.
  GLFWjoystickfun prev = glfwSetJoystickCallback(&GlfwInputBackend::on_joystick);
  // If our own function was already registered, take over the callback that instance had saved.
  // Storing on_joystick itself would make it call itself without end.
  previous_callback_ =
      prev == &GlfwInputBackend::on_joystick ? (g_listener ? g_listener->previous_callback_ : nullptr) : prev;
  g_listener = this;
}

GlfwInputBackend::~GlfwInputBackend() {
  // An instance that has been replaced must leave the callback alone, since it now serves the
  // newer one.
  if (g_listener == this) {
    g_listener = nullptr;
    glfwSetJoystickCallback(previous_callback_);
  }
}

void GlfwInputBackend::set_window(GLFWwindow* window) {
  // Null is allowed: poll() then reports no keyboard or mouse but still reads the joysticks.
  window_ = window;
#ifndef __EMSCRIPTEN__
  // A key or click shorter than a frame still reads as held for one poll.
  if (window_) {
    glfwSetInputMode(window_, GLFW_STICKY_KEYS, GLFW_TRUE);
    glfwSetInputMode(window_, GLFW_STICKY_MOUSE_BUTTONS, GLFW_TRUE);
  }
#endif
}

// Only sets a flag, so the slots change at one point, inside poll(). The app's earlier callback
// still gets the event.
void GlfwInputBackend::on_joystick(int jid, int event) {
  if (g_listener) {
    g_listener->joysticks_dirty_ = true;
    if (g_listener->previous_callback_) g_listener->previous_callback_(jid, event);
  }
}

void GlfwInputBackend::refresh_joysticks() {
  // Starts out true, so the first poll() also finds pads that were connected before the callback
  // existed.
  joysticks_dirty_ = false;
  for (int j = 0; j < kSlots; ++j) {
    Slot& s = slots_[size_t(j)];
    s.present = glfwJoystickPresent(GLFW_JOYSTICK_1 + j) == GLFW_TRUE;
    const char* name = s.present ? glfwGetJoystickName(GLFW_JOYSTICK_1 + j) : nullptr;
    // The name is copied because GLFW owns the string and may free it when the joystick
    // disconnects. An empty slot gets an empty name.
    s.name = name ? name : "";
#if NW_GLFW_HAS_GAMEPADS
    s.gamepad = s.present && glfwJoystickIsGamepad(GLFW_JOYSTICK_1 + j) == GLFW_TRUE;
#else
    s.gamepad = s.present;  // browsers only expose gamepads
#endif
  }
}

void GlfwInputBackend::read_pad(int slot, RawGamepad& pad) {
  pad.device_id = kFirstJoystickDeviceId + slot;
  pad.buttons.fill(false);
  pad.axes.fill(0);
  // Triggers run from -1 (released) to 1, so a fill of 0 would read as half pressed.
  pad.axes[kPadLeftTrigger] = pad.axes[kPadRightTrigger] = -1;
#if NW_GLFW_HAS_GAMEPADS
  GLFWgamepadstate st;
  // On failure the pad keeps the neutral state set above.
  if (!glfwGetGamepadState(GLFW_JOYSTICK_1 + slot, &st)) return;
  for (int b = 0; b < kGamepadButtonCount && b <= GLFW_GAMEPAD_BUTTON_LAST; ++b)
    pad.buttons[size_t(b)] = st.buttons[b] == GLFW_PRESS;
  for (int a = 0; a < kGamepadAxisCount && a <= GLFW_GAMEPAD_AXIS_LAST; ++a) pad.axes[size_t(a)] = st.axes[a];
#else
  int nb = 0, na = 0;
  const unsigned char* b = glfwGetJoystickButtons(GLFW_JOYSTICK_1 + slot, &nb);
  const float* a = glfwGetJoystickAxes(GLFW_JOYSTICK_1 + slot, &na);
  // A button the device doesn't have, or a null array, reads as released.
  for (int i = 0; i < kGamepadButtonCount; ++i)
    pad.buttons[size_t(i)] = b && kStandardButton[i] < nb && b[kStandardButton[i]] == GLFW_PRESS;
  // Only the two sticks are copied from the axes; the triggers arrive as buttons here and so jump
  // between -1 and 1.
  for (int i = 0; i < 4 && i < na; ++i) pad.axes[size_t(i)] = a[i];
  if (b && kStandardLeftTrigger < nb && b[kStandardLeftTrigger]) pad.axes[kPadLeftTrigger] = 1;
  if (b && kStandardRightTrigger < nb && b[kStandardRightTrigger]) pad.axes[kPadRightTrigger] = 1;
#endif
}

// Rewrites the caller's RawInput in place so its vectors and strings can reuse their storage.
// Without a window, the mouse position and screen size keep their earlier values.
void GlfwInputBackend::poll(RawInput& out) {
  out.keys.reset();
  out.has_mouse = window_ != nullptr;
  out.mouse_buttons = {};
  out.touches.clear();
  out.has_accelerometer = false;
  if (window_) {
    for (size_t i = 0; i < kKeyCount; ++i)
      if (codes_[i] != GLFW_KEY_UNKNOWN && glfwGetKey(window_, codes_[i]) == GLFW_PRESS) out.keys.set(i);
    out.mouse_buttons[kMouseLeft] = glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    out.mouse_buttons[kMouseRight] = glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_RIGHT) == GLFW_PRESS;
    out.mouse_buttons[kMouseMiddle] = glfwGetMouseButton(window_, GLFW_MOUSE_BUTTON_MIDDLE) == GLFW_PRESS;
    int ww = 0, wh = 0, fw = 0, fh = 0;
    // Both sizes are read on each poll, so a resize or a move to a screen of another density takes
    // effect at once.
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    double cx = 0, cy = 0;
    glfwGetCursorPos(window_, &cx, &cy);
    out.mouse_position = cursor_to_screen(cx, cy, ww, wh, fw, fh);
    out.screen_size = {float(fw), float(fh)};
  }

  if (joysticks_dirty_) refresh_joysticks();
  // last is the highest occupied slot, or -1 when there are none; pads counts the joysticks that
  // are readable as gamepads.
  int last = -1, pads = 0;
  for (int j = 0; j < kSlots; ++j)
    if (slots_[size_t(j)].present) {
      last = j;
      pads += slots_[size_t(j)].gamepad;
    }
  // Names are indexed by slot, gaps included: joysticks in slots 0 and 2 give three names with the
  // middle one empty. The device list below skips such gaps.
  out.joystick_names.resize(size_t(last + 1));
  for (int j = 0; j <= last; ++j) out.joystick_names[size_t(j)] = slots_[size_t(j)].name;

  // Must match what is written below, two entries for the window plus one per present joystick,
  // because d indexes the list unchecked.
  size_t n = (window_ ? 2 : 0);
  for (int j = 0; j <= last; ++j) n += slots_[size_t(j)].present;
  out.devices.resize(n);
  size_t d = 0;
  if (window_) {
    out.devices[d].name = "Keyboard";
    out.devices[d].kind = DeviceKind::Keyboard;
    out.devices[d++].id = kKeyboardDeviceId;
    out.devices[d].name = "Mouse";
    out.devices[d].kind = DeviceKind::Mouse;
    out.devices[d++].id = kMouseDeviceId;
  }
  out.gamepads.resize(size_t(pads));
  size_t p = 0;
  for (int j = 0; j <= last; ++j) {
    const Slot& s = slots_[size_t(j)];
    if (!s.present) continue;
    out.devices[d].name = s.name;
    out.devices[d].kind = s.gamepad ? DeviceKind::Gamepad : DeviceKind::Joystick;
    // The id comes from the slot, not the list position, so it stays the same when another
    // joystick leaves.
    out.devices[d++].id = kFirstJoystickDeviceId + j;
    if (s.gamepad) read_pad(j, out.gamepads[p++]);
  }
}

}  // namespace nw
