#pragma once
// One road block of the endless highway: when the bike enters this block's
// trigger, the partner block jumps ahead by BlockDistance, so a few blocks
// leapfrog in front of the bike for the whole ride.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

class RoadGenerator : public nw::Behaviour {
  NW_COMPONENT(RoadGenerator, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline int32_t roadBlockCount = 1;  // running number used to rename moved blocks; never reset

  bool justOnce = false;                    // a move was just made; entries ignored until cleared
  nw::Ref<nw::SceneObject> otherRoadBlock;  // the partner block this one moves
  float BlockDistance = 0;                  // how far the partner moves along its own z

  static void reflect(nw::ClassBuilder<RoadGenerator>& b);

  void on_enable() override;
  void on_disable() override;
  void on_trigger_enter(nw::Collider& other) override;

  void SwitchRoadBlocks();
  void cancelDestroy(nw::Object* sender, const nw::EventArgs& args);
};
