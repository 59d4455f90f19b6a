// Coins (flight to the bike, collection, magnet boxes, end of ride) and close calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/hud/touch_pedals.h"
#include "game/presentation/ride_sounds.h"
#include "game/ride/coin.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/ride/traffic/close_call.h"

namespace {

// Builds a coin as the game expects it: tagged, with a trigger box and its control. Under an
// inactive parent it stays asleep, which is how the magnet test builds its template.
nw::SceneObject& coin(nw::World& w, const char* name, glm::vec3 pos, glm::vec3 size = glm::vec3(1),
                      nw::SceneObject* parent = nullptr) {
  auto& o = w.create(name, parent);
  o.tag = "coin";
  o.transform().set_position(pos);
  auto& box = o.add<nw::BoxCollider>();
  box.set_size(size);
  box.is_trigger = true;
  // Added last, when the box already has its design size, because that is the size the control
  // must record and later restore.
  o.add<coinControl>();
  return o;
}

glm::vec3 box_size(const nw::SceneObject& o) { return o.get<nw::BoxCollider>()->size(); }

// ---------------------------------------------------------------- flight

TEST(CoinTest, TouchedCoinFliesAFixedStepPerFrameAndGoesAtTheBikesZ) {
  // A touched coin moves 2 units a frame, times the bike's nitrous factor, whatever the frame
  // time. From 10 units it arrives in 10 / 2 = 5 frames, and with a factor of 1.4 from 14 units in
  // 14 / 2.8 = 5. Arrival is judged by z alone, so a coin level with the bike but 10 units to the
  // side goes in the first frame.
  struct Case {
    const char* what;
    bool touched;
    float double_speed;
    double frame;
    glm::vec3 start;
    float step;        // units per frame
    int frames_to_go;  // frame in which the coin is collected; 0: never
  } cases[] = {
      {"plain", true, 1.0f, 1.0 / 60, {0, 0, 10}, 2.0f, 5},
      {"nitrous burning", true, 1.4f, 1.0 / 60, {0, 0, 14}, 2.8f, 5},
      {"slow frames: still per frame", true, 1.0f, 1.0 / 10, {0, 0, 10}, 2.0f, 5},
      {"level with the bike but beside it", true, 1.0f, 1.0 / 60, {10, 0, 0}, 2.0f, 1},
      {"untouched", false, 1.0f, 1.0 / 60, {0, 0, 10}, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nw::World w;
    playerBIKEControl::thisPosition = {0, 0, 0};
    playerBIKEControl::isDoubleSpeed = c.double_speed;
    nw::SceneObject& o = coin(w, "coin", c.start);
    // The coin is destroyed during the test, so it is looked up by handle after each frame; the
    // reference would no longer be valid.
    const nw::Handle h = o.handle();
    o.get<coinControl>()->moveToPlayer = c.touched;
    const float start_dist = glm::length(c.start);
    for (int f = 1; f <= 8; ++f) {
      w.step_frame(c.frame);
      auto* alive = static_cast<nw::SceneObject*>(nw::ObjectTable::get(h));
      if (c.frames_to_go && f >= c.frames_to_go) {
        EXPECT_EQ(alive, nullptr) << "frame " << f;
        break;
      }
      ASSERT_NE(alive, nullptr) << "frame " << f;
      // Before arrival the distance must shrink by exactly one step per frame: 8, 6, 4 and 2 for
      // the plain case. The untouched coin has a step of 0 and stays put for all eight frames.
      EXPECT_NEAR(glm::length(alive->transform().position()), start_dist - float(f) * c.step, 1e-4) << "frame " << f;
    }
  }
}

// The flight aims at the bike's current position, and passing the coin counts as reaching it.
// After one frame the coin is at 3 - 2 = 1, so a bike now at 1.5 has it behind and the next frame
// collects it.
TEST(CoinTest, FlyingCoinChasesAMovingBike) {
  nw::World w;
  playerBIKEControl::thisPosition = {0, 0, 0};
  nw::SceneObject& o = coin(w, "coin", {0, 0, 3});
  const nw::Handle h = o.handle();
  o.get<coinControl>()->follow_player();
  w.step_frame(1.0 / 60);                          // coin at z 1
  playerBIKEControl::thisPosition = {0, 0, 1.5f};  // the bike passed it meanwhile
  w.step_frame(1.0 / 60);
  EXPECT_EQ(nw::ObjectTable::get(h), nullptr) << "a coin at or behind the bike's z is collected";
}

// ---------------------------------------------------------------- collection

TEST(CoinTest, CollectionAddsNitrousOnlyBelowAHundredAndPlaysTheCoinSound) {
  // The limit is tested before adding, and the sum is not clamped: 99.9 becomes 100.2, while 100
  // and above stay as they are.
  struct Case {
    float before, after;
  } cases[] = {{0, 0.3f}, {99.9f, 100.2f}, {100, 100}, {120, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    nw::World w;
    auto& audio = nw::AudioModule::install(w, false);
    auto& snd_obj = w.create("Sounds");
    auto& snd = snd_obj.add<SoundController>();
    for (int i = 0; i < 3; ++i)
      snd.audioSources.push_back(&w.create("sfx" + std::to_string(i), &snd_obj).add<nw::AudioSource>());
    snd.coinHitSound = nw::make_clip("coinHit", 1000, std::vector<float>(100, 0.1f));

    NitrousIndicator::NitrousCount = c.before;
    playerBIKEControl::thisPosition = {0, 0, 0};
    // One unit away is less than one flight step, so the coin is collected in the very next frame.
    coin(w, "coin", {0, 0, 1}).get<coinControl>()->follow_player();
    // Throws away events from the setup, so that exactly one event, the coin sound, is expected
    // from the collecting frame.
    audio.drain_events();
    w.step_frame(1.0 / 60);
    EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, c.after);
    auto ev = audio.drain_events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].clip, "coinHit");
    // A second frame proves that the coin is really gone and cannot pay out twice.
    w.step_frame(1.0 / 60);
    EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, c.after) << "once per coin";
  }
}

// The ride's own bike, standing still (no throttle), with physics.
struct Ride {
  nw::World w;
  // Members are initialised in the order they are declared, so the physics module is in the world
  // before the bike gets its body and collider.
  nw::PhysicsWorld& physics = w.add_module<nw::PhysicsWorld>();
  nw::SceneObject& bike = w.create("bike");
  Ride() {
    // The speed is a static, so it is set here before the rider is added; otherwise a value left
    // from elsewhere could move the bike.
    btnRace::bikeSpeedValue = 0;
    bike.tag = "Player";
    auto& rb = bike.add<nw::Rigidbody>();
    rb.use_gravity = false;
    bike.add<nw::BoxCollider>().set_size({1, 1, 2});
    bike.add<playerBIKEControl>();
  }
  bool alive(nw::Handle h) const { return nw::ObjectTable::get(h) != nullptr; }
};

// The coin's box reaches from z 0.9 to 1.9 and the bike's front is at z 1, so they overlap. The
// 1.4 units left are less than one flight step, so touch, flight and collection all fit into a
// single frame. The count and the nitrous are expected to start at zero.
TEST(CoinTest, RiderTouchSendsTheCoinToTheBike) {
  Ride r;
  nw::SceneObject& o = coin(r.w, "coin", {0, 0, 1.4f});
  const nw::Handle h = o.handle();
  r.w.step_frame(nw::Time::kFixedStep);
  EXPECT_FALSE(r.alive(h));
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 1);
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 0.3f);
}

// ---------------------------------------------------------------- magnet

TEST(CoinMagnetTest, MagnetCatchesFromFartherAwayInTheNextStep) {
  Ride r;
  nw::SceneObject& o = coin(r.w, "coin", {4, 0, 0});  // 3 units clear of the bike
  const nw::Handle h = o.handle();
  r.w.step_frame(nw::Time::kFixedStep);
  ASSERT_TRUE(r.alive(h));
  EXPECT_FALSE(o.get<coinControl>()->moveToPlayer);

  playerBIKEControl::switchOnMagnetPower.raise();
  r.w.step_frame(nw::Time::kFixedStep);
  EXPECT_FALSE(r.alive(h)) << "the 9-unit box reaches the bike";
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 1);
}

// Follows the box size through the whole life of the magnet: coins already there, coins spawned
// while it is on, coins switched off and on meanwhile, and coins spawned after it ends. The second
// coin has an uneven box of 2 by 1 by 3, so restoring one common size would be noticed.
TEST(CoinMagnetTest, BoxesGrowForPresentAndNewCoinsAndShrinkBackToTheirDesign) {
  nw::World w;
  nw::PhysicsWorld& physics = w.add_module<nw::PhysicsWorld>();
  (void)physics;
  // A coin-group template kept inactive, as the spawner clones it.
  auto& templ = w.create("coins");
  templ.set_active(false);
  coin(w, "small", {0, 0, 0}, {1, 1, 1}, &templ);
  coin(w, "long", {0, 0, 2}, {2, 1, 3}, &templ);
  auto spawn = [&]() -> nw::SceneObject& {
    // A clone of an inactive template is inactive too; switching it on is what wakes its coins and
    // lets them join the magnet events.
    auto& g = w.clone(templ);
    g.set_active(true);
    return g;
  };
  auto child = [](nw::SceneObject& g, const char* name) -> nw::SceneObject& {
    return g.transform().find(name)->object();
  };
  const glm::vec3 big(9), small(1), longer(2, 1, 3);

  nw::SceneObject& before = spawn();
  w.step_frame(1.0 / 60);
  playerBIKEControl::switchOnMagnetPower.raise();
  EXPECT_TRUE(coinControl::isONMagetPower);
  EXPECT_EQ(box_size(child(before, "small")), big) << "at once, no frame needed";
  EXPECT_EQ(box_size(child(before, "long")), big);

  // This group appears after the event was raised, so its coins can only learn of the magnet from
  // the shared flag when they wake.
  nw::SceneObject& during = spawn();
  EXPECT_EQ(box_size(child(during, "small")), big);
  EXPECT_EQ(box_size(child(during, "long")), big);
  // The recorded size must be the design and not the enlarged box, or the coin would stay big once
  // the magnet ends.
  EXPECT_EQ(child(during, "long").get<coinControl>()->originalScale, longer);
  EXPECT_EQ(box_size(child(templ, "long")), longer) << "the template is untouched";

  // A coin switched off during the magnet gets its design back; on again, big again.
  nw::SceneObject& away = child(before, "small");
  away.set_active(false);
  EXPECT_EQ(box_size(away), small);
  away.set_active(true);
  EXPECT_EQ(box_size(away), big);

  w.step_frame(1.0 / 60);
  playerBIKEControl::switchOFFMagnetPower.raise();
  EXPECT_FALSE(coinControl::isONMagetPower);
  // Both groups must shrink, although one grew through the event and the other on waking.
  for (nw::SceneObject* g : {&before, &during}) {
    EXPECT_EQ(box_size(child(*g, "small")), small);
    EXPECT_EQ(box_size(child(*g, "long")), longer);
  }
  nw::SceneObject& after = spawn();
  EXPECT_EQ(box_size(child(after, "long")), longer);
}

// The shared flag must follow the magnet even when the coin has no box to resize; its box
// reference stays empty and the coin is otherwise left alone.
TEST(CoinMagnetTest, CoinWithoutBoxIgnoresTheMagnet) {
  nw::World w;
  auto& o = w.create("coin");
  o.tag = "coin";
  o.add<nw::SphereCollider>().is_trigger = true;
  auto& c = o.add<coinControl>();
  w.step_frame(1.0 / 60);
  playerBIKEControl::switchOnMagnetPower.raise();
  EXPECT_TRUE(coinControl::isONMagetPower);
  EXPECT_FALSE(c.box);
  playerBIKEControl::switchOFFMagnetPower.raise();
  EXPECT_FALSE(coinControl::isONMagetPower);
}

// ---------------------------------------------------------------- end of ride

TEST(CoinTest, GameEndRemovesEveryCoinAndItsSubscriptions) {
  nw::World w;
  auto& group = w.create("coins");
  std::vector<nw::Handle> coins;
  for (int i = 0; i < 3; ++i) coins.push_back(coin(w, "coin", {0, 0, 50.0f + i}, glm::vec3(1), &group).handle());
  playerBIKEControl::thisPosition = {0, 0, 0};
  static_cast<nw::SceneObject*>(nw::ObjectTable::get(coins[0]))->get<coinControl>()->follow_player();
  w.step_frame(1.0 / 60);

  playerBIKEControl::gameEnded.raise();
  w.step_frame(1.0 / 60);
  for (nw::Handle h : coins) EXPECT_EQ(nw::ObjectTable::get(h), nullptr);
  EXPECT_NE(w.find_by_name("coins"), nullptr) << "only the coins go";
  // The events are statics and outlive the world, so a subscription left behind would call into a
  // coin that no longer exists.
  EXPECT_TRUE(playerBIKEControl::gameEnded.empty());
  EXPECT_TRUE(playerBIKEControl::switchOnMagnetPower.empty());
  EXPECT_TRUE(playerBIKEControl::switchOFFMagnetPower.empty());
}

// ---------------------------------------------------------------- close calls

// A 30-unit close-call volume along the road, the HUD with its message panel,
// and a small body that the test places (entering at the origin).
struct NearMiss {
  // The order of these members matters: the world comes first and then the physics module, so both
  // are there when the nodes and colliders are made.
  nw::World w;
  nw::PhysicsWorld& physics = w.add_module<nw::PhysicsWorld>();
  nw::SceneObject& panel = w.create("message");
  UIControl& hud = w.create("HUD").add<UIControl>();
  nw::SceneObject& bike = w.create("bike");
  nw::Rigidbody* body = nullptr;

  explicit NearMiss(const char* tag = "Player") {
    panel.set_active(false);
    hud.messageParent = &panel;
    // The HUD is reached through this static, so it has to point at this test's own instance
    // before any pass.
    UIControl::Static = &hud;
    auto& vol = w.create("closeCall");
    auto& trigger = vol.add<nw::BoxCollider>();
    // The volume is centred on the origin and reaches 2 units to each side in x, so the exits at
    // 20 and beyond in the tests are well outside it.
    trigger.set_size({4, 4, 30});
    trigger.is_trigger = true;
    vol.add<CloseCall>();
    bike.tag = tag;
    body = &bike.add<nw::Rigidbody>();
    body->use_gravity = false;
    bike.add<nw::BoxCollider>().set_size(glm::vec3(0.2f));
    // The body starts far outside, so the first step registers it without an entry and the first
    // pass begins cleanly.
    body->set_position({100, 0, 0});
    w.step_frame(nw::Time::kFixedStep);
  }
  // Enters at the origin and leaves at the given x, so the length of the pass equals exit_x. Each
  // move needs its own fixed step, as the physics only notices entry and exit when it runs.
  void pass(float exit_x) {
    body->set_position({0, 0, 0});
    w.step_frame(nw::Time::kFixedStep);
    body->set_position({exit_x, 0, 0});
    w.step_frame(nw::Time::kFixedStep);
  }
};

// The limit is strict: a pass of exactly 20 units does not count, while 20.01 does. Both player
// tags are accepted, and a traffic car is ignored however long its pass.
TEST(CloseCallTest, CountsOnlyPassesLongerThanTwentyUnits) {
  struct Case {
    const char* tag;
    float exit_x;
    int overtakes;
  } cases[] = {
      {"Player", 20.0f, 0},
      {"Player", 20.01f, 1},
      {"PlayerBike", 25.0f, 1},
      {"trafficCar", 25.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.exit_x);
    // The counter is a static and would otherwise carry over from one case to the next.
    GamePlayController::overTakes = 0;
    NearMiss n(c.tag);
    n.pass(c.exit_x);
    EXPECT_EQ(GamePlayController::overTakes, c.overtakes);
    EXPECT_EQ(n.panel.active_self(), c.overtakes > 0);
  }
}

// The active message panel blocks counting, so a second pass of full length adds nothing. Once the
// panel is off again, the next pass counts as usual.
TEST(CloseCallTest, SecondCloseCallWhileTheMessageShowsIsNotCounted) {
  NearMiss n;
  n.pass(25);
  EXPECT_EQ(GamePlayController::overTakes, 1);
  n.pass(25);
  EXPECT_EQ(GamePlayController::overTakes, 1);
  // Switched off by hand, so the test does not depend on how long the message stays up.
  n.panel.set_active(false);  // the message has gone
  n.pass(25);
  EXPECT_EQ(GamePlayController::overTakes, 2);
}

}  // namespace
