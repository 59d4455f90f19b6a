#pragma once
// The endless road and the sky. tuning::kRoadBlockCount blocks of
// tuning::kRoadBlockLength stand end to end from behind the start line;
// block k names block k - 1 (the one behind it) as its partner, with
// BlockDistance = count x length, so whenever the bike crosses a block's
// trigger (a thin slab across the road at the block's centre) the block
// behind jumps to the front of the chain. The road ahead of the bike is
// then never shorter than (count - 1.5) blocks and the road behind it never
// shorter than half a block.
//
// The sky is the scene's backdrop material plus a ring of mountains and
// clouds that follows a node (the chase camera) with skyFollow; the clouds
// drift with scrollUv. Each block's canal scrolls two ripple layers with uvscro.
#include <vector>

#include "content/templates/template_kit.h"

namespace nwc {

// Block k at index k of the result, all under `parent`.
std::vector<nw::SceneObject*> make_road_blocks(RideKit& kit, nw::SceneObject& parent);
// The road's covered z range of a block (its centre plus or minus half a length).
float road_block_start(const nw::SceneObject& block);
float road_block_end(const nw::SceneObject& block);

nw::SceneObject& make_sky(RideKit& kit, nw::Transform& follow);

}  // namespace nwc
