// Engine core costs: per-frame dispatch, delayed calls, events, steady-frame
// heap allocations and tearing down big scenes. Figures per item are counters
// in nanoseconds, timed around the measured calls only.
//
//   BM_CoreDispatch/<kind>/N     one frame over N behaviours; ns_per_behaviour
//                                (kind 0: update() counts, 1: no per-frame hooks)
//   BM_CoreDelayFire/P/own       schedule a call due now and run the pass that
//                                fires it, with P far-future calls pending
//                                (own=1: the firing behaviour owns those too)
//   BM_CoreEventRaise/N          one raise to N subscribed behaviours; ns_per_handler
//   BM_CoreSteadyFrame           allocs_per_frame in a busy scene with no spawns
//   BM_CoreDestroy/<how>/N       destroying N objects; ns_per_object
//                                (how 0: world teardown, 1: scene unload,
//                                 2: destroy() each then one frame; 3 and 4:
//                                 a behaviour class not dispatched yet, torn
//                                 down before any frame / unloaded after one)
//   BM_CoreDestroyScaleRatio/how the cost at 20,000 over the cost at 2,000
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

double ns_since(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

// ---------------------------------------------------------------- dispatch

class CoreTicker : public nw::Behaviour {
  NW_COMPONENT(CoreTicker, nw::Behaviour)
 public:
  int ticks = 0;
  void update() override { ++ticks; }
};

// Overrides no per-frame hook: its class leaves the dispatch lists.
class CoreQuiet : public nw::Behaviour {
  NW_COMPONENT(CoreQuiet, nw::Behaviour)
 public:
  int ticks = 0;
};

template <class B>
B* fill(nw::World& w, int n) {
  B* first = nullptr;
  for (int i = 0; i < n; ++i) {
    B& b = w.create("b").add<B>();
    if (!first) first = &b;
  }
  return first;
}

void BM_CoreDispatch(benchmark::State& state) {
  const bool quiet = state.range(0) == 1;
  const int n = int(state.range(1));
  nw::World w;
  CoreTicker* ticker = quiet ? (fill<CoreQuiet>(w, n), nullptr) : fill<CoreTicker>(w, n);
  // Starts, list merges and dropping unused hooks all happen in the first frames.
  constexpr int kWarm = 10;
  for (int i = 0; i < kWarm; ++i) w.step_frame(kFrame);
  const auto t0 = Clock::now();
  for (auto _ : state) w.step_frame(kFrame);
  const double ns = ns_since(t0);
  if (ticker && ticker->ticks != kWarm + long(state.iterations())) state.SkipWithError("an update was missed");
  state.SetItemsProcessed(state.iterations() * n);
  state.SetLabel(quiet ? "no per-frame hooks" : "update increments");
  state.counters["ns_per_behaviour"] = ns / double(state.iterations()) / n;
}
BENCHMARK(BM_CoreDispatch)->ArgsProduct({{0, 1}, {20000}})->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- delayed calls

class CoreDelayed : public nw::Behaviour {
  NW_COMPONENT(CoreDelayed, nw::Behaviour)
 public:
  long fired = 0;
  static void reflect(nw::ClassBuilder<CoreDelayed>& b) {
    b.op("Fire", &CoreDelayed::Fire).op("Far", &CoreDelayed::Far);
  }
  void Fire() { ++fired; }
  void Far() {}
};

void BM_CoreDelayFire(benchmark::State& state) {
  const int pending = int(state.range(0));
  const bool own = state.range(1) == 1;
  nw::World w;
  auto& firer = w.create("firer").add<CoreDelayed>();
  for (int i = 0; i < pending; ++i) {
    CoreDelayed& owner = own ? firer : w.create("far").add<CoreDelayed>();
    owner.delay("Far", 1e6f + float(i));  // distinct due times spread the heap
  }
  nw::Scheduler& s = w.scheduler();
  const double now = w.time().game;
  for (int i = 0; i < 100; ++i) {  // warm the slab's free list
    firer.delay("Fire", 0);
    s.run_due(now);
  }
  const long before = firer.fired;
  const auto t0 = Clock::now();
  for (auto _ : state) {
    firer.delay("Fire", 0);
    s.run_due(now);
  }
  const double ns = ns_since(t0);
  if (firer.fired - before != long(state.iterations()) || s.size() != size_t(pending))
    state.SkipWithError("the delayed call did not fire once per pass");
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(own ? "firing behaviour owns the pending calls" : "pending calls on other behaviours");
  state.counters["ns_per_call"] = ns / double(state.iterations());
}
BENCHMARK(BM_CoreDelayFire)->Args({10000, 0})->Args({10000, 1});

// ---------------------------------------------------------------- events

class CoreListener : public nw::Behaviour {
  NW_COMPONENT(CoreListener, nw::Behaviour)
 public:
  long heard = 0;
  void Heard(nw::Object*, const nw::EventArgs&) { ++heard; }
};

void BM_CoreEventRaise(benchmark::State& state) {
  const int n = int(state.range(0));
  nw::Event ev;
  nw::World w;
  std::vector<CoreListener*> listeners;
  for (int i = 0; i < n; ++i) {
    auto& l = w.create("listener").add<CoreListener>();
    ev.subscribe(l, &CoreListener::Heard);
    listeners.push_back(&l);
  }
  ev.raise();
  const auto t0 = Clock::now();
  for (auto _ : state) ev.raise();
  const double ns = ns_since(t0);
  if (listeners.back()->heard != long(state.iterations()) + 1) state.SkipWithError("a handler missed a raise");
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_handler"] = ns / double(state.iterations()) / n;
  ev.clear();
}
BENCHMARK(BM_CoreEventRaise)->Arg(20000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- steady frame

nw::Event g_core_pulse;

// Every per-frame hook, a share of repeating calls and frame-waiting routines,
// and a handler for the event raised each frame.
class CoreBusy : public nw::Behaviour {
  NW_COMPONENT(CoreBusy, nw::Behaviour)
 public:
  int index = 0;
  long updates = 0, lates = 0, fixeds = 0, ticks = 0, frames = 0, pulses = 0;
  static void reflect(nw::ClassBuilder<CoreBusy>& b) { b.op("Tick", &CoreBusy::Tick); }
  void start() override {
    g_core_pulse.subscribe(*this, &CoreBusy::Pulse);
    if (index % 4 == 0) repeat("Tick", 0.05f, 0.1f + 0.01f * float(index % 7));
    if (index % 10 == 0) start_routine(Frames());
    if (index % 25 == 0) start_routine(Waits());
  }
  void update() override {
    ++updates;
    if (index == 0) g_core_pulse.raise(this);
  }
  void late_update() override { ++lates; }
  void fixed_update() override { ++fixeds; }
  void on_destroy() override { g_core_pulse.unsubscribe(*this, &CoreBusy::Pulse); }
  void Tick() { ++ticks; }
  void Pulse(nw::Object*, const nw::EventArgs&) { ++pulses; }

 private:
  nw::Routine Frames() {
    for (;;) {
      co_await nw::next_frame();
      ++frames;
    }
  }
  nw::Routine Waits() {
    for (;;) {
      co_await nw::seconds(0.25);
      co_await nw::end_of_frame();
    }
  }
};

void BM_CoreSteadyFrame(benchmark::State& state) {
  const int n = int(state.range(0));
  nw::World w;
  std::vector<CoreBusy*> busy;
  for (int i = 0; i < n; ++i) {
    auto& b = w.create("busy").add<CoreBusy>();
    b.index = i;
    busy.push_back(&b);
  }
  // Long enough for every repeating call and timed wait to have come round.
  for (int i = 0; i < 120; ++i) w.step_frame(kFrame);
  for (auto _ : state) w.step_frame(kFrame);

  constexpr int kFrames = 100;
  const long pulses = busy.back()->pulses, ticks = busy[0]->ticks, frames = busy[0]->frames;
  nwbench::start_counting();
  for (int i = 0; i < kFrames; ++i) w.step_frame(kFrame);
  const size_t allocs = nwbench::stop_counting();
  // The frame really did the work it is meant to.
  if (busy.back()->pulses - pulses != kFrames || busy[0]->frames - frames != kFrames || busy[0]->ticks == ticks)
    state.SkipWithError("the steady frame skipped some of its work");
  state.counters["allocs_per_frame"] = double(allocs) / kFrames;
  state.counters["routines"] = double(w.routines().count());
  state.counters["pending_calls"] = double(w.scheduler().size());
}
BENCHMARK(BM_CoreSteadyFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- destroying

// The behaviour on every object of the teardown scenes: dispatched each frame.
class CoreDoomed : public nw::Behaviour {
  NW_COMPONENT(CoreDoomed, nw::Behaviour)
 public:
  int ticks = 0;
  void update() override { ++ticks; }
};

enum class Teardown { World = 0, SceneUnload = 1, DestroyEach = 2, NewClassNoFrame = 3, NewClassFirstFrame = 4 };

// A class learns which per-frame hooks it lacks the first time each is
// dispatched; until then its new behaviours wait in the pending lists. The
// steady cases run after that lesson, the new-class cases before it (the
// first scene to use a class, or a game paused from the start, where no
// fixed step runs).
void set_class_seen(bool seen) {
  if (!seen) {
    CoreDoomed::static_class().unused_hooks = 0;
    return;
  }
  nw::World w;
  w.create("teacher").add<CoreDoomed>();
  for (int i = 0; i < 3; ++i) w.step_frame(kFrame);  // the second frame holds a fixed step
}

void build_objects(nw::World& w, int n) { fill<CoreDoomed>(w, n); }

// Builds a world of n objects, each with a dispatched behaviour, then times
// getting rid of them.
double destroy_ns(Teardown how, int n) {
  const bool new_class = how == Teardown::NewClassNoFrame || how == Teardown::NewClassFirstFrame;
  set_class_seen(!new_class);
  auto w = std::make_unique<nw::World>();
  w->add_scene({"full", {}, [n](nw::World& ww) { build_objects(ww, n); }});
  w->add_scene({"empty", {}, nullptr});
  if (how == Teardown::SceneUnload || how == Teardown::NewClassFirstFrame) w->load_scene_now(0);
  else build_objects(*w, n);
  if (how != Teardown::NewClassNoFrame) w->step_frame(kFrame);
  std::vector<nw::SceneObject*> all;
  if (how == Teardown::DestroyEach) w->each_object([&](nw::SceneObject& o) { all.push_back(&o); });

  const auto t0 = Clock::now();
  switch (how) {
    case Teardown::World:
    case Teardown::NewClassNoFrame: w.reset(); break;
    case Teardown::SceneUnload:
    case Teardown::NewClassFirstFrame: w->load_scene_now(1); break;
    case Teardown::DestroyEach:
      for (auto* o : all) w->destroy(*o);
      w->step_frame(kFrame);
      break;
  }
  const double ns = ns_since(t0);
  if (w && w->object_count() != 0) return -1;
  return ns;
}

const char* teardown_name(Teardown how) {
  switch (how) {
    case Teardown::World: return "world teardown";
    case Teardown::SceneUnload: return "scene unload";
    case Teardown::DestroyEach: return "destroy() each, one frame";
    case Teardown::NewClassNoFrame: return "new class: world teardown before any frame";
    case Teardown::NewClassFirstFrame: return "new class: scene unload after one 1/60 s frame";
  }
  return "";
}

void BM_CoreDestroy(benchmark::State& state) {
  const auto how = Teardown(state.range(0));
  const int n = int(state.range(1));
  double total = 0;
  for (auto _ : state) {
    const double ns = destroy_ns(how, n);
    if (ns < 0) {
      state.SkipWithError("objects survived");
      return;
    }
    state.SetIterationTime(ns * 1e-9);
    total += ns;
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetLabel(teardown_name(how));
  state.counters["ns_per_object"] = total / double(state.iterations()) / n;
}
BENCHMARK(BM_CoreDestroy)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {2000, 20000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Both sizes in one run, best of five each: "ratio" is the 20,000 cost over
// the 2,000 one, so 10 means linear.
void BM_CoreDestroyScaleRatio(benchmark::State& state) {
  const auto how = Teardown(state.range(0));
  double small = 1e30, large = 1e30;
  for (auto _ : state) {
    for (int r = 0; r < 5; ++r) {
      const double a = destroy_ns(how, 2000), b = destroy_ns(how, 20000);
      if (a < 0 || b < 0) {
        state.SkipWithError("objects survived");
        return;
      }
      small = std::min(small, a);
      large = std::min(large, b);
    }
  }
  state.SetLabel(teardown_name(how));
  state.counters["us_2000"] = small * 1e-3;
  state.counters["us_20000"] = large * 1e-3;
  state.counters["ratio"] = large / small;
}
BENCHMARK(BM_CoreDestroyScaleRatio)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
