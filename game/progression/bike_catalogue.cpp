/*
 * Keeps each bike's stat triples, upgrade counters and next prices in the preference store, and
 * sells upgrades against the coin balance. The constructor seeds the store behind a flag, the
 * getters read triples back with the default table as fallback, and the three update methods share
 * one helper. That helper works out the raised triple, lets calculateAmountAndDeduct take the
 * coins, and stores the triple once the payment has gone through. Stat keys number the bikes from
 * 1, while counter and price keys number them from 0.
 */
#include "game/progression/bike_catalogue.h"

#include <cmath>
#include <string>

#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"
#include "game/progression/coin_math.h"
#include "game/progression/coin_wallet.h"
#include "game/progression/stored_arrays.h"

namespace {
// Indexed by bike, then stat. Each triple rises in steps of 0.1, so a stat has two upgrades in it,
// such as 0.3 to 0.4 to 0.5.
const float kDefaults[5][3][3] = {
    {{0.3f, 0.4f, 0.5f}, {0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.4f}},
    {{0.4f, 0.5f, 0.6f}, {0.2f, 0.3f, 0.4f}, {0.3f, 0.4f, 0.5f}},
    {{0.5f, 0.6f, 0.7f}, {0.4f, 0.5f, 0.6f}, {0.5f, 0.6f, 0.7f}},
    {{0.6f, 0.7f, 0.8f}, {0.6f, 0.7f, 0.8f}, {0.5f, 0.6f, 0.7f}},
    {{0.7f, 0.8f, 0.9f}, {0.7f, 0.8f, 0.9f}, {0.7f, 0.8f, 0.9f}},
};
const char* const kStatKeys[3] = {"BikeSpeed", "BikeBrake", "BikeHandling"};

std::string stat_key(int stat, int bike) { return kStatKeys[stat] + nw::int_text(bike + 1); }

bool in_catalogue(int bike) { return bike >= 0 && bike < BikeConfiguration::kBikesWithStats; }

// A stored triple, or the default one when the stored text is absent or
// not three numbers (tampering): never index past the end.
std::vector<float> read_triple(int bike, int stat) {
  auto v = StoredArrays::GetFloatArray(stat_key(stat, bike));
  if (v.size() != 3) return BikeConfiguration::default_triple(bike, stat);
  return v;
}

// Falling back to zeros puts the next upgrade of each stat back at 1000 coins.
std::vector<int> read_counters(int bike) {
  auto v = StoredArrays::GetIntArray("bikeupdate" + nw::int_text(bike));
  if (v.size() != 3) return {0, 0, 0};
  return v;
}

std::vector<int> read_prices(int bike) {
  auto v = StoredArrays::GetIntArray("bikeupdateprice" + nw::int_text(bike));
  if (v.size() != 3) return {1000, 1000, 1000};
  return v;
}

float round2(float x) { return float(nw::round_half_even(double(x * 100.0f))) / 100.0f; }

int balance() {
  if (auto* w = TotalCoins::staticInstance.get()) return w->getCoinCount();
  return nw::PrefStore::current().get_int("TotalCoins", 0);
}

// Spending through the wallet also refreshes its label; with no wallet the store is changed
// directly.
void spend(int cost) {
  if (auto* w = TotalCoins::staticInstance.get()) w->deductCoins(cost);
  else nwg::add_to_stored_coins(-int64_t(cost));
}
}  // namespace

std::vector<float> BikeConfiguration::default_triple(int bike, int stat) {
  if (!in_catalogue(bike) || stat < 0 || stat > 2) return {0, 0, 0};
  const float* t = kDefaults[bike][stat];
  return {t[0], t[1], t[2]};
}

BikeConfiguration::BikeConfiguration() {
  auto& prefs = nw::PrefStore::current();
  // The flag is written last, so a run cut short inside Initialization seeds the store again next
  // time.
  if (prefs.get_int("startup", 0) == 0) {
    Initialization();
    prefs.set_int("startup", 1);
  }
}

void BikeConfiguration::Initialization() {
  for (int b = 0; b < kBikesWithStats; ++b) {
    speed = default_triple(b, 0);
    brake = default_triple(b, 1);
    handling = default_triple(b, 2);
    StoredArrays::SetFloatArray(stat_key(0, b), speed);
    StoredArrays::SetFloatArray(stat_key(1, b), brake);
    StoredArrays::SetFloatArray(stat_key(2, b), handling);
  }
  for (int i = 0; i < kBikesWithStats; ++i) {
    StoredArrays::SetIntArray("bikeupdate" + nw::int_text(i), {0, 0, 0});
    StoredArrays::SetIntArray("bikeupdateprice" + nw::int_text(i), {1000, 1000, 1000});
  }
}

std::vector<float> BikeConfiguration::GetBikeSpeed(int i) {
  return in_catalogue(i) ? read_triple(i, 0) : std::vector<float>{0, 0, 0};
}
std::vector<float> BikeConfiguration::GetBikeBrake(int i) {
  return in_catalogue(i) ? read_triple(i, 1) : std::vector<float>{0, 0, 0};
}
std::vector<float> BikeConfiguration::GetBikeHandling(int i) {
  return in_catalogue(i) ? read_triple(i, 2) : std::vector<float>{0, 0, 0};
}

namespace {
bool upgrade(BikeConfiguration& cfg, std::vector<float>& field, int bike, int stat) {
  // True here means there is nothing to refuse, so an unknown bike or a full stat is not reported
  // as a lack of coins.
  if (!in_catalogue(bike)) return true;
  // The coins, the counter, the next price and the stat are saved together:
  // a crash in between never charges for an upgrade it does not keep.
  nw::PrefStore::Batch batch;
  // The member holds the stored triple even if the purchase is refused; the raised values stay in
  // the copy until it is paid for.
  field = read_triple(bike, stat);
  std::vector<float> t = field;
  if (t[0] >= t[2]) return true;  // fully upgraded
  const bool next_below_max = t[1] < t[2];
  t[0] += 0.1f;
  // From 0.3, 0.4, 0.5 the first upgrade gives 0.4, 0.5, 0.5. The second raises current to 0.5 and
  // leaves next at the maximum.
  if (next_below_max) t[1] += 0.1f;
  t[0] = round2(t[0]);
  t[2] = round2(t[2]);
  if (!cfg.calculateAmountAndDeduct(bike, stat)) return false;
  field = t;
  StoredArrays::SetFloatArray(stat_key(stat, bike), t);
  return true;
}
}  // namespace

bool BikeConfiguration::UpdateBikeSpeed(int b) { return upgrade(*this, speed, b, 0); }
bool BikeConfiguration::UpdateBikeBrake(int b) { return upgrade(*this, brake, b, 1); }
bool BikeConfiguration::UpdateBikeHandling(int b) { return upgrade(*this, handling, b, 2); }

bool BikeConfiguration::calculateAmountAndDeduct(int bikeIndex, int updateIndex) {
  if (updateIndex < 0 || updateIndex > 2) return false;
  std::vector<int> counters = read_counters(bikeIndex);
  const int c = counters[size_t(updateIndex)];
  // The charge follows the counter, not the stored price: counter 0 costs 1000, counter 1 costs
  // 2000.
  const int cost = (c >= 0 && c <= 6) ? 1000 * (c + 1) : 0;
  // Nothing is written before this test, so a refusal leaves counters, prices and coins as they
  // were.
  if (balance() < cost) return false;
  counters[size_t(updateIndex)] = nwg::saturating_add(c, 1);
  StoredArrays::SetIntArray("bikeupdate" + nw::int_text(bikeIndex), counters);
  spend(cost);
  std::vector<int> prices = read_prices(bikeIndex);
  // Paying 2000 at counter 1 stores 3000, which is what counter 2 will cost.
  prices[size_t(updateIndex)] = cost + 1000;
  StoredArrays::SetIntArray("bikeupdateprice" + nw::int_text(bikeIndex), prices);
  return true;
}
