/*
 * Makes the tree templates and dresses each road block with trees, rocks and, on two blocks, a
 * billboard. Spawned trees carry a Destroyer, while a block's props do not, because the block is
 * reused and must keep them. Props are children of their block and so move with it. Their
 * placement comes from a Sequence seeded by the block index, which makes the order of the draws
 * part of the layout.
 */
#include "content/templates/scenery.h"

#include <cstdint>
#include <string>

#include "content/meshes/bikes.h"
#include "content/meshes/props.h"
#include "content/meshes/shapes.h"
#include "content/ride_tuning.h"
#include "engine/math/math.h"
#include "game/ride/scenery/offscreen_destroyer.h"
#include "game/ride/scenery/rock_heading.h"
#include "game/ride/scenery/static_prop_marker.h"
#include "game/ride/wheel_spin.h"

namespace nwc {
namespace {

// A fixed pseudo-random sequence per block.
struct Sequence {
  // The state wraps modulo 2^32, which is well defined for unsigned arithmetic. Its upper 24 bits
  // fit a float exactly and give a fraction below 1.
  uint32_t s;
  float next(float lo, float hi) {
    s = s * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(s >> 8) / float(1u << 24);
  }
};

// The three arrays are parallel and indexed by kind; a new kind needs an entry in each.
const meshes::TreeKind kKinds[] = {meshes::TreeKind::Pine, meshes::TreeKind::Broadleaf, meshes::TreeKind::Birch};
const char* const kTreeNames[] = {"Pine", "Round Tree", "Birch"};
constexpr float kTreeHeights[] = {30, 24, 27};

// The show bike on a billboard: body and rider still, wheels spinning.
void show_bike(RideKit& kit, nw::SceneObject& billboard, int bike) {
  nw::World& w = kit.world;
  // This node gets no mesh or material; it only holds the model's position, turn and scale.
  nw::SceneObject& b = add_part(w, billboard, "Show Bike", nullptr, nullptr, {0, 18.1f, 0}, nw::euler(0, 90, 0));
  b.transform().set_local_scale(glm::vec3(2.2f));
  const meshes::BikeModel m =
      meshes::build_bike_model(w, b, bike % tuning::kBikeCount, tuning::kUnitsPerMetre, kit.mats.solid);
  m.front_wheel->add<WheleRotation>();
  m.rear_wheel->add<WheleRotation>();
}

// The roadside models in the scene's units: trees `kTreeHeights` tall,
// rocks about 5 to 11 units across.
nw::MeshRef tree(nw::World& w, size_t kind) {
  return meshes::fitted_mesh(w, meshes::tree_mesh(w, kKinds[kind]), kTreeHeights[kind], {0.5f, 0, 0.5f}, glm::vec3(0));
}
// Variants 0, 1 and 2 are scaled by 1.2, 1.5 and 1.8 metres' worth of units.
nw::MeshRef rock(nw::World& w, int variant) {
  return meshes::scaled_mesh(w, meshes::rock_mesh(w, variant),
                             glm::vec3(tuning::kUnitsPerMetre * (1.2f + 0.3f * float(variant))));
}

}  // namespace

std::vector<nw::SceneObject*> make_tree_templates(RideKit& kit) {
  std::vector<nw::SceneObject*> out;
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    nw::SceneObject& t = kit.world.create(kTreeNames[i], &kit.holder);
    add_renderer(t, tree(kit.world, i), kit.mats.solid);
    t.add<Destroyer>();
    out.push_back(&t);
  }
  return out;
}

SceneryMeshes SceneryMeshes::make(nw::World& w) {
  SceneryMeshes m;
  for (size_t i = 0; i < std::size(kKinds); ++i) m.trees.push_back(tree(w, i));
  for (int i = 0; i < 3; ++i) m.rocks.push_back(rock(w, i));
  return m;
}

void decorate_road_block(RideKit& kit, nw::SceneObject& block, int index, const SceneryMeshes& shared) {
  nw::World& w = kit.world;
  // Block 0 starts from 17. Its first draw gives a fraction of about 0.243, so the first tree
  // stands at x = -(28 + 34 * 0.243), about -36.3. An extra draw anywhere below shifts everything
  // placed after it.
  Sequence seq{uint32_t(index) * 7919u + 17u};
  const float half = tuning::kRoadBlockLength * 0.5f;
  for (int i = 0; i < 10; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * seq.next(28, 62);
    const float z = seq.next(-half, half);
    // The upper bound stays under 3 so that truncation gives 0, 1 or 2, never an index past the
    // arrays.
    const size_t kind = size_t(seq.next(0, 2.999f));
    nw::SceneObject& t = add_part(w, block, kTreeNames[kind], shared.trees[kind], kit.mats.solid, {x, 0, z},
                                  nw::euler(0, seq.next(0, 360), 0));
    t.transform().set_local_scale(glm::vec3(seq.next(0.8f, 1.25f)));
    t.add<sideStaticObjects>();
  }
  for (int i = 0; i < 4; ++i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    // The fourth rock reuses the first mesh. The braced position is evaluated left to right, so x
    // is drawn before z.
    nw::SceneObject& r = add_part(w, block, "Rock", shared.rocks[size_t(i) % shared.rocks.size()], kit.mats.solid,
                                  {side * seq.next(21, 27), 0, seq.next(-half, half)});
    r.add<rockRotate>();
  }
  if (index == 1 || index == 4) {
    // Block 1 has its board at x = 36 turned by -20 degrees, block 4 at x = -36 turned by 20. The
    // same index picks the accent colour and the bike shown.
    const float side = index == 1 ? 1.0f : -1.0f;
    nw::SceneObject& board = add_part(w, block, "Billboard", meshes::billboard_mesh(w, meshes::bike_look(index).accent),
                                      kit.mats.solid, {side * 36, 0, 40}, nw::euler(0, -side * 20, 0));
    show_bike(kit, board, index);
  }
}

}  // namespace nwc
