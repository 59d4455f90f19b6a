// Upgrades killed at random moments, 200 times: after each kill the saved
// game opens, every upgrade the game had reported done is there, and the
// coins are exactly the start minus the price of the upgrades it holds, so
// nothing was charged without its upgrade nor given without its charge.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/math/number_text.h"
#include "engine/store/sqlite_store.h"
#include "game/progression/bike_catalogue.h"
#include "game/progression/stored_arrays.h"
#include "tests/temp_folder.h"

namespace {

constexpr int kBikes = BikeConfiguration::kBikesWithStats;
constexpr int32_t kStartCoins = 1'000'000;
const char* const kStatKeys[3] = {"BikeSpeed", "BikeBrake", "BikeHandling"};

struct Saved {
  int32_t coins = 0;
  std::array<std::array<int, 3>, kBikes> counters{}, prices{};
  std::array<std::array<std::vector<float>, 3>, kBikes> stats;
};

Saved read_saved() {
  Saved s;
  s.coins = nw::PrefStore::current().get_int("TotalCoins", 0);
  for (int b = 0; b < kBikes; ++b) {
    const auto c = StoredArrays::GetIntArray("bikeupdate" + nw::int_text(b));
    const auto p = StoredArrays::GetIntArray("bikeupdateprice" + nw::int_text(b));
    for (int k = 0; k < 3; ++k) {
      s.counters[b][k] = c.size() == 3 ? c[k] : -1;
      s.prices[b][k] = p.size() == 3 ? p[k] : -1;
      s.stats[b][k] = StoredArrays::GetFloatArray(kStatKeys[k] + nw::int_text(b + 1));
    }
  }
  return s;
}

// What n upgrades of one stat cost in all: 1000, then 2000, ...
int32_t paid_for(int n) {
  int32_t sum = 0;
  for (int k = 0; k < n; ++k) sum += 1000 * (k + 1);
  return sum;
}

bool all_done(const Saved& s) {
  for (int b = 0; b < kBikes; ++b)
    for (int k = 0; k < 3; ++k)
      if (s.stats[b][k].size() == 3 && s.stats[b][k][0] < s.stats[b][k][2]) return false;
  return true;
}

// A fresh saved game: the catalogue's defaults and plenty of coins.
void start_over(const std::string& path) {
  auto store = nw::SqliteStore::open(path);
  nw::PrefStore::install(store.get());
  store->erase_all();
  BikeConfiguration cfg;  // stores the defaults on a first run
  store->set_int("TotalCoins", kStartCoins);
  nw::PrefStore::install(nullptr);
}

// The child: upgrades one stat after another until it is killed, writing
// "bike stat counter" to the pipe after each upgrade the game reported done.
[[noreturn]] void upgrade_until_killed(const std::string& path, int fd, unsigned seed) {
  auto store = nw::SqliteStore::open(path);
  nw::PrefStore::install(store.get());
  BikeConfiguration cfg;
  std::mt19937 rng(seed);
  if (::write(fd, "ready\n", 6) < 0) ::_exit(3);
  for (;;) {
    const int bike = int(rng() % kBikes), stat = int(rng() % 3);
    const Saved before = read_saved();
    const bool ok = stat == 0   ? cfg.UpdateBikeSpeed(bike)
                    : stat == 1 ? cfg.UpdateBikeBrake(bike)
                                : cfg.UpdateBikeHandling(bike);
    const int counter = StoredArrays::GetIntArray("bikeupdate" + nw::int_text(bike))[size_t(stat)];
    if (ok && counter > before.counters[bike][stat]) {
      const std::string line = std::to_string(bike) + " " + std::to_string(stat) + " " + std::to_string(counter) + "\n";
      if (::write(fd, line.data(), line.size()) < 0) ::_exit(3);
    }
    if (all_done(read_saved())) ::pause();  // nothing left to buy: wait for the kill
  }
}

TEST(UpgradeCrashSafety, TwoHundredKillsNeverLoseAnUpgradeOrChargeWithoutOne) {
  const nwtest::TempFolder folder("nw_upgrade_kill");
  const std::string path = folder.file("prefs.sqlite");
  nw::PrefStore& test_store = nw::PrefStore::current();
  start_over(path);
  std::array<std::array<int, 3>, kBikes> reported{};
  std::mt19937 rng(20261224);
  int upgrades_seen = 0, epochs = 1;
  for (int kill = 0; kill < 200; ++kill) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      upgrade_until_killed(path, fds[1], unsigned(rng()));
    }
    ::close(fds[1]);
    // The kill lands 0 to 40 ms after the child is ready to buy.
    std::string said;
    char buf[4096];
    while (said.find("ready\n") == std::string::npos) {
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      ASSERT_GT(n, 0) << "the child died before it was ready";
      said.append(buf, size_t(n));
    }
    said.erase(0, said.find("ready\n") + 6);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    ::close(fds[0]);
    for (size_t at = 0; at < said.size();) {
      const size_t nl = said.find('\n', at);
      if (nl == std::string::npos) break;  // a line cut by the kill was never reported
      int b, k, c;
      ASSERT_EQ(std::sscanf(said.substr(at, nl - at).c_str(), "%d %d %d", &b, &k, &c), 3);
      reported[b][k] = std::max(reported[b][k], c);
      ++upgrades_seen;
      at = nl + 1;
    }

    auto store = nw::SqliteStore::open(path);
    nw::PrefStore::install(store.get());
    const Saved s = read_saved();
    int32_t spent = 0;
    for (int b = 0; b < kBikes; ++b)
      for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", bike " + std::to_string(b) + ", stat " + std::to_string(k));
        const int c = s.counters[b][k];
        ASSERT_GE(c, reported[b][k]) << "an upgrade reported done is gone";
        EXPECT_EQ(s.prices[b][k], 1000 * (c + 1)) << "the price follows the upgrades held";
        const std::vector<float> def = BikeConfiguration::default_triple(b, k);
        ASSERT_EQ(s.stats[b][k].size(), 3u);
        EXPECT_NEAR(s.stats[b][k][0], def[0] + 0.1f * float(c), 1e-4) << "the stat follows the upgrades held";
        spent += paid_for(c);
      }
    ASSERT_EQ(s.coins, kStartCoins - spent) << "kill " << kill << ": coins charged and upgrades held disagree";
    EXPECT_TRUE(nw::drain_log().empty()) << "a kill is not damage";
    const bool done = all_done(s);
    nw::PrefStore::install(&test_store);
    store.reset();
    if (done) {
      start_over(path);
      reported = {};
      ++epochs;
    }
  }
  nw::PrefStore::install(&test_store);
  EXPECT_GT(upgrades_seen, 50) << "the kills should land among many upgrades";
  std::printf("upgrade kills: 200 kills, %d upgrades reported done, %d fresh starts\n", upgrades_seen, epochs);
  EXPECT_GT(epochs, 2);
}

}  // namespace
