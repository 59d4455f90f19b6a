/*
 * Adds a signed delta to the stored balance without refreshing any wallet's cached total or label.
 */
#include "game/progression/coin_math.h"

#include "engine/store/pref_store.h"

namespace nwg {

int32_t add_to_stored_coins(int64_t delta) {
  auto& prefs = nw::PrefStore::current();
  const int32_t v = saturating_add(prefs.get_int("TotalCoins", 0), delta);
  prefs.set_int("TotalCoins", v);
  return v;
}

}  // namespace nwg
