// The ride, headless: frames per second at steady state, a 60-minute soak
// with the fuel held at 100 through the console, and allocations per frame.
//
//   build/release/nitroway_bench --benchmark_filter=Ride
//
// The bike rides on the autopilot. For the steady-state and soak figures the
// bike passes through traffic (its layer ignores the traffic layer), so one
// ride lasts the whole run and coins pile up as they do in a long ride.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/boot.h"
#include "app/console/console.h"
#include "engine/appsvc/resident_memory.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/visibility/visibility_module.h"
#include "game/ride/autopilot.h"
#include "game/ride/coin.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/ride/scenery/offscreen_destroyer.h"
#include "game/ride/traffic/traffic_vehicle.h"
#include "process_twin.h"
#include "scale_ratio.h"

namespace {

struct RideRig {
  nwa::Options opts;
  std::unique_ptr<nwa::Boot> boot;
  std::unique_ptr<nwa::Console> console;
  explicit RideRig(bool ghost) {
    opts.automation = true;
    opts.headless = true;
    opts.fresh = true;
    opts.data_dir = "/tmp/nitroway-bench";
    boot = std::make_unique<nwa::Boot>(opts);
    console = std::make_unique<nwa::Console>(boot->world());
    console->handle_line("load highWayGameplay");
    console->handle_line("step 2");
    console->handle_line("autopilot on");
    if (ghost) ghost_through_traffic();
  }
  void ghost_through_traffic() {
    // Everything carrying a trafficCar goes on its own layer, and that layer
    // stops touching the bike's: the soak measures a ride that never ends.
    auto* pw = nw::PhysicsWorld::current();
    if (!pw) return;
    pw->ignore_layers(kTrafficLayer, kRideLayer, true);
    pw->ignore_layers(kTrafficLayer, kTrafficLayer, false);
  }
  void tag_traffic() {
    for (nw::Component* c : trafficCar::static_class().instances()) {
      auto& o = c->object();
      if (o.layer == kTrafficLayer) continue;
      std::vector<nw::Transform*> stack{&o.transform()};
      while (!stack.empty()) {
        auto* t = stack.back();
        stack.pop_back();
        t->object().layer = kTrafficLayer;
        for (auto* ch : t->children()) stack.push_back(ch);
      }
    }
  }
  // Dynamite ends a ride as surely as traffic does: ghost it too (it spawns
  // 400 units ahead, so a look every second is soon enough). Every roadside
  // pickup carries a Destroyer: looking through those, not through every
  // object, keeps the rig's own cost flat as coins pile up.
  void tag_dynamite() {
    for (nw::Component* c : Destroyer::static_class().instances()) {
      auto& o = c->object();
      if (o.tag.find("Dynamite") != std::string::npos) o.layer = kTrafficLayer;
    }
  }
  void step(int frames, bool hold_fuel) {
    for (int i = 0; i < frames; ++i) {
      if (hold_fuel && (i % 60) == 0) {
        console->handle_line("set playerBIKEControl.bikeFuel 100");
        tag_dynamite();
      }
      tag_traffic();
      boot->world().step_frame(1.0 / 60);
    }
  }
  // Scenes loaded so far (the ride's restarts), from the time since load.
  uint64_t scene_loads() {
    const double t = boot->world().time().since_scene_load;
    if (t < last_since_load_) ++loads_;
    last_since_load_ = t;
    return loads_;
  }
  uint64_t loads_ = 0;
  double last_since_load_ = 0;
  static constexpr int kTrafficLayer = 9;
  static constexpr int kRideLayer = 2;  // the bike's colliders (content/ride_tuning.h)
};

void RideSteadyFrame(benchmark::State& state) {
  RideRig rig(/*ghost=*/true);
  rig.step(1200, true);  // 20 s of riding: every spawner has fired
  // Short runs: the fuel (drained 1 a second) lasts the measurement.
  playerBIKEControl::bikeFuel = 1e6f;
  for (auto _ : state) {
    rig.tag_traffic();
    rig.boot->world().step_frame(1.0 / 60);
  }
  state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RideSteadyFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Every frame after the first second of a ride, crashes, the end menu,
// spawns, pickups and the magnet included: rides end on their own (traffic
// is solid here) and the autopilot starts the next one. Only the frame that
// loads a scene and the first second after it are left out.
void RideAllocationsPerFrame(benchmark::State& state) {
  RideRig rig(/*ghost=*/false);
  if (auto* pilot = nwg::Autopilot::current()) pilot->set_restart_delay(1.0);
  nw::World& w = rig.boot->world();
  const bool trace = std::getenv("NW_ALLOC_TRACE") != nullptr;
  size_t allocs = 0, counted = 0, skipped = 0, magnet_frames = 0, worst = 0, steady_allocs = 0, steady_frames = 0;
  for (auto _ : state) {
    const double since_load = w.time().since_scene_load;
    const int scene = w.current_scene();
    const uint64_t loads = rig.scene_loads();
    const size_t objects = w.object_count();
    nwbench::start_counting();
    w.step_frame(1.0 / 60);
    const size_t n = nwbench::stop_counting();
    const bool steady = w.object_count() == objects;
    const bool skip = since_load < 1.0 || w.current_scene() != scene || rig.scene_loads() != loads;
    // With NW_ALLOC_TRACE, each frame's traced stacks are followed by a line
    // saying whether the frame counts, so the stacks can be told apart.
    if (trace) std::fprintf(stderr, "-- frame %s: %zu allocations\n", skip ? "skipped" : "counted", n);
    if (skip) {
      ++skipped;
      continue;
    }
    allocs += n;
    worst = std::max(worst, n);
    ++counted;
    if (steady) {
      steady_allocs += n;
      ++steady_frames;
    }
    if (coinControl::isONMagetPower) ++magnet_frames;
  }
  state.counters["allocs_per_frame"] = double(allocs) / double(counted ? counted : 1);
  state.counters["allocs"] = double(allocs);
  // Frames in which nothing was created or destroyed, as earlier versions counted.
  state.counters["allocs_per_steady_frame"] = double(steady_allocs) / double(steady_frames ? steady_frames : 1);
  state.counters["worst_frame"] = double(worst);
  state.counters["frames_counted"] = double(counted);
  state.counters["frames_skipped"] = double(skipped);
  state.counters["magnet_frames"] = double(magnet_frames);
  state.counters["rides_ended"] = double(nwg::Autopilot::current() ? nwg::Autopilot::current()->rides_finished() : -1);
}
BENCHMARK(RideAllocationsPerFrame)->Iterations(36000)->Unit(benchmark::kMillisecond);

double median_of_12(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return (v[5] + v[6]) / 2;
}

void RideSoak(benchmark::State& state) {
  const int minutes = int(state.range(0));
  for (auto _ : state) {
    RideRig rig(true);
    constexpr int kMinute = 3600;
    const long rss_start = nw::resident_kib();
    const size_t coins_start = nw::world().find_all_by_tag("coin").size();
    // A minute's cost is the median of its twelve 5-second samples, each in
    // CPU time (seconds a minute): one sample a busy host stretched does not
    // move it.
    const auto sample = [&] {
      const double t0 = nwbench::thread_cpu_us();
      rig.step(kMinute / 12, true);
      return (nwbench::thread_cpu_us() - t0) * 1e-6 * 12;
    };
    // A copy of the process keeps the ride at its start; when this one
    // reaches its last minute, the two take their samples in turn.
    nwbench::ProcessTwin at_start(sample);
    std::vector<double> first_here, firsts, lasts;
    for (int k = 0; k < 12; ++k) first_here.push_back(sample());
    rig.step(kMinute * (minutes - 2), true);
    for (int k = 0; k < 12; ++k) {
      // Which of the two goes first alternates, so neither always follows
      // the other's warm caches.
      if (k % 2 == 0) lasts.push_back(sample());
      firsts.push_back(at_start.ok() ? at_start.sample() : first_here[size_t(k)]);
      if (k % 2 == 1) lasts.push_back(sample());
    }
    if (*std::min_element(firsts.begin(), firsts.end()) < 0) {
      state.SkipWithError("the copy of the ride at its start stopped answering");
      break;
    }
    const double first = median_of_12(firsts), last = median_of_12(lasts);
    const size_t coins = nw::world().find_all_by_tag("coin").size();
    const long rss_end = nw::resident_kib();
    state.counters["first_minute_us_per_frame"] = first / kMinute * 1e6;
    state.counters["last_minute_us_per_frame"] = last / kMinute * 1e6;
    state.counters["last_over_first"] = last / first;
    // The first minute as measured here at the start of the run, seconds
    // before the last (what the ratio used before the two took turns).
    state.counters["first_minute_at_start_us_per_frame"] = median_of_12(first_here) / kMinute * 1e6;
    state.counters["interleaved"] = at_start.ok() ? 1 : 0;
    state.counters["coins_in_scene"] = double(coins);
    state.counters["rss_kib_per_coin"] =
        coins > coins_start ? double(rss_end - rss_start) / double(coins - coins_start) : 0.0;
    state.counters["distance_m"] = double(playerBIKEControl::thisPosition.z + 1104.015f) / 10.0;
    state.counters["objects"] = double(nw::world().object_count());
    state.counters["traffic"] = double(trafficCar::static_class().instances().size());
    if (auto* v = nw::VisibilityModule::current()) {
      state.counters["renderers_tracked"] = double(v->tracked_count());
      state.counters["renderers_in_view"] = double(v->in_view_count());
    }
    if (auto* p = nw::PhysicsWorld::current()) state.counters["colliders"] = double(p->collider_count());
    state.counters["rides_ended"] =
        double(nwg::Autopilot::current() ? nwg::Autopilot::current()->rides_finished() : -1);
  }
}
// The soak is 60 minutes; 10 is a quicker look.
BENCHMARK(RideSoak)->Arg(60)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
