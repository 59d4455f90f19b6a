/*
 * Maps each device kind to a fixed word; a value outside the enumeration drops past the switch and
 * gives an empty string.
 */
#include "engine/input/raw_input.h"

namespace nw {

const char* device_kind_name(DeviceKind k) {
  switch (k) {
    case DeviceKind::Keyboard: return "Keyboard";
    case DeviceKind::Mouse: return "Mouse";
    case DeviceKind::Touchscreen: return "Touchscreen";
    case DeviceKind::Gamepad: return "Gamepad";
    case DeviceKind::Joystick: return "Joystick";
    case DeviceKind::Accelerometer: return "Accelerometer";
  }
  return "";
}

}  // namespace nw
