#include "game/ride/road_block.h"

#include <string>

#include "engine/math/number_text.h"
#include "engine/physics/collider.h"
#include "game/ride/rider.h"

void RoadGenerator::reflect(nw::ClassBuilder<RoadGenerator>& b) {
  b.process_value("roadBlockCount", &RoadGenerator::roadBlockCount);
  b.field("justOnce", &RoadGenerator::justOnce)
      .field("otherRoadBlock", &RoadGenerator::otherRoadBlock)
      .field("BlockDistance", &RoadGenerator::BlockDistance);
  b.op("SwitchRoadBlocks", &RoadGenerator::SwitchRoadBlocks);
}

void RoadGenerator::on_enable() { playerBIKEControl::gameEnded.subscribe(*this, &RoadGenerator::cancelDestroy); }

void RoadGenerator::on_disable() { playerBIKEControl::gameEnded.unsubscribe(*this, &RoadGenerator::cancelDestroy); }

void RoadGenerator::on_trigger_enter(nw::Collider& other) {
  if (justOnce || other.object().tag.find("Player") == std::string::npos) return;
  nw::SceneObject* partner = otherRoadBlock.get();
  if (!partner) return;  // nothing to move: no rename, no count, no lock
  partner->name = "road" + nw::int_text(roadBlockCount);
  roadBlockCount += 1;
  partner->transform().translate({0, 0, BlockDistance}, nw::Space::Self);
  // The bike stays inside the trigger for a while and may re-enter it through
  // another of its colliders; one move per pass.
  justOnce = true;
  delay("SwitchRoadBlocks", 0.5f);
}

void RoadGenerator::SwitchRoadBlocks() { justOnce = false; }

void RoadGenerator::cancelDestroy(nw::Object*, const nw::EventArgs&) { cancel_delayed("SwitchRoadBlocks"); }
