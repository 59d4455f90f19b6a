#pragma once
#include <cstdint>
#include <limits>

namespace nwg {

// The balance is a 32-bit integer: sums saturate at its range instead of
// wrapping (a wrapped balance is a player's coins lost).
inline int32_t saturating_add(int32_t a, int64_t b) {
  const int64_t r = int64_t(a) + b;
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(r);
}

// Adds to the stored "TotalCoins" directly (result screen, rewarded video),
// saturating; returns the new balance.
int32_t add_to_stored_coins(int64_t delta);

}  // namespace nwg
