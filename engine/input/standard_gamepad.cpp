/*
 * Rebuilds a pad's buttons, sticks and triggers from one browser reading, starting from a cleared
 * state so nothing of the previous reading remains.
 */
#include "engine/input/standard_gamepad.h"

namespace nw {

void read_standard_gamepad(const bool* pressed, const double* values, int buttons, const double* axes, int axis_count,
                           RawGamepad& pad) {
  pad.buttons.fill(false);
  pad.axes.fill(0);
  for (int i = 0; i < kGamepadButtonCount; ++i) {
    const int b = kStandardButton[i];
    // The bounds check must come first: a short pad has no entry there to read.
    pad.buttons[size_t(i)] = b < buttons && pressed[b];
  }
  for (int i = 0; i < 4 && i < axis_count; ++i) pad.axes[size_t(i)] = float(axes[i]);
  // Triggers: released -1 .. fully pressed 1, as GLFW reports them.
  auto trigger = [&](int b) {
    if (b >= buttons) return -1.0f;
    const double v = values ? values[b] : (pressed[b] ? 1.0 : 0.0);
    // Clamps to 0..1; a pressed trigger whose value is 0 counts as full. A value of 0.25 gives 2 *
    // 0.25 - 1 = -0.5.
    const float t = float(v > 0 ? (v < 1 ? v : 1) : (pressed[b] ? 1 : 0));
    return 2 * t - 1;
  };
  pad.axes[kPadLeftTrigger] = trigger(kStandardLeftTrigger);
  pad.axes[kPadRightTrigger] = trigger(kStandardRightTrigger);
}

}  // namespace nw
