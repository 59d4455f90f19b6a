/*
 * Keeps one process-wide settings object, made on first use, and derives its ambient light from
 * the sky.
 */
#include "engine/render/render_settings.h"

namespace nw {

RenderSettings& RenderSettings::current() {
  static RenderSettings s;
  return s;
}

void RenderSettings::reset() { current() = RenderSettings{}; }

void RenderSettings::recompute_ambient_from_sky() {
  if (!sky) return;
  glm::vec3 tex(0);
  int n = 0;
  for (const auto& p : sky->texture_properties())
    if (p.texture && p.texture->has_pixels()) {
      tex += glm::vec3(p.texture->average_color());
      ++n;
    }
  // Without readable textures the mean is white; averages of 0.2 and 0.6 give 0.4.
  const glm::vec3 mean = n ? tex / float(n) : glm::vec3(1);
  ambient_color = glm::vec4(glm::vec3(sky->color) * mean, 1);
}

}  // namespace nw
