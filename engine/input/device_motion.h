#pragma once
// Turns a browser's motion reading into the acceleration the game reads.
//
// The browser reports `accelerationIncludingGravity` in m/s^2 in the
// device's own frame (x to the right and y up the screen as the device
// stands naturally, portrait for a phone; z out of the screen) as the push
// that holds the device up: lying flat face up it reads (0, 0, +9.81).
// The game wants g along gravity in the frame of the screen as it is shown:
// lying flat (0, 0, -1), upright in landscape (0, -1, 0), tipped to the
// right x > 0 (engine/input/input.h, engine/input/accel_emulator.h).
//
// Some browsers report the opposite sign. While playing, the screen stands
// upright (it turns with the device), so gravity points down the shown
// screen; a reading that clearly points up it reveals the opposite
// convention, and the converter follows that from then on.
#include <glm/vec3.hpp>

namespace nw {

class DeviceMotionConverter {
 public:
  static constexpr float kGravity = 9.80665f;
  // How far up the shown screen (in g) a reading must point to flip the sign.
  static constexpr float kFlipThreshold = 0.6f;

  // screen_angle: how far the shown screen is turned from the device's
  // natural orientation, counter-clockwise in degrees (screen.orientation.angle;
  // -90 means 270).
  glm::vec3 convert(glm::vec3 including_gravity, int screen_angle);
  bool inverted() const { return inverted_; }

 private:
  bool inverted_ = false;
};

}  // namespace nw
