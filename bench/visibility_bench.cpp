// Visibility cost per frame on a ride-like scene: static props and coins
// strewn along the road (a constant number per metre, so more renderers means
// a longer road, mostly far behind or ahead; made in random order, the worst
// case for memory locality), traffic moving every frame, a chase camera
// drifting along the road and an orthographic interface camera on its own
// layer.
//
//   BM_VisibilityFrame/N      one visibility phase (with the frame's moves);
//                             "allocs": heap allocations over 200 steady frames
//   BM_VisibilityScaleRatio   cost at 20,000 over cost at 2,000 ("ratio"), the
//                             two scenes in turn (bench/scale_ratio.h)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/scale_ratio.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/visibility/visibility_module.h"

namespace {

constexpr int kUiLayer = 5;
constexpr int kTraffic = 30;
constexpr float kPropsPerMetre = 2;

// Counts its notifications, like coins and traffic that react to leaving view.
class SeenCounter : public nw::Behaviour {
  NW_COMPONENT(SeenCounter, nw::Behaviour)
 public:
  int in = 0, out = 0;
  void on_became_visible() override { ++in; }
  void on_became_invisible() override { ++out; }
};

class RideScene {
 public:
  explicit RideScene(int props) : vis_(world_.add_module<nw::VisibilityModule>()) {
    nw::Screen::reset();
    // Through the scene table, as the game builds it.
    world_.add_scene({"ride", {}, [this, props](nw::World&) { build(props); }});
    world_.load_scene_now(0);
    for (int i = 0; i < 10; ++i) frame();  // settle: everything in view has been seen
  }

  void build(int props) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(-40, 40), uy(0, 6), us(0.5f, 3);
    const float road = float(props) / kPropsPerMetre;
    std::uniform_real_distribution<float> uz(0, road);
    auto box = nw::Mesh::box();
    auto mat = nw::Material::create("prop");
    for (int i = 0; i < props; ++i) {
      auto& o = world_.create("prop");
      o.transform().set_position({ux(rng), uy(rng), uz(rng)});
      o.transform().set_local_scale(glm::vec3(us(rng)));
      if (i % 10 == 0) o.add<SeenCounter>();
      auto& r = o.add<nw::Renderer>();
      r.set_mesh(box);
      r.set_shared_material(mat);
    }
    for (int i = 0; i < kTraffic; ++i) {
      auto& o = world_.create("car");
      o.add<SeenCounter>();
      auto& r = o.add<nw::Renderer>();
      r.set_mesh(box);
      r.set_shared_material(mat);
      traffic_.push_back(&o.transform());
    }
    auto& cam = world_.create("MainCamera");
    cam.tag = "MainCamera";
    auto& c = cam.add<nw::Camera>();
    c.far_clip = 500;
    c.culling_mask = ~(1u << kUiLayer);
    chase_ = &cam.transform();
    chase_->set_rotation(nw::euler(10, 0, 0));

    // Interface camera far below the road, with its own buttons.
    auto& ui = world_.create("UICamera");
    ui.transform().set_position({0, -1000, 0});
    auto& u = ui.add<nw::Camera>();
    u.orthographic = true;
    u.orthographic_size = 9.5f;
    u.culling_mask = 1u << kUiLayer;
    for (int i = 0; i < 20; ++i) {
      auto& b = world_.create("button");
      b.layer = kUiLayer;
      b.transform().set_position({float(i % 5) * 3 - 6, -1000 + float(i / 5) * 3 - 4, 10});
      b.add<nw::Renderer>().set_mesh(box);
    }
    centre_ = road * 0.5f;
  }

  // One frame: the chase camera drifts, traffic moves, visibility runs.
  void frame() {
    ++n_;
    const float t = float(n_) * (1.0f / 60);
    const float z = centre_ + 20 * std::sin(t * 0.5f);
    chase_->set_position({0, 3, z});
    for (int i = 0; i < kTraffic; ++i)
      traffic_[size_t(i)]->set_position(
          {float(i % 4) * 3 - 4.5f, 0.5f, z + 10 + float(i) * 12 + 8 * std::sin(t + float(i))});
    vis_.visibility_phase();
  }

  size_t in_view() const { return vis_.in_view_count(); }

 private:
  nw::World world_;
  nw::VisibilityModule& vis_;
  std::vector<nw::Transform*> traffic_;
  nw::Transform* chase_ = nullptr;
  float centre_ = 0;
  uint64_t n_ = 0;
};

size_t steady_allocations(RideScene& s) {
  nwbench::start_counting();
  for (int i = 0; i < 200; ++i) s.frame();
  return nwbench::stop_counting();
}

void BM_VisibilityFrame(benchmark::State& state) {
  RideScene scene(int(state.range(0)));
  for (auto _ : state) scene.frame();
  state.counters["in_view"] = double(scene.in_view());
  state.counters["allocs"] = double(steady_allocations(scene));
}
BENCHMARK(BM_VisibilityFrame)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_VisibilityScaleRatio(benchmark::State& state) {
  nwbench::report_scale_ratio_in_turn<RideScene>(state, 2000, 20000, 300, [](RideScene& s) { s.frame(); });
}
BENCHMARK(BM_VisibilityScaleRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
