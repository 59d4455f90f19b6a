// The gameplay controller: the bike clone, spawners and their timers, the
// counters, fuel drain and warning, and both ways a ride ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/pref_store.h"
#include "game/frontend/mode_selection.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/garage.h"
#include "game/ride/coin.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/services/ads_manager.h"
#include "game/services/banner_controller.h"
#include "game/vr/headset_scene_setup.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Stands in for the rider: drives along +z and publishes what the rider publishes.
class GameplayTestBike : public nw::Behaviour {
  NW_COMPONENT(GameplayTestBike, nw::Behaviour)
 public:
  float forward = 0;
  bool publish = true;
  void update() override {
    // Moves along the world's z whatever way the bike is turned. At forward = 30 a frame of 1/60 s
    // covers 0.5; at the default of 0 the bike stays where a test puts it.
    transform().translate({0, 0, forward * nw::delta_time()}, nw::Space::World);
    if (!publish) return;
    // Published after the move, so the shared position is already this frame's.
    playerBIKEControl::thisPosition = transform().position();
    playerBIKEControl::CurrentBikeSpeed = forward;
  }
};

// A ride scene in miniature: templates under an inactive holder (their clones
// come out active), a controller wired to them, a sound controller, the end
// menu and the in-ride buttons. No banner and no ads manager unless a test
// adds them.
class RideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::AudioModule::install(world, false);
    templates = &world.create("templates");
    templates->set_active(false);

    auto& soundObj = world.create("sound");
    sound = &soundObj.add<SoundController>();
    auto clip = nw::make_clip("beep", 8000, std::vector<float>(8000, 0.1f));
    auto& beep = soundObj.add<nw::AudioSource>();
    beep.set_clip(clip);
    // The clip lasts one second (8000 samples at 8000 a second). Looping keeps it sounding until
    // someone stops it, so beeping() shows what the controller did and not that the clip ran out.
    beep.set_loop(true);
    sound->lowFuelbeepAS = beep;
    // The end of a ride is heard on the first of these; tests look at audioSources[0] for the
    // game-over sound.
    for (int i = 0; i < 3; ++i) sound->audioSources.push_back(&soundObj.add<nw::AudioSource>());
    sound->gameOver = clip;
    SoundController::Static = sound;

    auto& hudObj = world.create("hud");  // never woken: only its shared slot is used
    hudObj.set_active(false);
    UIControl::Static = &hudObj.add<UIControl>();

    endMenu = &world.create("gameEndMenu");
    endMenu->set_active(false);
    buttons = &world.create("gameplayBtn");
    lowFuelImg = &world.create("imglowFuel");
    lowFuelImg->set_active(false);

    ctrl = &world.create("controller").add<GamePlayController>();
    // Sixteen is the number the controller counts on: missing_parts reports a list of 15, and the
    // vehicle is drawn from 0 to 15.
    for (int i = 0; i < 16; ++i) ctrl->trafficCars.push_back(&templ("car_" + std::to_string(i)));
    // Lane centres by x. In two-way traffic the two negative ones carry the oncoming cars.
    ctrl->trafficPositions = {-6, -2, 2, 6};
    // Three templates of each kind, so that the placement tests can tell that the last one is
    // never drawn.
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      ctrl->powerPickups.push_back(&templ("power_" + n));
      ctrl->Dynamites.push_back(&templ("dyn_" + n));
      ctrl->coinsParent.push_back(&templ("coins_" + n));
      ctrl->sideTres.push_back(&templ("tree_" + n));
    }
    ctrl->FuelCan.push_back(&templ("fuel_"));
    for (int i = 0; i < 2; ++i) {
      auto& b = templ("bike_" + std::to_string(i));
      // Placed off the road's middle and away from the start on purpose: a clone that kept x = 3
      // or z = 40 would be noticed. The heights, 0.5 and 1.5, differ so that the chosen bike can
      // be recognised by its own.
      b.transform().set_position({3, 0.5f + i, 40});
      // With gravity on, the bike would sink and its height could not be checked exactly.
      b.add<nw::Rigidbody>().use_gravity = false;
      b.add<GameplayTestBike>();
      ctrl->playerBIKEs.push_back(&b);
    }
    ctrl->gameEndMenu = endMenu;
    ctrl->gameplayBtn = buttons;
    ctrl->imglowFuel = lowFuelImg;
  }

  nw::SceneObject& templ(const std::string& name) { return world.create(name, templates); }

  // As in the game, where a ride starts well over the banner's 10 s minimum
  // after start-up: the controller's stamps of its creation are long past.
  void add_banner() {
    auto& banner = world.create("banner").add<BannerConroller>();
    banner.TimeAdShownAt.assign(2, -BannerConroller::BannerTimeLong);
    ctrl->bannerConroller = &banner;
  }
  void add_ads_manager() { AdsManagerVantor::Instance = &world.create("ads").add<AdsManagerVantor>(); }

  // The first frame runs the start step (the bike clone); then the HUD's
  // "OnGameStart" message.
  void start_ride() {
    // The frame has to come before the message: it creates playerObj, which bike() and the
    // spawners work from.
    world.step_frame(kFrame);
    ctrl->object().send_message("OnGameStart");
  }
  // Valid once a first frame has run; until then there is no bike clone.
  GameplayTestBike* bike() const { return ctrl->playerObj->get<GameplayTestBike>(); }

  // Steps frames of 1/60 s real time until `seconds` of game time have passed
  // or the game has been frozen.
  void run_game(double seconds) {
    // The 1e-9 keeps rounding from costing an extra frame when 60 steps of 1/60 add up to a hair
    // under 1. The time-scale test ends the loop when the end menu freezes the game, since game
    // time would then never reach until.
    const double until = nw::game_time() + seconds;
    while (nw::game_time() + 1e-9 < until && nw::time_scale() > 0) world.step_frame(kFrame);
  }
  void run_real(double seconds) {
    // Real time runs on at any time scale, so this also works at half speed, where 2 s here are 1
    // s of game time.
    const double until = nw::real_time() + seconds;
    while (nw::real_time() + 1e-9 < until) world.step_frame(kFrame);
  }
  // Frames until the controller has disabled itself (the ride is ending); false if it never does.
  bool run_until_ending(double max_seconds) {
    // Looks at the controller before each frame and so stops at the first one that finds it
    // disabled, which lets a test measure the delay that follows.
    const double until = nw::game_time() + max_seconds;
    while (ctrl->enabled() && nw::game_time() < until) world.step_frame(kFrame);
    return !ctrl->enabled();
  }

  // Spawned clones: root objects named after a template.
  std::vector<nw::SceneObject*> clones(const std::string& prefix) const {
    // Templates sit under their holder, so asking for objects without a parent leaves them out.
    // Tests that take back() or use i % 4 rely on the list being in the order of creation.
    std::vector<nw::SceneObject*> out;
    world.each_object([&](nw::SceneObject& o) {
      if (!o.parent() && o.name.rfind(prefix, 0) == 0 && !o.pending_destroy()) out.push_back(&o);
    });
    return out;
  }
  bool beeping() const { return sound->lowFuelbeepAS->is_playing(); }

  // gtest makes a new fixture, and with it a new world, for every test; the pointers below lead
  // into that world. The static fields of the game's classes are not part of it and can carry
  // values from one test to the next.
  nw::World world;
  nw::SceneObject* templates = nullptr;
  SoundController* sound = nullptr;
  nw::SceneObject* endMenu = nullptr;
  nw::SceneObject* buttons = nullptr;
  nw::SceneObject* lowFuelImg = nullptr;
  GamePlayController* ctrl = nullptr;
};

// Fills the shared state with leftovers of an earlier ride and checks that they are cleared: the
// two flags as soon as the controller is enabled, the counters by the end of the first frame.
TEST_F(RideTest, EnableAndStartPrepareTheRide) {
  GamePlayController::isGameEnded = true;
  coinControl::isONMagetPower = true;
  GamePlayController::overTakes = 7;
  GamePlayController::collectedCoinsCounts = 5;
  BIKESelection::BIKEIndex = 1;
  // The controller has been enabled since SetUp, so it is switched off and on to run its enable
  // step again over the stale values.
  ctrl->set_enabled(false);
  ctrl->set_enabled(true);
  EXPECT_FALSE(GamePlayController::isGameEnded);
  EXPECT_FALSE(coinControl::isONMagetPower);

  world.step_frame(kFrame);
  nw::SceneObject* bikeObj = ctrl->playerObj.get();
  ASSERT_NE(bikeObj, nullptr);
  EXPECT_EQ(bikeObj->name, "bike_1");
  EXPECT_TRUE(bikeObj->active_in_hierarchy());
  // The template stood at (3, 1.5, 40): x and z are replaced by the start line's, y is kept.
  EXPECT_EQ(bikeObj->transform().position(), glm::vec3(0, 1.5f, -1000)) << "keeps its own height";
  EXPECT_EQ(ctrl->startPlayerBIKEPositionZ, -1000);
  EXPECT_EQ(UIControl::Static->playerRigidBody.get(), bikeObj->get<nw::Rigidbody>());
  EXPECT_EQ(GamePlayController::overTakes, 0);
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 0);

  // The clone starts in the next frame and, made after the controller,
  // publishes its place after the controller has read it.
  world.step_frame(kFrame);
  world.step_frame(kFrame);
  EXPECT_EQ(GamePlayController::distanceTravelled, 10) << "the start line reads 10 m, not 0";
}

TEST_F(RideTest, CountersRoundHalvesToEven) {
  struct Row {
    float z, bikeSpeed;
    int distance, score, speed;
  };
  // Frames of 0.25 s: the scene clock reads 0.25, 0.5, 0.75 (score 2.5 -> 2, 5, 7.5 -> 8).
  const Row rows[] = {
      {-1000, 2.5f, 10, 2, 2},
      {-979, 3.5f, 13, 5, 4},  // 12.5015 m
      {0, -2.5f, 110, 8, -2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.z);
    // The controller reads these before the bike clone (made later) publishes its own.
    playerBIKEControl::thisPosition = {0, 0, r.z};
    playerBIKEControl::CurrentBikeSpeed = r.bikeSpeed;
    // The score is ten times the clock, and 0.25 has an exact binary form, so 0.25 s gives
    // precisely 2.5 and really tests a half.
    world.step_frame(0.25);
    EXPECT_EQ(GamePlayController::distanceTravelled, r.distance);
    EXPECT_EQ(GamePlayController::score, r.score);
    // 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2. Rounding halves away from zero would give
    // 3, 4 and -3.
    EXPECT_EQ(GamePlayController::speed, r.speed);
  }
}

TEST_F(RideTest, SpawnTimersFollowTheirFirstAndEveryTimes) {
  struct Timer {
    const char* prefix;
    double first, every;
    // Objects made by one call: a fuel call lays three cans, the others make one object.
    int perCall;
  };
  const Timer timers[] = {
      {"car_", 1, 3, 1}, {"power_", 10, 10, 1}, {"dyn_", 30, 60, 1}, {"fuel_", 30, 60, 3}, {"coins_", 0, 2, 1}};
  start_ride();
  ctrl->cancel_delayed("FuelDecrease");  // keep the tank full for a minute
  double t = 0;
  // Timers fire on whole seconds, so the half-second checks fall clear of them. The last one,
  // 61.0, is the exact time of a traffic call (1 + 20 * 3) and expects that call to be counted.
  for (double at : {0.5, 1.5, 9.5, 10.5, 29.5, 30.5, 61.0}) {
    run_game(at - t);
    t = at;
    for (const Timer& tm : timers) {
      SCOPED_TRACE(std::string(tm.prefix) + " at " + std::to_string(at));
      // The first call plus one for every full interval since. Traffic at 10.5 s gives floor(9.5 /
      // 3) + 1 = 4, for the calls at 1, 4, 7 and 10; before its first time a timer counts 0.
      const int calls = at < tm.first ? 0 : int(std::floor((at - tm.first) / tm.every)) + 1;
      EXPECT_EQ(int(clones(tm.prefix).size()), calls * tm.perCall);
    }
  }
}

TEST_F(RideTest, EveryOnGameStartAddsOneMoreSetOfSpawners) {
  start_ride();
  // A second start doesn't replace the timers already running: two sets with two calls each make
  // four cars.
  ctrl->OnGameStart();
  run_game(4.5);  // traffic at 1 and 4, twice over
  EXPECT_EQ(clones("car_").size(), 4u);
}

TEST_F(RideTest, TrafficPlacementLanesAndFacing) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode ? "two-way" : "one-way");
    levelSelection::trafficMode = mode;
    world.step_frame(kFrame);
    // Moves the bike off its start so that the distances below prove that cars are placed ahead of
    // the bike and not at a fixed z.
    ctrl->playerObj->transform().set_position({0, 0, 250});
    std::set<float> lanes, ahead;
    std::set<std::string> vehicles;
    // Placement is random, so the test draws often enough for each of the sixteen vehicles, three
    // lanes and two distances to turn up.
    for (int i = 0; i < 300; ++i) ctrl->generateTrafficBIKEs();
    for (nw::SceneObject* car : clones("car_")) {
      const glm::vec3 p = car->transform().position();
      lanes.insert(p.x);
      ahead.insert(p.z - 250);
      vehicles.insert(car->name);
      EXPECT_EQ(p.y, 0);
      const bool oncomingLane = p.x == -6 || p.x == -2;
      const float facing = car->transform().forward().z;
      EXPECT_NEAR(facing, mode && oncomingLane ? -1 : 1, 1e-5) << car->name << " at x " << p.x;
      // clones() passes over objects waiting to be destroyed, so the next mode counts none of
      // these cars.
      world.destroy(*car);
    }
    EXPECT_EQ(lanes, (std::set<float>{-6, -2, 2})) << "the last lane is never drawn";
    EXPECT_EQ(ahead, (std::set<float>{380, 390}));
    EXPECT_EQ(vehicles.size(), 16u);
    world.step_frame(kFrame);
  }
}

TEST_F(RideTest, TrafficRedrawsOnceWhenTheVehicleRepeats) {
  // Peeks at the generator to line up the first two vehicle draws.
  auto line_up = [&](bool firstRepeats, bool secondRepeats) -> int {
    for (uint64_t seed = 1; seed < 10000; ++seed) {
      // Draws are made on a copy, which leaves the world's generator at the start of the same
      // sequence for the controller to use.
      world.random().reseed(seed);
      nw::Random peek = world.random();
      // Relies on the controller drawing the vehicle, and its redraw, before anything else. A new
      // draw placed ahead of them would make these predictions wrong.
      const int a1 = peek.range(0, 16), a2 = peek.range(0, 16);
      if ((a1 == a2) != secondRepeats) continue;
      // Either the coming draw itself, to force a repeat, or its neighbour, to rule one out. The %
      // 16 keeps that a valid index: 15 becomes 0.
      ctrl->lastRandom = firstRepeats ? a1 : (a1 + 1) % 16;
      // After a repeat the second draw is used whatever it is, even if it equals the first.
      return firstRepeats ? a2 : a1;
    }
    return -1;
  };
  struct Case {
    const char* what;
    bool firstRepeats, secondRepeats;
  };
  const Case cases[] = {{"no repeat: first draw", false, false},
                        {"repeat: second draw", true, false},
                        {"repeat twice: the repeat stands", true, true}};
  // The bike clone must exist before traffic can be placed ahead of it.
  world.step_frame(kFrame);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int expected = line_up(c.firstRepeats, c.secondRepeats);
    ASSERT_GE(expected, 0);
    const auto before = clones("car_");
    ctrl->generateTrafficBIKEs();
    const auto after = clones("car_");
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back()->name, "car_" + std::to_string(expected));
    EXPECT_EQ(ctrl->lastRandom, expected);
  }
}

TEST_F(RideTest, PickupPlacementAndHeights) {
  struct Spawner {
    const char* prefix;
    std::function<void()> spawn;
    float y;
    int xFrom, xTo;          // inclusive
    std::set<float> zAhead;  // relative to the bike, per can index below
    float zStep;             // fuel cans: i * 40 further per can of a batch
    int perCall;
  };
  std::set<float> ahead400;
  // Nine distances, 410 to 490 in steps of ten.
  for (int d = 1; d < 10; ++d) ahead400.insert(400 + d * 10.0f);
  const Spawner spawners[] = {
      {"power_", [&] { ctrl->generatePowerups(); }, 5, -10, 9, ahead400, 0, 1},
      {"dyn_", [&] { ctrl->GenerateDynamites(); }, 1, -10, 9, ahead400, 0, 1},
      {"fuel_", [&] { ctrl->GenerateFuelCans(); }, 1, -10, 9, ahead400, 40, 3},
      {"coins_", [&] { ctrl->generateCoins(); }, 3, -8, 5, {180}, 0, 1},
  };
  world.step_frame(kFrame);
  const float pz = -640;
  ctrl->playerObj->transform().set_position({0, 0, pz});
  for (const Spawner& s : spawners) {
    SCOPED_TRACE(s.prefix);
    for (int i = 0; i < 200; ++i) s.spawn();
    std::set<float> xs, zs;
    std::set<std::string> names;
    const auto made = clones(s.prefix);
    ASSERT_EQ(made.size(), 200u * s.perCall);
    for (size_t i = 0; i < made.size(); ++i) {
      const glm::vec3 p = made[i]->transform().position();
      EXPECT_EQ(p.y, s.y);
      xs.insert(p.x);
      // Takes the can's place in its batch back out, so that the three cans reduce to one
      // distance: with 430 drawn they lie at 430, 470 and 510, and subtracting 0, 40 and 80 gives
      // 430 each time. For the other spawners zStep is 0 and nothing is subtracted.
      zs.insert(p.z - pz - s.zStep * float(i % 3));
      names.insert(made[i]->name);
    }
    // A set is sorted, so its first and last entries are the smallest and largest x. The count
    // then has to match too: -10 to 9 makes 20 places.
    EXPECT_EQ(*xs.begin(), float(s.xFrom));
    EXPECT_EQ(*xs.rbegin(), float(s.xTo));
    EXPECT_EQ(xs.size(), size_t(s.xTo - s.xFrom + 1)) << "whole-number x";
    EXPECT_EQ(zs, s.zAhead);
    if (s.perCall == 1) { EXPECT_EQ(names.size(), 2u) << "the last template is never drawn"; }
  }
}

TEST_F(RideTest, SideTreesFlankTheRoadTurnedInTenDegreeSteps) {
  struct Tree {
    int xFrom, xTo;  // inclusive
    float zAhead;
  };
  // One call plants four trees in this order, two on the left and two on the right, so tree i
  // belongs to row i % 4.
  const Tree trees[] = {{-80, -61, 780}, {-90, -61, 1230}, {60, 79, 820}, {60, 89, 1320}};
  world.step_frame(kFrame);
  for (int i = 0; i < 100; ++i) ctrl->generateSideTress();
  const auto made = clones("tree_");
  ASSERT_EQ(made.size(), 400u);
  for (size_t i = 0; i < made.size(); ++i) {
    const Tree& t = trees[i % 4];
    const glm::vec3 p = made[i]->transform().position();
    EXPECT_GE(p.x, t.xFrom);
    EXPECT_LE(p.x, t.xTo);
    EXPECT_EQ(p.y, 0);
    // The bike hasn't moved from the start line at -1000, so the first row's trees stand at -220.
    EXPECT_EQ(p.z, -1000 + t.zAhead);
    const float yaw = nw::quat_to_euler(made[i]->transform().rotation()).y;
    // remainder measures to the nearest multiple of ten, so a yaw of 349.9999 is off by -0.0001;
    // fmod would call it 9.9999 and fail.
    EXPECT_NEAR(std::remainder(yaw, 10.0f), 0, 1e-3) << yaw;
    EXPECT_NE(made[i]->name, "tree_2");
  }
}

TEST_F(RideTest, FuelDrainsOncePerSecondAfterTwoAndIsNotClamped) {
  // OnGameStart isn't sent in this test; the drain begins with the controller's own start. It
  // takes 1 at 2 s and at every second after, so by 10.5 s nine drains have left 91.
  run_game(1.9);
  EXPECT_EQ(playerBIKEControl::bikeFuel, 100);
  run_game(0.2);
  EXPECT_EQ(playerBIKEControl::bikeFuel, 99);
  run_game(8.4);  // t = 10.5
  EXPECT_EQ(playerBIKEControl::bikeFuel, 91);
  // Before OnGameStart nothing checks the tank: it just keeps falling.
  playerBIKEControl::bikeFuel = 0.5f;
  // Two more drains, at 11 and 12 s, take 0.5 to -1.5.
  run_game(2);
  EXPECT_EQ(playerBIKEControl::bikeFuel, -1.5f);
  EXPECT_TRUE(ctrl->enabled());
}

TEST_F(RideTest, LowFuelWarningThresholds) {
  // The rows run in order on one ride, and each starts from the state the one before left. That is
  // why 10 appears twice: after 9.5 the warning stays on, after 10.5 it stays off.
  struct Row {
    float fuel;
    bool ended;
    bool warning;  // lowFuelNotification
    bool shown;    // image shown and beep playing
  };
  const Row rows[] = {
      {50, false, false, false},    {9.5f, false, true, true}, {10, false, true, true},  // exactly 10 keeps the state
      {10.5f, false, false, false}, {10, false, false, false}, {9.99f, false, true, true},
      {50, true, true, false},                                // ride over: no switching, but image and beep go
      {11, false, false, false},    {5, true, false, false},  // ride over: no warning
  };
  start_ride();
  // Stops the drain, so the tank holds the row's exact value while the check runs.
  ctrl->cancel_delayed("FuelDecrease");
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "fuel " << r.fuel << (r.ended ? " ended" : ""));
    playerBIKEControl::bikeFuel = r.fuel;
    GamePlayController::isGameEnded = r.ended;
    run_game(1.0);
    EXPECT_EQ(ctrl->lowFuelNotification, r.warning);
    EXPECT_EQ(lowFuelImg->active_self(), r.shown);
    EXPECT_EQ(beeping(), r.shown);
  }
}

// Fuel out ends the ride without a crash, whatever of banner and ads manager
// the scene has: without them the end step goes straight on.
class FuelOutTest : public RideTest, public ::testing::WithParamInterface<std::pair<bool, bool>> {};

// Follows a ride from an empty tank to the end menu: the controller switches itself off at once,
// the bike rolls on, and 1.5 s of game time later the menu appears and the clock stops.
TEST_P(FuelOutTest, EndsWithoutACrashAndShowsTheEndMenu) {
  const auto [banner, ads] = GetParam();
  if (banner) add_banner();
  if (ads) add_ads_manager();
  start_ride();
  bike()->forward = 30;
  run_game(3.5);
  playerBIKEControl::bikeFuel = 0.5f;  // the next drain leaves -0.5, the next check ends the ride
  ASSERT_TRUE(run_until_ending(2.5));
  const double t0 = nw::game_time();
  // Running dry doesn't set this flag; in these tests it marks a crash.
  EXPECT_FALSE(GamePlayController::isGameEnded);
  EXPECT_FALSE(buttons->active_self());
  // The end step is a delayed call that outlives the controller being disabled, while the drain,
  // the fuel check and the spawners are cancelled.
  EXPECT_TRUE(ctrl->has_delayed("gameEndMenuActive"));
  for (const char* op : {"FuelDecrease", "FuelAlertManagement", "generateTrafficBIKEs", "generateCoins"})
    EXPECT_FALSE(ctrl->has_delayed(op)) << op;

  const size_t coins = clones("coins_").size();
  const float fuel = playerBIKEControl::bikeFuel;
  const float z = playerBIKEControl::thisPosition.z;
  // Stops just short of the 1.5 s delay. At 30 a second the bike covers about 42 meanwhile, well
  // over the 30 asked for below.
  run_game(1.4);
  EXPECT_FALSE(endMenu->active_self());
  EXPECT_EQ(clones("coins_").size(), coins) << "spawners stopped";
  EXPECT_EQ(playerBIKEControl::bikeFuel, fuel) << "drain stopped";
  EXPECT_GT(playerBIKEControl::thisPosition.z, z + 30) << "the bike rides on";
  EXPECT_EQ(nw::time_scale(), 1);

  // Brings the total to 1.6 s, past the delay; run_game returns early once the clock is frozen.
  run_game(0.2);
  EXPECT_TRUE(endMenu->active_self()) << "1.5 s after " << t0;
  EXPECT_EQ(nw::time_scale(), 0);
  EXPECT_TRUE(sound->audioSources[0]->is_playing()) << "game-over sound";
}

INSTANTIATE_TEST_SUITE_P(BannerAndAds, FuelOutTest,
                         ::testing::Values(std::pair{false, false}, std::pair{true, false}, std::pair{false, true},
                                           std::pair{true, true}),
                         [](const auto& info) {
                           // Builds a readable name for each combination, such as BannerNoAds for
                           // {true, false}. gtest wants letters and digits here, so the parts are
                           // joined without a separator.
                           return std::string(info.param.first ? "Banner" : "NoBanner") +
                                  (info.param.second ? "Ads" : "NoAds");
                         });

TEST_F(RideTest, CrashEndsTheRideAtHalfSpeed) {
  add_banner();
  add_ads_manager();
  start_ride();
  bike()->forward = 30;
  // Below the warning limit of 10, so the beep starts, yet enough that the few drains in 5.5 s
  // don't empty the tank and end the ride first.
  playerBIKEControl::bikeFuel = 8;
  run_game(5.5);
  ASSERT_TRUE(beeping());
  // Kept to show that the counters stand still once the ride has ended.
  const int distance = GamePlayController::distanceTravelled;
  const int score = GamePlayController::score;
  const int speed = GamePlayController::speed;
  EXPECT_GT(distance, 10);

  // What the rider's crash does.
  GamePlayController::isGameEnded = true;
  // The controller listens to this event and disables itself in answer, which also takes it off
  // the listener list.
  playerBIKEControl::gameEnded.raise();
  nw::set_time_scale(0.5f);
  EXPECT_FALSE(ctrl->enabled());
  EXPECT_TRUE(playerBIKEControl::gameEnded.empty()) << "disabling unsubscribed the controller";
  EXPECT_TRUE(ctrl->has_delayed("gameEndMenuActive"));
  EXPECT_FALSE(ctrl->has_delayed("generateTrafficBIKEs"));

  run_real(2.9);  // 1.45 s of game time
  EXPECT_FALSE(endMenu->active_self());
  EXPECT_EQ(GamePlayController::distanceTravelled, distance);
  EXPECT_EQ(GamePlayController::score, score);
  EXPECT_EQ(GamePlayController::speed, speed);
  EXPECT_TRUE(buttons->active_self()) << "only an empty tank hides the buttons";

  // Now 3.1 s of real time, or 1.55 s of game time at half speed, so the 1.5 s delay has run out.
  run_real(0.2);
  EXPECT_TRUE(endMenu->active_self());
  EXPECT_EQ(nw::time_scale(), 0);
  EXPECT_FALSE(beeping()) << "the final step stops the low-fuel beep";
  EXPECT_TRUE(sound->audioSources[0]->is_playing());
}

TEST_F(RideTest, HeadsetRideHandsTheEndToTheVrScreen) {
  // This stored setting makes the ride a headset ride; the crash below is otherwise the same as on
  // a flat screen.
  nw::PrefStore::current().set_int("VR", 1);
  add_banner();
  add_ads_manager();
  auto& failPanel = world.create("vrLevelFail");
  failPanel.set_active(false);
  world.create("vr").add<vrConfig>().vrLevelFailobj = failPanel;
  start_ride();
  run_game(2);
  GamePlayController::isGameEnded = true;
  playerBIKEControl::gameEnded.raise();
  nw::set_time_scale(0.5f);
  // The same 1.55 s of game time as in the crash test, so the delayed end step has had its turn
  // and chosen the headset's panel.
  run_real(3.1);
  EXPECT_TRUE(failPanel.active_self());
  EXPECT_FALSE(endMenu->active_self()) << "no end menu in the headset";
  EXPECT_EQ(nw::time_scale(), 1) << "the VR end screen runs the clock again";
  EXPECT_FALSE(sound->audioSources[0]->is_playing()) << "no final step";
}

TEST_F(RideTest, SceneCheckNamesWhatTheControllerLacks) {
  add_banner();
  // The unbroken scene must come back without complaints, or the counts below would mean nothing.
  // It needs add_banner() because SetUp makes no banner.
  EXPECT_TRUE(GamePlayController::missing_parts(*ctrl).empty());
  struct Break {
    const char* expect;
    std::function<void(GamePlayController&)> apply;
  };
  const Break breaks[] = {
      {"trafficCars", [](GamePlayController& c) { c.trafficCars.resize(15); }},
      {"trafficCars", [](GamePlayController& c) { c.trafficCars[3].reset(); }},
      {"trafficPositions", [](GamePlayController& c) { c.trafficPositions = {0}; }},
      {"FuelCan", [](GamePlayController& c) { c.FuelCan.clear(); }},
      {"powerPickups", [](GamePlayController& c) { c.powerPickups.resize(1); }},
      {"coinsParent", [](GamePlayController& c) { c.coinsParent[0].reset(); }},
      {"playerBIKEs", [](GamePlayController& c) { c.playerBIKEs.clear(); }},
      {"gameEndMenu", [](GamePlayController& c) { c.gameEndMenu.reset(); }},
      {"bannerConroller", [](GamePlayController& c) { c.bannerConroller.reset(); }},
  };
  for (const Break& b : breaks) {
    SCOPED_TRACE(b.expect);
    // Each break is made on a fresh copy, so ctrl stays complete and one break can't add to the
    // next.
    GamePlayController copy(*ctrl);
    b.apply(copy);
    const auto problems = GamePlayController::missing_parts(copy);
    // Exactly one message per break: a single lack must not be reported twice or set off a
    // complaint about another part.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(b.expect), std::string::npos) << problems[0];
  }
}

}  // namespace
