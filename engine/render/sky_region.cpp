/*
 * Samples a 33 by 33 grid of view rays and returns the screen rectangle around those reaching the
 * floor elevation.
 */
#include "engine/render/sky_region.h"

#include <algorithm>
#include <cmath>

#include "engine/math/math.h"

namespace nw {

NdcRect sky_region(const glm::mat4& inv, float floor_degrees) {
  if (floor_degrees <= -90) return {};
  const float floor_sin = std::sin(std::min(floor_degrees, 90.0f) * kPi / 180);
  // Steps of a thirty-second of the view: the boundary bends far less than that.
  constexpr int kSteps = 32;
  constexpr float kStep = 2.0f / kSteps;
  auto unproject = [&](float x, float y, float z) {
    const glm::vec4 p = inv * glm::vec4(x, y, z, 1);
    return glm::vec3(p) / p.w;
  };
  // Starts inside out, so the first hit sets both corners and no hit leaves max below min.
  NdcRect r{{2, 2}, {-2, -2}};
  for (int j = 0; j <= kSteps; ++j)
    for (int i = 0; i <= kSteps; ++i) {
      const float x = -1 + kStep * float(i), y = -1 + kStep * float(j);
      const glm::vec3 d = unproject(x, y, 1) - unproject(x, y, -1);
      const float len = glm::length(d);
      // Scaling the sine by the length avoids normalising: at 30 degrees, a ray of length 10 needs
      // d.y of at least 5.
      if (!(len > 0) || d.y < floor_sin * len) continue;
      r.min = glm::min(r.min, glm::vec2(x, y));
      r.max = glm::max(r.max, glm::vec2(x, y));
    }
  if (r.max.x < r.min.x) return {{0, 0}, {0, 0}};
  r.min = glm::max(r.min - kStep, glm::vec2(-1));
  r.max = glm::min(r.max + kStep, glm::vec2(1));
  return r;
}

}  // namespace nw
