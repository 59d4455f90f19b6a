// The magnet pickup against the coins a long ride leaves on the road: the
// frame that switches the magnet on and the one that switches it off, with
// 36 coins left behind and with 3,600 (a 60-minute ride's worth). The first
// pickup after coins were left behind takes them off the magnet (one pass
// over them); the ones measured here are the pickups after that. The two
// scenes take their rounds in turn, the small one in a copy of the process
// (report_scale_ratio_in_turn in scale_ratio.h).
//
//   build/release/nitroway_bench --benchmark_filter=Magnet
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/boot.h"
#include "app/console/console.h"
#include "engine/core/world.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "scale_ratio.h"

namespace {

// A ride 10 s in, with `coins` coin groups left behind the bike, as they
// stay on the road of a long ride.
struct MagnetScene {
  nwa::Options opts;
  std::unique_ptr<nwa::Boot> boot;
  std::unique_ptr<nwa::Console> console;
  explicit MagnetScene(int coins) {
    opts.automation = opts.headless = opts.fresh = true;
    // A folder for each size: the two scenes live in two processes at once.
    opts.data_dir = "/tmp/nitroway-bench-magnet-" + std::to_string(coins);
    boot = std::make_unique<nwa::Boot>(opts);
    console = std::make_unique<nwa::Console>(boot->world());
    console->handle_line("load highWayGameplay");
    console->handle_line("step 600");
    nw::World& w = boot->world();
    auto* gc = w.find_of_type<GamePlayController>();
    if (!gc || gc->coinsParent.empty() || !gc->coinsParent[0]) return;
    const float z = playerBIKEControl::thisPosition.z;
    // Coin groups, one after another behind the bike, until `coins` coins lie there.
    const size_t before = w.find_all_by_tag("coin").size();
    for (int i = 0; w.find_all_by_tag("coin").size() < before + size_t(coins); ++i) {
      nw::SceneObject& c = w.clone(*gc->coinsParent[size_t(i) % gc->coinsParent.size()].get());
      c.transform().set_position({float(i % 14 - 8), 3, z - 200 - float(i) * 4});
    }
    w.step_frame(1.0 / 60);
    // The first pickup of the ride takes the coins left behind off the magnet.
    pickup();
  }
  // The magnet's two switches, each with the frame it lands in.
  void pickup() {
    nw::World& w = boot->world();
    playerBIKEControl::switchOnMagnetPower.raise();
    w.step_frame(1.0 / 60);
    playerBIKEControl::switchOFFMagnetPower.raise();
    w.step_frame(1.0 / 60);
  }
};

void MagnetPickupScaleRatio(benchmark::State& state) {
  nwbench::report_scale_ratio_in_turn<MagnetScene>(state, 36, 3600, 100, [](MagnetScene& s) { s.pickup(); });
}
BENCHMARK(MagnetPickupScaleRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The same two frames without the magnet: what the left-behind coins cost a
// frame anyway (the pickup's ratio cannot beat it).
void MagnetFreeFramesScaleRatio(benchmark::State& state) {
  nwbench::report_scale_ratio_in_turn<MagnetScene>(state, 36, 3600, 100, [](MagnetScene& s) {
    s.boot->world().step_frame(1.0 / 60);
    s.boot->world().step_frame(1.0 / 60);
  });
}
BENCHMARK(MagnetFreeFramesScaleRatio)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace
