#pragma once
// Scrolls one texture of this object's own material copy at a constant rate.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/render/material.h"

class scrollUv : public nw::Behaviour {
  NW_COMPONENT(scrollUv, nw::Behaviour)
 public:
  glm::vec2 uvAnimationRate{1, 0};       // offset change per second
  std::string textureName = "_MainTex";  // the texture property that scrolls
  nw::MaterialRef mat;                   // the renderer's own material, cached at start
  glm::vec2 uvOffset{0, 0};              // grows without bound; the texture wraps

  // The material is not reflected: the field system has no material type.
  static void reflect(nw::ClassBuilder<scrollUv>& b);

  void start() override;
  void late_update() override;
};
