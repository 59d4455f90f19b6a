#pragma once
// The named axes and the keyboard's ramp toward them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace nw {

enum class Axis : uint8_t { Horizontal, Vertical, Count };
constexpr size_t kAxisCount = size_t(Axis::Count);

// "Horizontal", "Vertical" in any letter case.
std::optional<Axis> axis_from_name(std::string_view name);
std::string_view axis_name(Axis a);

// Keys feel like a steering control rather than a switch: the value moves
// toward the pressed direction at `sensitivity` per second, sinks back to 0
// at `gravity` per second once released, and snaps to 0 first when the
// opposite direction is pressed.
struct AxisRamp {
  static constexpr float kSensitivity = 3;
  static constexpr float kGravity = 3;
  float value = 0;
  // direction: -1, 0 or 1 (both keys held cancel out to 0).
  void step(int direction, float real_dt);
};

// Stick dead zone: magnitudes below it read 0, the rest is stretched back to
// 0..1 so the stick still reaches full deflection smoothly.
constexpr float kStickDeadZone = 0.15f;
float apply_dead_zone(float v);

}  // namespace nw
