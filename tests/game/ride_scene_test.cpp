// The ride scene as the game boots it: the bike clone at the start line,
// the spawners filling the road on their timers, the road leapfrogging ahead
// of the bike at full throttle and with nitrous, near misses past the
// vehicle templates, the explosion effect, and the build-time check that
// names a broken template and its missing part.
#include "content/scenes/ride_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/ride_tuning.h"
#include "content/scenes/ride_environments.h"
#include "content/templates/effects.h"
#include "content/templates/road.h"
#include "content/templates/template_checks.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "game/frontend/environment_picker.h"
#include "game/presentation/hud/touch_pedals.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/garage.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/ride/road_block.h"
#include "game/ride/traffic/close_call.h"
#include "game/ride/traffic/traffic_vehicle.h"
#include "tests/app/booted_game.h"

namespace {

constexpr double kStep = nw::Time::kFixedStep;  // one physics step per frame

// The game booted headless with a fresh store, the ride scene loaded and its
// first frame run (the gameplay controller has cloned the bike).
class RideScene : public ::testing::Test {
 protected:
  void SetUp() override { boot(); }

  void boot() {
    nwa::Options o;
    o.fresh = true;
    o.seed = 11;
    game_.launch(o);
    nw::drain_log();
    world().load_scene_now(world().scene_index(nwc::kRideSceneName));
    build_log_ = nw::drain_log();
    frames(1);
  }
  void TearDown() override { game_.shut_down(); }

  nw::World& world() { return game_.world(); }
  void frames(int n, const std::function<void()>& before_each = {}) {
    for (int i = 0; i < n; ++i) {
      if (before_each) before_each();
      world().step_frame(kStep);
    }
  }
  int count(const std::string& what) { return game_.ok("count " + what)["value"].get<int>(); }
  GamePlayController& controller() { return *world().find_of_type<GamePlayController>(); }
  nw::SceneObject& bike() { return *controller().playerObj.get(); }
  playerBIKEControl& rider() { return *bike().get<playerBIKEControl>(); }
  // Holds the forward speed at `speed` units per second: throttle held, its
  // ceiling and value where that speed needs them.
  void hold_speed(float speed) {
    nw::Input::current().scripted().hold_axis("Vertical", 1);
    btnRace::bikeSpeedMax = btnRace::bikeSpeedValue = speed / rider().turnSpeed;
  }
  std::vector<nw::SceneObject*> blocks() {
    std::vector<nw::SceneObject*> out;
    for (const auto& r : controller().roadBlocks) out.push_back(r.get());
    return out;
  }

  nwatest::BootedGame game_{"nw_ride"};
  std::vector<std::string> build_log_;
};

TEST_F(RideScene, BuildsCleanAndClonesTheBikeAtTheStartLine) {
  for (const std::string& line : build_log_)
    EXPECT_EQ(line.rfind("ride scene:", 0), std::string::npos) << "a complete scene reports nothing: " << line;
  EXPECT_TRUE(nwc::ride_scene_problems(world(), controller(), world().find_of_type<SoundController>()).empty());

  // Templates sleep under the inactive holder: the only active bike is the clone.
  ASSERT_EQ(count("tag:Player"), 1);
  nw::SceneObject& clone = *world().find_by_tag("Player");
  EXPECT_EQ(&clone, &bike());
  EXPECT_EQ(clone.parent(), nullptr);
  EXPECT_EQ(clone.transform().position(), glm::vec3(0, 0, nwc::tuning::kStartZ));
  EXPECT_EQ(count("tag:trafficCar"), 0);
  EXPECT_EQ(count("tag:FPS"), 1) << "the clone brings its first-person camera";
  EXPECT_EQ(count("tag:MainCamera"), 1);

  frames(3);
  EXPECT_EQ(rider().currentState, playerBIKEControl::playerstates::playerLive);
  EXPECT_EQ(rider().turnSpeed, 22) << "bike 0's handling figure maps to 22";
  EXPECT_GT(clone.transform().position().z, nwc::tuning::kStartZ) << "coasting forward";
}

TEST_F(RideScene, EveryGarageBikeRides) {
  for (int i = 0; i < nwc::tuning::kBikeCount; ++i) {
    SCOPED_TRACE(i);
    BIKESelection::BIKEIndex = i;
    boot();
    const nw::SceneObject& templ = *controller().playerBIKEs[size_t(i)].get();
    EXPECT_EQ(bike().name, templ.name);
    EXPECT_EQ(bike().name, std::string(nwc::tuning::kBikes[i].name) + " Bike");
    EXPECT_TRUE(playerBIKEControl::missing_parts(templ).empty());
    frames(30);
    EXPECT_EQ(rider().currentState, playerBIKEControl::playerstates::playerLive);
    EXPECT_NEAR(playerBIKEControl::CurrentBikeSpeed, btnRace::bikeSpeedValue * rider().turnSpeed, 1.0f);
    EXPECT_FALSE(rider().smokeTrail->active_self()) << "the brake smoke hides once riding";
  }
}

TEST_F(RideScene, SpawnersFillTheRoadOnTheirTimers) {
  // Coasting on the centre line: vehicles in the lanes either side never touch it.
  const float z0 = bike().transform().position().z;
  EXPECT_GE(count("tag:coin"), 6) << "the first coin group comes at once";
  EXPECT_EQ(count("tag:trafficCar"), 0);

  frames(52);  // 1.06 s
  EXPECT_EQ(count("tag:trafficCar"), 1);
  const nw::SceneObject* car = world().find_by_tag("trafficCar");
  ASSERT_NE(car, nullptr);
  EXPECT_GT(car->transform().position().z - bike().transform().position().z, 370);
  EXPECT_NE(std::find(nwc::tuning::kLaneX, std::end(nwc::tuning::kLaneX), car->transform().position().x),
            std::end(nwc::tuning::kLaneX));

  frames(450);  // 10.1 s
  EXPECT_GE(count("Magnet") + count("InstantNitrous"), 1);
  EXPECT_EQ(count("tag:Fuel"), 0);

  frames(1000);  // 30.1 s
  EXPECT_EQ(count("tag:Fuel"), 3);
  EXPECT_EQ(count("tag:Dynamite25") + count("tag:Dynamite50") + count("tag:Dynamite100"), 1);
  EXPECT_GE(count("tag:coin"), 40) << "a group every 2 s stays until collected";
  EXPECT_EQ(rider().currentState, playerBIKEControl::playerstates::playerLive);
  EXPECT_GT(bike().transform().position().z - z0, 600);
}

// The blocks tile the road with no gap or overlap from behind the camera to
// beyond the far clip, every frame, while they leapfrog ahead.
TEST_F(RideScene, RoadLeapfrogsWithoutAGapAtFullThrottleAndNitrous) {
  for (float speed : {160.0f, 225.0f}) {
    SCOPED_TRACE(speed);
    boot();
    const int moves_before = RoadGenerator::roadBlockCount;
    int checked = 0;
    std::string gap;
    frames(1000, [&] {  // 20 s
      hold_speed(speed);
      std::vector<nw::SceneObject*> bs = blocks();
      std::sort(bs.begin(), bs.end(),
                [](auto* a, auto* b) { return nwc::road_block_start(*a) < nwc::road_block_start(*b); });
      const float z = bike().transform().position().z;
      for (size_t i = 1; i < bs.size(); ++i)
        if (std::abs(nwc::road_block_end(*bs[i - 1]) - nwc::road_block_start(*bs[i])) > 0.01f && gap.empty())
          gap = "blocks do not meet at z = " + std::to_string(nwc::road_block_end(*bs[i - 1]));
      if (nwc::road_block_start(*bs.front()) > z - 100 && gap.empty())
        gap = "road ends behind the bike at " + std::to_string(z);
      if (nwc::road_block_end(*bs.back()) < z + nwc::tuning::kFarClip && gap.empty())
        gap = "road ends within the far clip at " + std::to_string(z);
      ++checked;
    });
    EXPECT_EQ(gap, "");
    EXPECT_EQ(checked, 1000);
    EXPECT_NEAR(playerBIKEControl::CurrentBikeSpeed, speed, 0.01f);
    const float ridden = bike().transform().position().z - nwc::tuning::kStartZ;
    EXPECT_NEAR(ridden, speed * 20, speed * 0.1f);
    const int moves = RoadGenerator::roadBlockCount - moves_before;
    EXPECT_NEAR(moves, int(ridden / nwc::tuning::kRoadBlockLength), 1);
    EXPECT_EQ(rider().currentState, playerBIKEControl::playerstates::playerLive);
  }
}

// The ride shows exactly the environment GenerateRM drew: its strip on every
// road block, its backdrop around the camera, its sky and horizon fog; the
// other four stay hidden. Rebooting draws again (never the same twice running).
TEST_F(RideScene, ShowsOneDrawnEnvironmentAlongTheWholeRoad) {
  for (int ride = 0; ride < 3; ++ride) {
    SCOPED_TRACE(ride);
    if (ride > 0) boot();
    GenerateRM& pick = *world().find_of_type<GenerateRM>();
    ASSERT_EQ(pick.RMS.size(), 5u);
    ASSERT_EQ(pick.skyboxPlane.size(), 5u);
    ASSERT_EQ(pick.skies.size(), 5u);
    const size_t shown = size_t(pick.randArray[size_t(pick.index)]);
    for (size_t e = 0; e < 5; ++e) {
      SCOPED_TRACE(e);
      const bool on = e == shown;
      EXPECT_EQ(pick.RMS[e]->active_self(), on);
      EXPECT_EQ(pick.skyboxPlane[e]->active_in_hierarchy(), on);
      const auto& strips = pick.RMS[e]->get<nwc::EnvironmentStrips>()->strips;
      ASSERT_EQ(strips.size(), blocks().size());
      for (size_t b = 0; b < strips.size(); ++b) {
        EXPECT_EQ(strips[b]->active_in_hierarchy(), on);
        EXPECT_EQ(&strips[b]->transform().parent()->object(), blocks()[b]) << "a strip has to leapfrog with its block";
      }
    }
    const auto& rs = nw::RenderSettings::current();
    EXPECT_EQ(rs.sky, pick.skies[shown]);
    const glm::vec4 fog = pick.RMS[shown]->get<nwc::EnvironmentStrips>()->fogColor;
    EXPECT_EQ(rs.fog_color, fog);
    EXPECT_NE(fog, glm::vec4(1, 1, 1, 1)) << "the horizon colour comes from the sky texture";
  }
}

// A bike riding past a stopped vehicle counts a near miss when it passes
// within the volume's side margin, and not from the next lane but one.
TEST_F(RideScene, CloseCallVolumesCountNearMisses) {
  struct Case {
    const char* vehicle;
    float lane_x;
    int overtakes;
  };
  const Case cases[] = {{"Sedan", 4, 1}, {"City Bus", 4, 1}, {"Sedan", 12, 0}, {"Tanker", -12, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vehicle) + " at x = " + std::to_string(c.lane_x));
    boot();
    controller().cancel_delayed();  // no other traffic or pickups
    nw::SceneObject* templ = nullptr;
    for (const auto& r : controller().trafficCars)
      if (r->name == c.vehicle) templ = r.get();
    ASSERT_NE(templ, nullptr);
    nw::SceneObject& car = world().clone(*templ);
    car.transform().set_position({c.lane_x, 0, nwc::tuning::kStartZ + 200});
    car.get<trafficCar>()->speed = 0;
    frames(200, [&] { hold_speed(100); });  // 4 s: 400 units, well past it
    EXPECT_EQ(rider().currentState, playerBIKEControl::playerstates::playerLive);
    EXPECT_EQ(GamePlayController::overTakes, c.overtakes);
  }
}

TEST_F(RideScene, ExplosionRestartsWhenClonedFromAFinishedOne) {
  const nw::SceneObject* templ = rider().explosionParticle.get();
  ASSERT_NE(templ, nullptr);
  nw::SceneObject& first = world().clone(*templ);
  frames(2);
  EXPECT_GT(first.transform().local_scale().x, 1);
  frames(int(nwc::tuning::kExplosionTime / kStep) + 2);
  ASSERT_TRUE(first.get<nwc::BurstEffect>()->finished());
  for (nw::Transform* ch : first.transform().children()) EXPECT_FALSE(ch->object().active_self());

  nw::SceneObject& second = world().clone(first);  // what the next dynamite does
  EXPECT_EQ(second.transform().local_scale(), glm::vec3(1));
  for (nw::Transform* ch : second.transform().children()) EXPECT_TRUE(ch->object().active_in_hierarchy());
  EXPECT_FALSE(second.get<nwc::BurstEffect>()->finished());
}

// Each breakage leaves a template without a part the ride needs; the check
// names the template and the part in one line, and the report logs it.
TEST_F(RideScene, ChecksNameTheBrokenTemplateAndItsPart) {
  using Break = std::function<void(GamePlayController&)>;
  auto child = [](nw::SceneObject& o, const char* name) -> nw::SceneObject& {
    return o.transform().find(name)->object();
  };
  struct Case {
    const char* what;
    Break breakage;
    std::vector<std::string> words;  // all in one problem line
  };
  const Case cases[] = {
      {"bike without brake smoke",
       [&](GamePlayController& c) { child(*c.playerBIKEs[2], "Smoke Trail").name = "Smoke"; },
       {"Cruiser Bike", "smokeTrail"}},
      {"bike without wheels",
       [](GamePlayController& c) { c.playerBIKEs[4]->get<playerBIKEControl>()->wheelObjs.clear(); },
       {"Tourer Bike", "wheelObjs"}},
      {"bike without the Player tag",
       [](GamePlayController& c) { c.playerBIKEs[0]->tag = "Rider"; },
       {"Streak Bike", "Player"}},
      {"vehicle with a short close-call volume",
       [&](GamePlayController& c) {
         child(*c.trafficCars[12], "CloseCall").get<nw::BoxCollider>()->set_size({10, 6, 15});
       },
       {"City Bus", "close-call"}},
      {"vehicle without its crash tag",
       [](GamePlayController& c) { c.trafficCars[3]->tag = "car"; },
       {"SUV", "trafficCar"}},
      {"coin without a trigger",
       [](GamePlayController& c) {
         c.coinsParent[1]->transform().children()[0]->object().get<nw::BoxCollider>()->is_trigger = false;
       },
       {"Coins Zigzag", "box trigger"}},
      {"magnet not named as one",
       [](GamePlayController& c) { c.powerPickups[0]->name = "Horseshoe"; },
       {"Horseshoe", "Magnet"}},
      {"dynamite without its tag",
       [](GamePlayController& c) { c.Dynamites[2]->tag = "Crate"; },
       {"Dynamite 100", "tag"}},
      {"fuel can without its tag", [](GamePlayController& c) { c.FuelCan[0]->tag = "Can"; }, {"Fuel Can", "Fuel"}},
      {"too few vehicles", [](GamePlayController& c) { c.trafficCars.pop_back(); }, {"trafficCars", "16"}},
      {"road block without a partner",
       [](GamePlayController& c) { c.roadBlocks[3]->get<RoadGenerator>()->otherRoadBlock.reset(); },
       {"Road Block 3", "otherRoadBlock"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    c.breakage(controller());
    const std::vector<std::string> problems = nwc::ride_template_problems(controller());
    const bool named = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
      return std::all_of(c.words.begin(), c.words.end(),
                         [&](const std::string& w) { return p.find(w) != std::string::npos; });
    });
    EXPECT_TRUE(named) << (problems.empty() ? std::string("no problem found") : "first problem: " + problems.front());

    nw::drain_log();
    EXPECT_EQ(nwc::report_ride_problems(problems), problems.size());
    const std::vector<std::string> logged = nw::drain_log();
    ASSERT_EQ(logged.size(), problems.size());
    EXPECT_EQ(logged.front(), "ride scene: " + problems.front());
  }
}

TEST_F(RideScene, SoundControllerCheckNamesMissingSources) {
  SoundController& s = *world().find_of_type<SoundController>();
  EXPECT_TRUE(nwc::sound_controller_problems(s).empty());
  s.audioSources.pop_back();
  s.gasPickup.reset();
  const std::vector<std::string> p = nwc::sound_controller_problems(s);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NE(p[0].find("three sources"), std::string::npos);
  EXPECT_NE(p[1].find("gasPickup"), std::string::npos);
}

}  // namespace
