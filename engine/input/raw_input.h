#pragma once
// What a platform backend reports about its devices, once per frame. The
// input facade turns it into per-frame flags, axes and notifications; a
// backend only says what is held and where, right now.
#include <array>
#include <bitset>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/input/key.h"

namespace nw {

enum class DeviceKind : uint8_t { Keyboard, Mouse, Touchscreen, Gamepad, Joystick, Accelerometer };
const char* device_kind_name(DeviceKind k);

// One entry of the device list. The id tells two devices of the same name
// apart and stays the same while the device is attached.
struct InputDevice {
  std::string name;
  DeviceKind kind = DeviceKind::Keyboard;
  int id = 0;
  bool operator==(const InputDevice&) const = default;
};

// Device ids of the backends and the scripted twin.
constexpr int kKeyboardDeviceId = 1;
constexpr int kMouseDeviceId = 2;
constexpr int kTouchscreenDeviceId = 3;
constexpr int kAccelerometerDeviceId = 4;
constexpr int kFirstJoystickDeviceId = 16;  // + joystick slot
constexpr int kScriptedGamepadId = 1000;

// Gamepad buttons are numbered like GLFW's standard gamepad layout (by
// position, so "south" is A on one pad and Cross on another).
enum GamepadButton : int {
  kPadSouth = 0,
  kPadEast = 1,
  kPadWest = 2,
  kPadNorth = 3,
  kPadLeftBumper = 4,
  kPadRightBumper = 5,
  kPadBack = 6,
  kPadStart = 7,
  kPadGuide = 8,
  kPadLeftStick = 9,
  kPadRightStick = 10,
  kPadDpadUp = 11,
  kPadDpadRight = 12,
  kPadDpadDown = 13,
  kPadDpadLeft = 14,
};
constexpr int kGamepadButtonCount = 15;

// Stick axes -1..1 with y pointing down (as GLFW reports them); triggers
// -1 (released) .. 1 (fully pressed).
enum GamepadAxis : int {
  kPadLeftX = 0,
  kPadLeftY = 1,
  kPadRightX = 2,
  kPadRightY = 3,
  kPadLeftTrigger = 4,
  kPadRightTrigger = 5
};
constexpr int kGamepadAxisCount = 6;

struct RawGamepad {
  int device_id = 0;
  std::array<bool, kGamepadButtonCount> buttons{};
  std::array<float, kGamepadAxisCount> axes{};
};

struct RawTouch {
  int id = 0;
  glm::vec2 position{0, 0};  // screen pixels, origin bottom-left
};

enum MouseButton : int { kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2 };

struct RawInput {
  std::bitset<kKeyCount> keys;  // held
  bool has_mouse = false;
  std::array<bool, 3> mouse_buttons{};      // by MouseButton
  glm::vec2 mouse_position{0, 0};           // screen pixels, origin bottom-left
  glm::vec2 screen_size{0, 0};              // pixels; 0 when unknown
  std::vector<RawTouch> touches;            // current touch points, any order
  std::vector<RawGamepad> gamepads;         // connected gamepads
  std::vector<std::string> joystick_names;  // by slot; "" for an empty slot
  std::vector<InputDevice> devices;         // attached devices, in a stable order
  bool has_accelerometer = false;
  glm::vec3 acceleration{0, 0, -1};  // in g, phone held in landscape
};

// A platform's devices. The facade hands the same RawInput to every poll, so
// lists can be updated in place (assigning a string reuses its storage); a
// poll must leave every field describing the present moment.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  virtual void poll(RawInput& out) = 0;
};

}  // namespace nw
