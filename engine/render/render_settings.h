#pragma once
// Process-wide look of the world: the sky material, ambient light, fog and
// the one directional light. Scene changes leave it as it is; the scene that
// wants another sky sets it (and recomputes the ambient light from it).
#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace nw {

struct RenderSettings {
  MaterialRef sky;  // null: cameras that clear to the sky use their clear colour
  glm::vec4 ambient_color{0.35f, 0.38f, 0.42f, 1};
  bool fog = false;
  glm::vec4 fog_color{0.6f, 0.65f, 0.7f, 1};
  float fog_density = 0.01f;  // exponential squared fog
  // Degrees of elevation below which the scene's ground always covers the
  // view: the sky backdrop is drawn only where a view can look higher, and
  // cameras that clear to the sky clear below it to the fog colour (their
  // clear colour without fog). -90: the sky may show anywhere.
  float sky_floor = -90;
  // The direction the sunlight travels (unit length), its colour and strength.
  glm::vec3 light_direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f));
  glm::vec4 light_color{1.0f, 0.96f, 0.9f, 1};
  float light_intensity = 1;

  static RenderSettings& current();
  // Back to the defaults (tests, start-up).
  static void reset();

  // Ambient = the sky's colour times the mean colour of its textures (each
  // texture property with CPU pixels counts once); opaque. Without a sky the
  // ambient colour stays as it is.
  void recompute_ambient_from_sky();
};

}  // namespace nw
