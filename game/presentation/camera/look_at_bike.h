#pragma once
// Keeps this object facing the bike: every frame it turns toward each entry
// of Bike that is active in the scene, in order (the last active one wins).
#include <vector>

#include "engine/core/world.h"

class LootAtSript : public nw::Behaviour {
  NW_COMPONENT(LootAtSript, nw::Behaviour)
 public:
  std::vector<nw::Ref<nw::SceneObject>> Bike;

  static void reflect(nw::ClassBuilder<LootAtSript>& b) { b.field("Bike", &LootAtSript::Bike); }

  void update() override;
};
