// Riding into a vehicle in the real ride scene, as a player does: throttle
// held, steering into a lane, into the back of a vehicle driving ahead (or
// the front of one coming the other way). The bike crashes at the first
// touch, never held behind the vehicle, with the crash's steps in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "content/ride_tuning.h"
#include "content/scenes/ride_scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/frontend/mode_selection.h"
#include "game/presentation/hud/touch_pedals.h"
#include "game/presentation/ride_sounds.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/ride/traffic/traffic_vehicle.h"
#include "tests/app/booted_game.h"

namespace {

// What the rider and the hit vehicle look like when `gameEnded` is raised.
struct AtGameEnded : nw::Object {
  int raised = 0;
  float throttle = -1, turn = -1, wheels = -1, nitrous_factor = -1, time_scale = -1, vehicle_speed = -1;
  glm::vec3 velocity{-1};
  bool ended_flag = false, frozen = true, live = false, collider_on = false;
  playerBIKEControl* rider = nullptr;
  trafficCar* vehicle = nullptr;
  void on(nw::Object*, const nw::EventArgs&) {
    ++raised;
    throttle = btnRace::bikeSpeedValue;
    turn = rider->turnSpeed;
    wheels = rider->wheelSpeed;
    nitrous_factor = playerBIKEControl::isDoubleSpeed;
    auto* rb = rider->object().get<nw::Rigidbody>();
    velocity = rb->velocity();
    frozen = rb->constraints == nw::FreezeAll;
    ended_flag = GamePlayController::isGameEnded;
    time_scale = nw::time_scale();
    vehicle_speed = vehicle->speed;
    live = rider->currentState == playerBIKEControl::playerstates::playerLive;
    collider_on = rider->object().get<nw::BoxCollider>()->enabled();
  }
};

struct Case {
  int traffic_mode;  // 0 one-way, 1 two-way
  int lane;          // index into the lane list
  const char* where;
  const char* vehicle;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.where << ", " << c.vehicle; }

class TrafficCrash : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    levelSelection::trafficMode = GetParam().traffic_mode;
    nwa::Options o;
    o.fresh = true;
    o.seed = 5;
    game_.launch(o);
    world().load_scene_now(world().scene_index(nwc::kRideSceneName));
    world().step_frame(kFrame);
  }
  void TearDown() override {
    playerBIKEControl::gameEnded.unsubscribe(seen_, &AtGameEnded::on);
    nw::Input::current().scripted().release_axis("Horizontal");
    nw::Input::current().scripted().release_axis("Vertical");
    game_.shut_down();
    levelSelection::trafficMode = 0;
  }

  nw::World& world() { return game_.world(); }
  GamePlayController& controller() { return *world().find_of_type<GamePlayController>(); }
  nw::SceneObject& bike() { return *controller().playerObj.get(); }
  playerBIKEControl& rider() { return *bike().get<playerBIKEControl>(); }
  nlohmann::json ask(const std::string& line) { return game_.ask(line); }

  // A clone of the named template, placed and turned as the spawner does.
  trafficCar& place_vehicle(const char* name, int lane, float ahead) {
    nw::SceneObject* templ = nullptr;
    for (const auto& r : controller().trafficCars)
      if (r && r->name == name) templ = r.get();
    EXPECT_NE(templ, nullptr) << name;
    nw::SceneObject& car = world().clone(*templ);
    if (lane <= 1 && levelSelection::trafficMode != 0) car.transform().rotate({0, 180, 0}, nw::Space::Self);
    car.transform().set_position(
        {controller().trafficPositions[size_t(lane)], 0, bike().transform().position().z + ahead});
    return *car.get<trafficCar>();
  }

  static constexpr double kFrame = 1.0 / 60;
  nwatest::BootedGame game_{"nw_crash"};
  AtGameEnded seen_;
};

TEST_P(TrafficCrash, CrashesAtFirstTouchInOrder) {
  const Case& c = GetParam();
  controller().cancel_delayed();  // no other traffic, pickups or dynamite
  trafficCar& car = place_vehicle(c.vehicle, c.lane, 200);
  const float car_speed = car.speed;
  const bool oncoming = c.lane <= 1 && c.traffic_mode != 0;
  const float lane_x = controller().trafficPositions[size_t(c.lane)];
  seen_.rider = &rider();
  seen_.vehicle = &car;
  playerBIKEControl::gameEnded.subscribe(seen_, &AtGameEnded::on);
  ask("audio");  // drop the sounds so far

  // Full throttle, steering until the bike is in the lane (or on the limit
  // past an outer lane), as a player holding Up and Left or Right does.
  auto& input = nw::Input::current().scripted();
  input.hold_axis("Vertical", 1);
  const float target = std::clamp(lane_x, rider().limits[0], rider().limits[1]);
  int frames = 0, live_frames = 0, held_from = -1;
  float last_speed = 0;
  for (; frames < 600 && rider().currentState == playerBIKEControl::playerstates::playerLive; ++frames) {
    const float x = bike().transform().position().x;
    input.hold_axis("Horizontal", std::abs(x - target) < 0.6f ? 0.0f : (target > x ? 1.0f : -1.0f));
    world().step_frame(kFrame);
    if (rider().currentState != playerBIKEControl::playerstates::playerLive) break;
    ++live_frames;
    if (live_frames > 30 && held_from < 0 && playerBIKEControl::CurrentBikeSpeed < last_speed * 0.9f)
      held_from = frames;
    last_speed = playerBIKEControl::CurrentBikeSpeed;
  }
  EXPECT_EQ(held_from, -1) << "once under way the speed never drops: nothing holds the bike back";
  ASSERT_EQ(rider().currentState, playerBIKEControl::playerstates::Playerdead) << "no crash in 10 s";
  EXPECT_GT(last_speed, 50) << "crashed under way";
  EXPECT_NEAR(bike().transform().position().x, target, 0.6f);

  // At the first touch: the bike's front on the vehicle's end that faces it.
  const auto* hull = car.object().get<nw::BoxCollider>();
  const float facing_end = car.transform().position().z - hull->size().z * 0.5f;
  const float bike_front = bike().transform().position().z + nwc::tuning::kBikeColliderSize.z * 0.5f;
  // A vehicle coming the other way may have driven a frame's length into the
  // bike since the last step; one driving away cannot have.
  const float reach = oncoming ? car_speed * float(kFrame) : 0.0f;
  EXPECT_NEAR(bike_front, facing_end - reach * 0.5f, reach * 0.5f + 0.05f) << (oncoming ? "head-on" : "rear-end");

  // Steps 1 and 2 of the crash had run when gameEnded was raised, the rest not yet.
  EXPECT_EQ(seen_.raised, 1);
  EXPECT_EQ(seen_.throttle, 0.0f);
  EXPECT_EQ(seen_.wheels, 0.0f);
  EXPECT_EQ(seen_.turn, 0.0f);
  EXPECT_EQ(seen_.velocity, glm::vec3(0));
  EXPECT_EQ(seen_.nitrous_factor, 1.0f);
  EXPECT_TRUE(seen_.ended_flag);
  EXPECT_EQ(seen_.time_scale, 1.0f) << "time slows after the event";
  EXPECT_FALSE(seen_.frozen) << "the body freezes after the event";
  EXPECT_NE(seen_.vehicle_speed, 0.0f) << "the vehicle stops after the event";
  EXPECT_TRUE(seen_.live) << "the rider falls after the event";
  EXPECT_TRUE(seen_.collider_on);

  // And then the rest, by the end of that frame.
  EXPECT_EQ(nw::time_scale(), 0.5f);
  EXPECT_EQ(bike().get<nw::Rigidbody>()->constraints, nw::FreezeAll);
  EXPECT_EQ(car.speed, 0.0f);
  EXPECT_EQ(car.wheelTurnSpeed, 0.0f);
  EXPECT_FALSE(bike().get<nw::BoxCollider>()->enabled());
  const std::string crash_clip = SoundController::Static->BIKECrashSound->name;
  int crash_sounds = 0;
  const auto sounds = ask("audio");
  for (const auto& e : sounds["events"]) crash_sounds += e["clip"] == crash_clip;
  EXPECT_EQ(crash_sounds, 1) << crash_clip << " in " << sounds.dump();

  // The hit vehicle turns to -25, 0 or +25 degrees and stays put.
  const glm::vec3 stopped_at = car.transform().position();
  for (int i = 0; i < 150; ++i) world().step_frame(kFrame);  // 1.25 s of game time at half speed
  EXPECT_EQ(car.transform().position(), stopped_at);
  const glm::vec3 fwd = car.transform().rotation() * glm::vec3(0, 0, 1);
  const float yaw = glm::degrees(std::atan2(fwd.x, fwd.z));
  EXPECT_TRUE(std::abs(yaw) < 0.1f || std::abs(std::abs(yaw) - 25) < 0.1f) << yaw;
  EXPECT_EQ(seen_.raised, 1) << "one crash";
}

const Case kCases[] = {
    {0, 0, "one-way, left edge", "Minibus"},           {0, 1, "one-way, mid-road left", "Sedan"},
    {0, 2, "one-way, mid-road right", "Van"},          {0, 3, "one-way, right edge", "Compact"},
    {1, 0, "two-way, left edge (head-on)", "Minibus"}, {1, 1, "two-way, mid-road left (head-on)", "Sedan"},
    {1, 2, "two-way, mid-road right", "Van"},          {1, 3, "two-way, right edge", "Compact"},
};

INSTANTIATE_TEST_SUITE_P(Lanes, TrafficCrash, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n;
  for (const char* p = info.param.where; *p; ++p)
    if (isalnum(static_cast<unsigned char>(*p))) n += *p;
    else if (!n.empty() && n.back() != '_') n += '_';
  while (!n.empty() && n.back() == '_') n.pop_back();
  return n;
});

}  // namespace
