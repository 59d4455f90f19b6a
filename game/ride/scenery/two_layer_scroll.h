#pragma once
// Scrolls two textures of one of the renderer's materials (water-like layers),
// while the renderer is enabled.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/world.h"

class uvscro : public nw::Behaviour {
  NW_COMPONENT(uvscro, nw::Behaviour)
 public:
  int32_t materialIndex = 0;         // which of the renderer's materials scrolls
  glm::vec2 uvAnimationRate{1, 0};   // first texture, offset change per second
  glm::vec2 uvAnimationRate2{1, 0};  // second texture
  std::string textureName = "_MainTex";
  std::string textureName2 = "_MainTex";
  glm::vec2 uvOffset{0, 0};
  glm::vec2 uvOffset2{0, 0};
  glm::vec4 depthColor{0};  // not read by the game

  static void reflect(nw::ClassBuilder<uvscro>& b);

  void late_update() override;
};
