#pragma once
// Roadside scenery: the tree templates the gameplay controller can spawn
// (sideTres; each removes itself once unseen), and the props every road
// block carries along when it leapfrogs: trees (sideStaticObjects), rocks
// that take a random heading once (rockRotate), and on two blocks a
// billboard with a show bike whose wheels spin (WheleRotation). Placement
// comes from a fixed sequence, so every ride's road looks the same and the
// game's random draws are left alone.
#include <vector>

#include "content/templates/template_kit.h"

namespace nwc {

std::vector<nw::SceneObject*> make_tree_templates(RideKit& kit);  // pine, round, birch

// Meshes every block's props share.
struct SceneryMeshes {
  std::vector<nw::MeshRef> trees, rocks;
  static SceneryMeshes make(nw::World& w);
};
void decorate_road_block(RideKit& kit, nw::SceneObject& block, int index, const SceneryMeshes& shared);

}  // namespace nwc
