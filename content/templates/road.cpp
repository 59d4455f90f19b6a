/*
 * Lays out the chain of road blocks and the sky that travels with a followed node. The meshes are
 * made once and shared by the blocks, which are created in order along z, dressed with parts and
 * props, and then linked in a ring through otherRoadBlock. RoadGenerator relies on that ring and
 * on BlockDistance to move blocks during the ride. The start and end helpers read a block's
 * position at the time of the call.
 */
#include "content/templates/road.h"

#include <string>

#include "content/meshes/environments.h"
#include "content/meshes/props.h"
#include "content/meshes/road.h"
#include "content/ride_tuning.h"
#include "content/templates/scenery.h"
#include "engine/physics/collider.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/ride/road_block.h"
#include "game/ride/scenery/sky_follow.h"
#include "game/ride/scenery/texture_scroll.h"
#include "game/ride/scenery/two_layer_scroll.h"

namespace nwc {

namespace {
constexpr float kCanalX = 75, kCanalWidth = 40;
}

std::vector<nw::SceneObject*> make_road_blocks(RideKit& kit, nw::SceneObject& parent) {
  nw::World& w = kit.world;
  const float L = tuning::kRoadBlockLength;
  const nw::MeshRef asphalt = meshes::road_surface_mesh(w, tuning::kRoadHalfWidth, L, 40);
  // Grass between the road and the environment's ground, which covers the
  // rest out to tuning::kGroundHalfWidth: no pixel is drawn twice there.
  const nw::MeshRef grass = meshes::verge_mesh(w, tuning::kRoadHalfWidth - 1, tuning::kStripInner + 1, L);
  const nw::MeshRef rails = meshes::guard_rails_mesh(w, L, tuning::kRailX);
  const nw::MeshRef lamps = meshes::street_lamps_mesh(w, L, tuning::kRailX + 2, 14, 4);
  const nw::MeshRef water = meshes::water_mesh(w, kCanalWidth, L);
  const SceneryMeshes scenery = SceneryMeshes::make(w);

  std::vector<nw::SceneObject*> blocks;
  for (int k = 0; k < tuning::kRoadBlockCount; ++k) {
    nw::SceneObject& b = w.create("Road Block " + std::to_string(k), &parent);
    b.layer = UIControl::kIgnoreRayLayer;
    // Centres are one block length apart, so block k ends where block k + 1 starts and the surface
    // has no gap.
    b.transform().set_position({0, 0, tuning::kFirstBlockCentreZ + float(k) * L});
    auto& slab = b.add<nw::BoxCollider>();
    slab.is_trigger = true;
    slab.set_size(tuning::kBlockTriggerSize);
    // Puts the slab's bottom 2 units below the block's origin whatever its height: a slab 10 high
    // is centred at 3 and spans -2 to 8.
    slab.set_center({0, tuning::kBlockTriggerSize.y * 0.5f - 2, 0});
    b.add<RoadGenerator>().BlockDistance = tuning::kBlockDistance;

    // The grass mesh starts one unit inside the asphalt's edge; the asphalt part is placed 0.02
    // higher than the grass part.
    add_part(w, b, "Asphalt", asphalt, kit.mats.road, {0, 0.02f, 0});
    add_part(w, b, "Ground", grass, kit.mats.grass);
    add_part(w, b, "Rails", rails, kit.mats.solid);
    add_part(w, b, "Lamps", lamps, kit.mats.solid);
    nw::SceneObject& canal = add_part(w, b, "Canal", water, kit.mats.water, {kCanalX, 0, 0});
    auto& ripples = canal.add<uvscro>();
    ripples.materialIndex = 0;
    ripples.uvAnimationRate = tuning::kWaterScroll;
    ripples.uvAnimationRate2 = tuning::kWaterScroll2;
    ripples.textureName = "_MainTex";
    ripples.textureName2 = "_DetailTex";
    decorate_road_block(kit, b, k, scenery);
    // Partners are linked in a second pass because block 0 needs the last block, which does not
    // exist yet here. Adding the count before the modulo keeps the index from going negative: with
    // six blocks, block 0 gets 5 and block 3 gets 2.
    blocks.push_back(&b);
  }
  // Each block moves the one behind it; block 0's partner is the last one.
  for (int k = 0; k < tuning::kRoadBlockCount; ++k)
    blocks[size_t(k)]->get<RoadGenerator>()->otherRoadBlock =
        blocks[size_t((k + tuning::kRoadBlockCount - 1) % tuning::kRoadBlockCount)];
  return blocks;
}

float road_block_start(const nw::SceneObject& block) {
  return block.transform().position().z - tuning::kRoadBlockLength * 0.5f;
}
float road_block_end(const nw::SceneObject& block) {
  return block.transform().position().z + tuning::kRoadBlockLength * 0.5f;
}

nw::SceneObject& make_sky(RideKit& kit, nw::Transform& follow) {
  nw::World& w = kit.world;
  nw::SceneObject& sky = w.create("Sky");
  // The height is the offset's y itself, not an amount added to the followed node's height.
  sky.transform().set_position({follow.position().x, tuning::kSkyOffset.y, follow.position().z});
  auto& f = sky.add<skyFollow>();
  f.targetTrans = follow;
  f.offset = tuning::kSkyOffset;
  add_part(w, sky, "Mountains", meshes::mountain_ring_mesh(w, tuning::kSkyRingRadius), kit.mats.unlit);
  // The clouds' ring is slightly smaller than the mountains', 94 against 100 for example, so seen
  // from the middle the clouds are in front.
  nw::SceneObject& clouds =
      add_part(w, sky, "Clouds", meshes::cloud_ring_mesh(w, tuning::kSkyRingRadius * 0.94f), kit.mats.clouds);
  auto& drift = clouds.add<scrollUv>();
  drift.uvAnimationRate = tuning::kCloudScroll;
  drift.textureName = "_MainTex";
  return sky;
}

}  // namespace nwc
