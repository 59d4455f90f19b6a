/*
 * Turns held keys, or a right-button mouse drag, into a left/right and forward/back tilt, each
 * -1..1, and from that a gravity vector. update() advances the tilt by one frame: the stop key
 * comes first, then the mouse, then the key ramp. acceleration() only reads that state.
 */
#include "engine/input/accel_emulator.h"

#include <algorithm>
#include <cmath>

namespace nw {
namespace {
float move_toward(float v, float target, float max_step) {
  if (std::fabs(target - v) <= max_step) return target;
  return v + (target > v ? max_step : -max_step);
}
int direction(const std::bitset<kKeyCount>& held, Key neg, Key pos) {
  return int(held.test(size_t(pos))) - int(held.test(size_t(neg)));
}
}  // namespace

void AccelEmulator::set_enabled(bool on) {
  enabled_ = on;
  if (!on) engaged_ = false, tx_ = tz_ = 0;
}

void AccelEmulator::update(const Controls& c, float real_dt) {
  if (!enabled_ || !c.held) return;
  // The negated test also catches NaN, which would otherwise stick in the tilt.
  if (!(real_dt > 0)) real_dt = 0;
  if (c.pressed && c.pressed->test(size_t(kStop))) {
    engaged_ = false;
    tx_ = tz_ = 0;
    return;
  }
  if (c.mouse_tilt && c.screen_size.x > 0 && c.screen_size.y > 0) {
    glm::vec2 half = c.screen_size * 0.5f;
    tx_ = std::clamp((c.mouse_position.x - half.x) / half.x, -1.0f, 1.0f);
    tz_ = std::clamp((c.mouse_position.y - half.y) / half.y, -1.0f, 1.0f);
    engaged_ = true;
    return;
  }
  int dx = direction(*c.held, kTiltLeft, kTiltRight);
  int dz = direction(*c.held, kTiltBack, kTiltForward);
  // Tests the keys, not dx and dz, so J and L held together still engage at zero tilt.
  if (c.held->test(size_t(kTiltLeft)) || c.held->test(size_t(kTiltRight)) || c.held->test(size_t(kTiltForward)) ||
      c.held->test(size_t(kTiltBack)))
    engaged_ = true;
  if (!engaged_) return;
  tx_ = move_toward(tx_, float(dx), kRate * real_dt);
  tz_ = move_toward(tz_, float(dz), kRate * real_dt);
}

glm::vec3 AccelEmulator::acceleration() const {
  if (!engaged_) return {0, 0, -1};
  float x = tx_ * kMaxTilt, z = tz_ * kMaxTilt;
  // Both at full tilt leave 1 - 0.49 - 0.49 = 0.02, so y is about -0.14.
  return {x, -std::sqrt(std::max(0.0f, 1 - x * x - z * z)), z};
}

}  // namespace nw
