// Per-frame tween cost: one advance over many running tweens of one kind
// (items = tweens, so the time per item is the cost of one tween update),
// and the heap allocations a steady advance makes (goal: none).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace {

// Receives the value tweens' updates, as a count-up label would.
class TweenBenchSink : public nw::Behaviour {
  NW_COMPONENT(TweenBenchSink, nw::Behaviour)
 public:
  float last = 0;
  static void reflect(nw::ClassBuilder<TweenBenchSink>& b) { b.op("changeDistanceText", &TweenBenchSink::Changed); }
  void Changed(float v) { last = v; }
};

void request(nw::TweenKind kind, nw::SceneObject& o, int i) {
  // Long enough that nothing ends while the benchmark runs.
  const float time = 1e6f;
  switch (kind) {
    case nw::TweenKind::Move:
      nw::tween::move_to(
          o, {{"position", glm::vec3(float(i), 2, 300)}, {"time", time}, {"easetype", nw::Ease::InOutBounce}});
      break;
    case nw::TweenKind::Rotate:
      nw::tween::rotate_to(o, {{"rotation", glm::vec3(0, 90, 45)}, {"time", time}, {"islocal", true}});
      break;
    case nw::TweenKind::Shake: nw::tween::shake_position(o, {{"amount", glm::vec3(1, 1, 1)}, {"time", time}}); break;
    case nw::TweenKind::Value:
      nw::tween::value_to(o, {{"from", 0.0f},
                              {"to", 1234.0f},
                              {"time", time},
                              {"easetype", nw::Ease::InOutCubic},
                              {"onupdate", "changeDistanceText"}});
      break;
    case nw::TweenKind::Fade: break;
  }
}

void BM_TweenAdvance(benchmark::State& state) {
  const auto kind = nw::TweenKind(state.range(0));
  const int n = int(state.range(1));
  nw::World w;
  auto& tweens = w.add_module<nw::TweenModule>();
  for (int i = 0; i < n; ++i) {
    auto& o = w.create(std::to_string(i));
    if (kind == nw::TweenKind::Value) o.add<TweenBenchSink>();
    request(kind, o, i);
  }
  tweens.advance(1.0f / 60, 1.0f / 60);  // warm
  for (auto _ : state) tweens.advance(1.0f / 60, 1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetLabel(nw::tween_kind_name(kind));

  nwbench::start_counting();
  for (int i = 0; i < 100; ++i) tweens.advance(1.0f / 60, 1.0f / 60);
  state.counters["allocs"] = double(nwbench::stop_counting());
  state.counters["running"] = double(tweens.size());
}
BENCHMARK(BM_TweenAdvance)
    ->ArgsProduct({{int(nw::TweenKind::Move), int(nw::TweenKind::Rotate), int(nw::TweenKind::Shake),
                    int(nw::TweenKind::Value)},
                   {1000}});

// Short value tweens ending and being replaced all the time (count-up
// chains): the whole frame loop, with requests from completion callbacks.
class TweenBenchChain : public nw::Behaviour {
  NW_COMPONENT(TweenBenchChain, nw::Behaviour)
 public:
  float last = 0;
  static void reflect(nw::ClassBuilder<TweenBenchChain>& b) {
    b.op("changeOverTakeText", &TweenBenchChain::Changed).op("totalOverTakes", &TweenBenchChain::Again);
  }
  void Changed(float v) { last = v; }
  void Again() {
    nw::tween::value_to(object(), {{"from", 0.0f},
                                   {"to", 7.0f},
                                   {"time", 0.1f},
                                   {"onupdate", "changeOverTakeText"},
                                   {"oncomplete", "totalOverTakes"}});
  }
};

void BM_TweenChainFrames(benchmark::State& state) {
  const int n = int(state.range(0));
  nw::World w;
  w.add_module<nw::TweenModule>();
  for (int i = 0; i < n; ++i) w.create(std::to_string(i)).add<TweenBenchChain>().Again();
  for (auto _ : state) w.step_frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenChainFrames)->Arg(100);

}  // namespace
