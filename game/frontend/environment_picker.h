#pragma once
// Picks this ride's roadside environment and sky when the ride scene starts,
// avoiding a repeat of the last ride's draw.
#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/material.h"

class GenerateRM : public nw::Behaviour {
  NW_COMPONENT(GenerateRM, nw::Behaviour)
 public:
  // Process-wide value: one copy for the whole process, kept across scene loads.
  static inline int32_t lastRandom = 0;  // the previous ride's draw

  std::vector<nw::Ref<nw::SceneObject>> RMS;          // roadside environments, all hidden in the scene
  std::vector<nw::Ref<nw::SceneObject>> skyboxPlane;  // a sky backdrop per environment, hidden
  int32_t index = 0;                                  // this ride's draw
  // Draws map to environments through this table; weights are uneven on
  // purpose (the sixteenth entry is 2).
  std::vector<int32_t> randArray = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 2, 1, 2, 3, 4, 0, 1, 2, 3, 4};
  // One sky material per environment. Not reflected: the field system has
  // no material type.
  std::vector<nw::MaterialRef> skies;

  static void reflect(nw::ClassBuilder<GenerateRM>& b);

  void start() override;
};
