// Physics cost per step on a ride-like scene: static coin triggers strewn
// along the road at a constant density (so more triggers means a longer road,
// mostly far from the action), and 100 bodies running up and down the middle
// of it through the coins: 60 driven by velocity, 40 frozen ones moved by
// their transform like traffic.
//
//   BM_PhysicsStep/N        one physics step; "allocs": heap allocations over
//                           200 steady steps; "enters": trigger enters per step
//   BM_PhysicsScaleRatio    step cost at 20,000 triggers over cost at 2,000
//   BM_PhysicsRaycast/N     one camera-like ray cast, 500 units long
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/scale_ratio.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr int kBodies = 100;
constexpr int kDriven = 60;
constexpr float kCoinsPerMetre = 2;
constexpr float kWindow = 100;  // bodies turn back this far from the road's middle

class EnterCounter : public nw::Behaviour {
  NW_COMPONENT(EnterCounter, nw::Behaviour)
 public:
  static inline long enters = 0;
  void on_trigger_enter(nw::Collider&) override { ++enters; }
};

class RideScene {
 public:
  explicit RideScene(int coins) : pw_(world_.add_module<nw::PhysicsWorld>()) {
    std::mt19937 rng(11);
    const float road = float(coins) / kCoinsPerMetre;
    std::uniform_real_distribution<float> ux(-40, 40), uy(0, 2), uz(0, road);
    for (int i = 0; i < coins; ++i) {
      auto& o = world_.create("coin");
      o.tag = "coin";
      o.transform().set_position({ux(rng), uy(rng), uz(rng)});
      o.add<nw::BoxCollider>().is_trigger = true;
    }
    centre_ = road * 0.5f;
    for (int i = 0; i < kBodies; ++i) {
      auto& o = world_.create(i < kDriven ? "bike" : "car");
      // One lane each, 0.8 apart: bodies meet coins, not each other.
      o.transform().set_position({-40 + 0.8f * float(i), 1, centre_ + float(i % 20) * 10 - kWindow});
      o.add<nw::BoxCollider>().set_size(glm::vec3(0.5f));
      auto& rb = o.add<nw::Rigidbody>();
      rb.use_gravity = false;
      if (i >= kDriven) rb.constraints = nw::FreezeAll;
      o.add<EnterCounter>();
      bodies_.push_back(&rb);
      speed_.push_back(20 + float(i % 5) * 10);
    }
    for (int i = 0; i < 50; ++i) step();  // settle
  }

  // What game code does in a fixed step, then the physics step itself.
  void step() {
    for (int i = 0; i < kBodies; ++i) {
      nw::Rigidbody& rb = *bodies_[size_t(i)];
      nw::Transform& t = rb.transform();
      float& v = speed_[size_t(i)];
      const float z = t.position().z;
      if ((z > centre_ + kWindow && v > 0) || (z < centre_ - kWindow && v < 0)) v = -v;
      if (i < kDriven) rb.set_velocity({0, 0, v});
      else t.set_position(t.position() + glm::vec3(0, 0, v * nw::Time::kFixedStep));
    }
    pw_.physics_step(nw::Time::kFixedStep);
  }

  nw::PhysicsWorld& physics() { return pw_; }
  float centre() const { return centre_; }

 private:
  nw::World world_;
  nw::PhysicsWorld& pw_;
  std::vector<nw::Rigidbody*> bodies_;
  std::vector<float> speed_;
  float centre_ = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
  RideScene scene(int(state.range(0)));
  const long e0 = EnterCounter::enters;
  long steps = 0;
  for (auto _ : state) {
    scene.step();
    ++steps;
  }
  state.counters["enters"] = double(EnterCounter::enters - e0) / double(std::max(1L, steps));
  nwbench::start_counting();
  for (int i = 0; i < 200; ++i) scene.step();
  state.counters["allocs"] = double(nwbench::stop_counting());
}
BENCHMARK(BM_PhysicsStep)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsScaleRatio(benchmark::State& state) {
  nwbench::report_scale_ratio<RideScene>(state, 2000, 20000, 500, [](RideScene& s) { s.step(); });
}
BENCHMARK(BM_PhysicsScaleRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// Rays from a chase camera near the road's middle, fanned over its view.
void BM_PhysicsRaycast(benchmark::State& state) {
  RideScene scene(int(state.range(0)));
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> ux(-0.6f, 0.6f), uy(-0.35f, 0.1f);
  std::vector<nw::Ray> rays;
  for (int i = 0; i < 64; ++i)
    rays.push_back({{0, 3, scene.centre() - 10}, glm::normalize(glm::vec3(ux(rng), uy(rng), 1))});
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    auto hit = scene.physics().raycast(rays[i++ & 63], 500);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = double(hits) / double(std::max<size_t>(1, i));
}
BENCHMARK(BM_PhysicsRaycast)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
