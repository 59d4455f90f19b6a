#pragma once
// The one process-wide random generator. Our own algorithm (xoshiro128**)
// and our own integer and float mapping, so a seed gives the same sequence on
// every platform the game builds for.
#include <cstdint>

namespace nw {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint32_t next_u32();
  // m <= r < n; m when n <= m.
  int range(int m, int n);
  // a <= r <= b (either order).
  float range(float a, float b);
  // [0, 1]
  float value();

 private:
  uint32_t s_[4];
};

}  // namespace nw
