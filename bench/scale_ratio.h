#pragma once
// Reports how a cost grows from a small scene to a large one: both sizes in
// one run, best of five rounds each, in the thread's CPU time, so the ratio
// compares like with like on a noisy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "process_twin.h"

namespace nwbench {

// CPU time of the calling thread: what the step itself costs, which a busy
// host (a shared VM, other builds) barely moves, where wall time swings by
// half and more.
inline double thread_cpu_us() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) * 1e-3;
}

// Scene(n) builds a scene of n items; run(scene) is one measured step.
template <class Scene, class Run>
void report_scale_ratio(benchmark::State& state, int small_n, int large_n, int steps, Run run) {
  auto mean_us = [&](Scene& s) {
    const double t0 = thread_cpu_us();
    for (int i = 0; i < steps; ++i) run(s);
    return (thread_cpu_us() - t0) / steps;
  };
  auto best_of_five = [&](int n) {
    Scene s(n);
    double best = 1e30;
    for (int r = 0; r < 5; ++r) best = std::min(best, mean_us(s));
    return best;
  };
  double small = 0, large = 0;
  for (auto _ : state) {
    small = best_of_five(small_n);
    large = best_of_five(large_n);
  }
  state.counters["us_" + std::to_string(small_n)] = small;
  state.counters["us_" + std::to_string(large_n)] = large;
  state.counters["ratio"] = large / small;
}

// The same for scenes that cannot share a process (each a whole game): the
// small one is built first and a copy of the process (ProcessTwin) keeps it;
// this process then builds the large one, and the two take their five rounds
// in turn, so that both see the same load of a busy host. One after the
// other, a second apart, the two met different loads and the ratio swung
// from 1.3 to 2.1 between runs.
template <class Scene, class Run>
void report_scale_ratio_in_turn(benchmark::State& state, int small_n, int large_n, int steps, Run run) {
  auto mean_us = [&](Scene& s) {
    const double t0 = thread_cpu_us();
    for (int i = 0; i < steps; ++i) run(s);
    return (thread_cpu_us() - t0) / steps;
  };
  double small = 1e30, large = 1e30;
  bool in_turn = false;
  for (auto _ : state) {
    small = large = 1e30;
    auto small_scene = std::make_unique<Scene>(small_n);
    ProcessTwin twin([&] { return mean_us(*small_scene); });
    in_turn = twin.ok();
    if (!in_turn)
      for (int r = 0; r < 5; ++r) small = std::min(small, mean_us(*small_scene));
    small_scene.reset();  // the copy has its own
    Scene big(large_n);
    for (int r = 0; r < 5; ++r) {
      // Which goes first alternates: neither always follows the other.
      if (r % 2 == 0) large = std::min(large, mean_us(big));
      if (in_turn) {
        const double v = twin.sample();
        if (v < 0) {
          state.SkipWithError("the copy with the small scene stopped answering");
          return;
        }
        small = std::min(small, v);
      }
      if (r % 2 == 1) large = std::min(large, mean_us(big));
    }
  }
  state.counters["us_" + std::to_string(small_n)] = small;
  state.counters["us_" + std::to_string(large_n)] = large;
  state.counters["ratio"] = large / small;
  state.counters["in_turn"] = in_turn ? 1 : 0;
}

}  // namespace nwbench
