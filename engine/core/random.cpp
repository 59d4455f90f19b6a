/*
 * Spreads a 64-bit seed over four 32-bit words and steps them to draw numbers. reseed() fills the
 * words and next_u32() mixes a result from them and advances them; both range() overloads and
 * value() draw through it, so the order of calls shapes the results.
 */
#include "engine/core/random.h"

namespace nw {
namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
inline uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = splitmix(x), b = splitmix(x);
  s_[0] = uint32_t(a);
  s_[1] = uint32_t(a >> 32);
  s_[2] = uint32_t(b);
  s_[3] = uint32_t(b >> 32);
  // An all-zero state would stay zero for ever, since a step is only xors, shifts and rotations.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::next_u32() {
  const uint32_t result = rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int Random::range(int m, int n) {
  if (n <= m) return m;
  const uint64_t span = uint64_t(int64_t(n) - int64_t(m));
  // Lemire's multiply-and-reject: unbiased and the same everywhere.
  uint64_t prod = uint64_t(next_u32()) * span;
  uint32_t low = uint32_t(prod);
  if (low < span) {
    // This is 2^32 mod span; for span 3 it is 1, so only a low of 0 is drawn again.
    const uint32_t threshold = uint32_t((0x100000000ull - span) % span);
    while (low < threshold) {
      prod = uint64_t(next_u32()) * span;
      low = uint32_t(prod);
    }
  }
  return int(int64_t(m) + int64_t(prod >> 32));
}

float Random::value() {
  // 24 random bits mapped onto [0, 1] with both ends reachable.
  return float(next_u32() >> 8) / float((1u << 24) - 1);
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

}  // namespace nw
