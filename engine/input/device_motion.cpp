#include "engine/input/device_motion.h"

namespace nw {

glm::vec3 DeviceMotionConverter::convert(glm::vec3 a, int screen_angle) {
  // Into the shown screen's frame: turned counter-clockwise by the angle,
  // the screen's x runs along the device's -y, its y along the device's x.
  const int quarter = ((screen_angle % 360 + 360) % 360 + 45) / 90 % 4;
  glm::vec3 s = a;
  switch (quarter) {
    case 1: s = {-a.y, a.x, a.z}; break;
    case 2: s = {-a.x, -a.y, a.z}; break;
    case 3: s = {a.y, -a.x, a.z}; break;
    default: break;
  }
  glm::vec3 g = -s / kGravity;  // the push against gravity -> gravity itself
  if (inverted_) g = -g;
  // Gravity should point down the shown screen (y < 0); clearly up means the
  // browser uses the other sign.
  if (g.y > kFlipThreshold) {
    inverted_ = !inverted_;
    g = -g;
  }
  return g;
}

}  // namespace nw
