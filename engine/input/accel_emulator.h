#pragma once
// Desktop stand-in for the phone's accelerometer, so tilt steering and the
// headset's tilt pedals can be played with a keyboard or mouse.
//
//   J / L        tilt left / right       x ramps to -0.7 / +0.7
//   I / K        tilt forward / back     z ramps to +0.7 / -0.7
//                (headset: z > 0.4 is nitrous, z < -0.5 brakes)
//   right mouse  hold and move: the pointer's offset from the screen centre
//                sets the tilt directly (left/right edge = x -0.7/+0.7,
//                top/bottom edge = z +0.7/-0.7)
//   U            stop emulating (back to the resting reading)
//
// Key tilts ramp at 3 per second toward full and back, like the steering
// keys. The first tilt engages the emulator; from then on it reports a phone
// held upright in landscape, (x, -sqrt(1 - x^2 - z^2), z), which reads 0
// when centred. Without emulation the reading is the device's, or a phone
// flat on a table, (0, 0, -1). The headset's rig engages it at rest when it
// starts, since a headset holds the phone upright. The keys avoid every key the game reads
// (N, C, G, R, D, P, Q, W, A, S, arrows, Space, Escape).
#include <bitset>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/key.h"

namespace nw {

class AccelEmulator {
 public:
  static constexpr Key kTiltLeft = Key::J;
  static constexpr Key kTiltRight = Key::L;
  static constexpr Key kTiltForward = Key::I;
  static constexpr Key kTiltBack = Key::K;
  static constexpr Key kStop = Key::U;
  static constexpr float kMaxTilt = 0.7f;  // largest x or z component
  static constexpr float kRate = 3;        // tilt per second (0..1 of full)

  struct Controls {
    const std::bitset<kKeyCount>* held = nullptr;
    const std::bitset<kKeyCount>* pressed = nullptr;  // pressed this frame
    bool mouse_tilt = false;                          // the right mouse button is held
    glm::vec2 mouse_position{0, 0};
    glm::vec2 screen_size{0, 0};
  };
  void update(const Controls& c, float real_dt);

  void set_enabled(bool on);  // off: never engages (and disengages now)
  // Engages without a tilt (a phone held upright) when enabled; a tilt
  // already under way stays.
  void engage() { engaged_ = enabled_; }
  bool enabled() const { return enabled_; }
  bool active() const { return engaged_; }
  glm::vec3 acceleration() const;
  glm::vec2 tilt() const { return {tx_, tz_}; }  // -1..1 each

 private:
  bool enabled_ = true;
  bool engaged_ = false;
  float tx_ = 0, tz_ = 0;
};

}  // namespace nw
