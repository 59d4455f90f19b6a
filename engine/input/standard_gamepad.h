#pragma once
// The browser's "standard" gamepad layout (the Gamepad API's button and axis
// order) onto the game's numbering (engine/input/raw_input.h).
#include "engine/input/raw_input.h"

namespace nw {

// Standard-layout button index of each GamepadButton.
inline constexpr int kStandardButton[kGamepadButtonCount] = {0, 1, 2, 3, 4, 5, 8, 9, 16, 10, 11, 12, 15, 13, 14};
// The triggers are buttons 6 and 7 there, with an analogue value 0..1.
inline constexpr int kStandardLeftTrigger = 6, kStandardRightTrigger = 7;

// Fills `pad` (but not its device id) from one reading: `pressed` and
// `values` per standard button, `axes` the two sticks (x, y, x, y; y down).
// Buttons or axes the pad lacks read as released and centred.
void read_standard_gamepad(const bool* pressed, const double* values, int buttons, const double* axes, int axis_count,
                           RawGamepad& pad);

}  // namespace nw
