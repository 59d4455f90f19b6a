#include "content/templates/scenery.h"

#include <cstdint>
#include <string>

#include "content/meshes/bike_meshes.h"
#include "content/meshes/prop_meshes.h"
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
  uint32_t s;
  float next(float lo, float hi) {
    s = s * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(s >> 8) / float(1u << 24);
  }
};

const meshes::TreeKind kKinds[] = {meshes::TreeKind::Pine, meshes::TreeKind::Round, meshes::TreeKind::Birch};
const char* const kTreeNames[] = {"Pine", "Round Tree", "Birch"};
constexpr float kTreeHeights[] = {30, 24, 27};

// The show bike on a billboard: body and rider still, wheels spinning.
void show_bike(RideKit& kit, nw::SceneObject& billboard, int bike) {
  const tuning::BikeSpec& look = tuning::kBikes[size_t(bike % tuning::kBikeCount)];
  const meshes::BikeMeshes m = meshes::bike_meshes(look);
  nw::World& w = kit.world;
  nw::SceneObject& b = add_part(w, billboard, "Show Bike", nullptr, nullptr, {0, 18.1f, 0}, nw::euler(0, 90, 0));
  b.transform().set_local_scale(glm::vec3(2.2f));
  add_part(w, b, "Frame", m.body, kit.mats.solid);
  add_part(w, b, "Rider", m.rider, kit.mats.solid);
  const float hz = look.wheelbase * 0.5f;
  add_part(w, b, "Front Wheel", m.front_wheel, kit.mats.solid, {0, m.wheel_radius, hz}).add<WheleRotation>();
  add_part(w, b, "Rear Wheel", m.rear_wheel, kit.mats.solid, {0, m.wheel_radius, -hz}).add<WheleRotation>();
}

}  // namespace

std::vector<nw::SceneObject*> make_tree_templates(RideKit& kit) {
  std::vector<nw::SceneObject*> out;
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    nw::SceneObject& t = kit.world.create(kTreeNames[i], &kit.holder);
    add_renderer(t, meshes::tree(kKinds[i], kTreeHeights[i]), kit.mats.solid);
    t.add<Destroyer>();
    out.push_back(&t);
  }
  return out;
}

SceneryMeshes SceneryMeshes::make() {
  SceneryMeshes m;
  for (size_t i = 0; i < std::size(kKinds); ++i) m.trees.push_back(meshes::tree(kKinds[i], kTreeHeights[i]));
  for (uint32_t i = 0; i < 3; ++i) m.rocks.push_back(meshes::rock(2.5f + float(i), i));
  return m;
}

void decorate_road_block(RideKit& kit, nw::SceneObject& block, int index, const SceneryMeshes& shared) {
  nw::World& w = kit.world;
  Sequence seq{uint32_t(index) * 7919u + 17u};
  const float half = tuning::kRoadBlockLength * 0.5f;
  for (int i = 0; i < 10; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * seq.next(28, 62);
    const float z = seq.next(-half, half);
    const size_t kind = size_t(seq.next(0, 2.999f));
    nw::SceneObject& t = add_part(w, block, kTreeNames[kind], shared.trees[kind], kit.mats.solid, {x, 0, z},
                                  nw::euler(0, seq.next(0, 360), 0));
    t.transform().set_local_scale(glm::vec3(seq.next(0.8f, 1.25f)));
    t.add<sideStaticObjects>();
  }
  for (int i = 0; i < 4; ++i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    nw::SceneObject& r = add_part(w, block, "Rock", shared.rocks[size_t(i) % shared.rocks.size()], kit.mats.solid,
                                  {side * seq.next(21, 27), 0, seq.next(-half, half)});
    r.add<rockRotate>();
  }
  if (index == 1 || index == 4) {
    const float side = index == 1 ? 1.0f : -1.0f;
    nw::SceneObject& board = add_part(w, block, "Billboard", meshes::billboard(tuning::kBikes[size_t(index)].trim),
                                      kit.mats.solid, {side * 36, 0, 40}, nw::euler(0, -side * 20, 0));
    show_bike(kit, board, index);
  }
}

}  // namespace nwc
