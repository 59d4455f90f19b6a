#pragma once
// Reports how a cost grows from a small scene to a large one: both sizes in
// one run, best of five rounds each, in the thread's CPU time, so the ratio
// compares like with like on a noisy machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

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

}  // namespace nwbench
