/*
 * Matches axis names, ramps a held direction into a smooth -1..1 value and rescales stick readings
 * past the dead zone.
 */
#include "engine/input/axis.h"

#include <cmath>

namespace nw {
namespace {
float move_toward(float v, float target, float max_step) {
  if (std::fabs(target - v) <= max_step) return target;
  return v + (target > v ? max_step : -max_step);
}
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
}  // namespace

std::optional<Axis> axis_from_name(std::string_view name) {
  if (same_word(name, "horizontal")) return Axis::Horizontal;
  if (same_word(name, "vertical")) return Axis::Vertical;
  return std::nullopt;
}

std::string_view axis_name(Axis a) {
  switch (a) {
    case Axis::Horizontal: return "Horizontal";
    case Axis::Vertical: return "Vertical";
    default: return {};
  }
}

void AxisRamp::step(int direction, float real_dt) {
  // A zero, negative or NaN frame time leaves the value as it was.
  if (!(real_dt > 0)) return;
  if (direction == 0) {
    value = move_toward(value, 0, kGravity * real_dt);
    return;
  }
  float target = direction > 0 ? 1.0f : -1.0f;
  // Pressing left at 0.5 restarts from 0, so 0.1 s later the value is -0.3, not 0.2.
  if (value * target < 0) value = 0;
  value = move_toward(value, target, kSensitivity * real_dt);
}

float apply_dead_zone(float v) {
  float m = std::fabs(v);
  // Written as a negated test so that NaN reads 0 as well.
  if (!(m > kStickDeadZone)) return 0;
  // A stick at 0.575 gives (0.575 - 0.15) / 0.85 = 0.5.
  float s = (m - kStickDeadZone) / (1 - kStickDeadZone);
  if (s > 1) s = 1;
  return v < 0 ? -s : s;
}

}  // namespace nw
