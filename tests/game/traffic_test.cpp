// Traffic vehicles: driving, wheels, stopping, removal once passed and
// unseen, vehicle-on-vehicle contacts and the one-heavy-vehicle limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/visibility/visibility_module.h"
#include "game/ride/rider.h"
#include "game/ride/scenery/offscreen_destroyer.h"
#include "game/ride/traffic/heavy_vehicle_limit.h"
#include "game/ride/traffic/traffic_vehicle.h"
#include "game/ride/vertical_speed_needle.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Stands in for the rider: drives along +z and publishes its position.
class TrafficTestBike : public nw::Behaviour {
  NW_COMPONENT(TrafficTestBike, nw::Behaviour)
 public:
  // Speed in units per second along +z. At 0 the bike stays where a test puts it with
  // set_position.
  float forward = 0;
  void update() override {
    transform().translate({0, 0, forward * nw::delta_time()}, nw::Space::World);
    // Published after the move, so later readers in the frame get the new position. A test that
    // moves bikeObj directly must step a frame before this static catches up.
    playerBIKEControl::thisPosition = transform().position();
  }
};

// A bike at the origin with a camera on it looking down the road (+z).
class TrafficTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::Screen::reset();
    world.add_module<nw::PhysicsWorld>();
    world.add_module<nw::VisibilityModule>();
    bikeObj = &world.create("bike");
    bike = &bikeObj->add<TrafficTestBike>();
    // The camera is a child of the bike, so moving the bike past a vehicle also takes that vehicle
    // out of view.
    camObj = &world.create("cam", bikeObj);
    camObj->add<nw::Camera>();
    templates = &world.create("templates");
    // The inactive parent keeps the templates themselves from driving, colliding or claiming the
    // heavy-vehicle flag. Their clones do run.
    templates->set_active(false);
  }

  // A vehicle template: box collider and renderer on an object tagged
  // "trafficCar", two wheels and an empty wheel slot.
  nw::SceneObject& vehicle_template(const std::string& name, float speed, bool heavy = false) {
    auto& o = world.create(name, templates);
    o.tag = "trafficCar";
    auto& car = o.add<trafficCar>();
    car.speed = speed;
    car.wheelTurnSpeed = 90;
    for (const char* w : {"wheelF", "wheelB"}) car.wheelObjs.push_back(world.create(w, &o).transform());
    // The null entry makes every clone's wheel loop meet an empty slot, which it has to skip.
    car.wheelObjs.push_back(nullptr);
    o.add<nw::BoxCollider>().set_size({2, 2, 4});
    o.add<nw::Renderer>().set_mesh(box);
    if (heavy) o.add<JustOneHeavyVechileOnScene>();
    return o;
  }
  nw::SceneObject& spawn(const nw::SceneObject& templ, const glm::vec3& pos, float yaw = 0) {
    auto& o = world.clone(templ);
    // Placed before the next frame, so the vehicle's start work already sees its final position.
    o.transform().set_position(pos);
    o.transform().rotate({0, yaw, 0});
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step_frame(kFrame);
  }
  // A Ref gives null once its object is destroyed. Tests where a vehicle may vanish hold a Ref,
  // because a plain reference would dangle.
  static bool alive(const nw::Ref<nw::SceneObject>& r) { return r.get() != nullptr; }

  // Owns the objects that the raw pointers below refer to.
  nw::World world;
  nw::MeshRef box = nw::Mesh::box({2, 2, 4});
  nw::SceneObject* bikeObj = nullptr;
  TrafficTestBike* bike = nullptr;
  nw::SceneObject* camObj = nullptr;
  nw::SceneObject* templates = nullptr;
};

TEST_F(TrafficTest, DrivesAlongItsOwnAxisAndSpinsItsWheels) {
  auto& templ = vehicle_template("car", 20);
  bike->forward = 100;
  auto& oncoming = spawn(templ, {0, 0, 300}, 180);  // two-way: faces the bike
  // Both vehicles sit at z 300, so the 6 units sideways matter: with bodies 2 wide they leave a
  // gap of 4, and no contact removes them.
  auto& sameWay = spawn(templ, {6, 0, 300});
  frames(1);  // start: the frozen body arrives
  auto* body = oncoming.get<nw::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->constraints, uint8_t(nw::FreezeAll));

  // Measured after the starting frame, so exactly 60 frames, one second, lie between the two
  // readings.
  const float gap0 = oncoming.transform().position().z - bikeObj->transform().position().z;
  const float same0 = sameWay.transform().position().z;
  const glm::quat wheel0 = sameWay.get<trafficCar>()->wheelObjs[0]->local_rotation();
  frames(60);
  const float gap1 = oncoming.transform().position().z - bikeObj->transform().position().z;
  EXPECT_NEAR(gap0 - gap1, 120, 0.05) << "20 units/s toward a bike at 100 closes at 120";
  EXPECT_NEAR(sameWay.transform().position().z - same0, 20, 0.01) << "unturned vehicles drive away";
  EXPECT_NEAR(oncoming.transform().position().y, 0, 1e-4) << "the frozen body ignores gravity";
  // 90 * dt * 2 degrees a frame about the wheel's own x: 180 degrees in a second.
  const glm::quat turned = sameWay.get<trafficCar>()->wheelObjs[0]->local_rotation();
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1. Multiplying on the right turns the wheel about its own axis.
  EXPECT_NEAR(std::abs(glm::dot(turned, wheel0 * nw::euler({180, 0, 0}))), 1, 1e-3);
}

TEST_F(TrafficTest, StopCarStopsDrivingAndWheels) {
  auto& car = spawn(vehicle_template("car", 20), {0, 0, 100});
  frames(2);
  car.send_message("StopCar", {}, false);
  // Read straight after the message with no frame between. One more frame of driving would add 20
  // / 60, about 0.33 units, and fail the exact comparison.
  const glm::vec3 p = car.transform().position();
  const glm::quat w = car.get<trafficCar>()->wheelObjs[1]->rotation();
  frames(30);
  EXPECT_EQ(car.transform().position(), p);
  EXPECT_EQ(car.get<trafficCar>()->wheelObjs[1]->rotation(), w);
  EXPECT_EQ(car.get<trafficCar>()->speed, 0);
  EXPECT_EQ(car.get<trafficCar>()->wheelTurnSpeed, 0);
}

TEST_F(TrafficTest, LeavingTheViewRemovesOnlyVehiclesBehindTheBike) {
  // Speed 0, so only the bike and the camera change what is in view.
  auto& templ = vehicle_template("car", 0);
  nw::Ref<nw::SceneObject> car = spawn(templ, {0, 0, 50});
  frames(2);
  ASSERT_TRUE(car->get<nw::Renderer>()->is_visible());

  // Still ahead of the bike when the camera looks away: it stays.
  camObj->transform().set_local_rotation(nw::euler({0, 90, 0}));
  frames(1);
  ASSERT_FALSE(car->get<nw::Renderer>()->is_visible());
  // Two seconds, twice the removal delay, so a removal wrongly scheduled on leaving the view would
  // have happened by now.
  frames(120);
  EXPECT_TRUE(alive(car));

  // Back in view, then the bike passes it: gone one second after it left the view.
  camObj->transform().set_local_rotation(glm::quat(1, 0, 0, 0));
  frames(1);
  ASSERT_TRUE(car->get<nw::Renderer>()->is_visible());
  bikeObj->transform().set_position({0, 0, 80});
  frames(1);
  ASSERT_FALSE(car->get<nw::Renderer>()->is_visible());
  // 55 frames are about 0.92 s and the 10 that follow make 1.08 s, so the two checks bracket the
  // one-second delay.
  frames(55);
  EXPECT_TRUE(alive(car));
  frames(10);
  EXPECT_FALSE(alive(car));
}

TEST_F(TrafficTest, DestroyerRemovesItsPropAsSoonAsItIsUnseen) {
  auto& prop = world.create("tree");
  prop.transform().set_position({0, 0, 50});
  prop.add<nw::Renderer>().set_mesh(box);
  prop.add<Destroyer>();
  nw::Ref<nw::SceneObject> ref = prop;
  // The prop is in view first, so turning the camera makes it leave the view.
  frames(2);
  ASSERT_TRUE(alive(ref));
  camObj->transform().set_local_rotation(nw::euler({0, 180, 0}));  // ahead or not, it goes
  frames(1);                                                       // out of view in this frame's phase 9
  frames(1);                                                       // destroyed in the next destroy phase
  EXPECT_FALSE(alive(ref));
}

// What a vehicle runs into decides whether it vanishes.
struct ContactCase {
  // Given to the plain block. For a vehicle it only labels the trace, since the clone takes its
  // tag from the template.
  const char* otherTag;
  bool otherIsVehicle;
  bool vehicleVanishes;
};

TEST_F(TrafficTest, ContactWithTrafficDestroysTheVehicle) {
  const ContactCase cases[] = {
      {"trafficCar", true, true},  // two vehicles spawned into each other: both go
      {"traffic", false, true},    // anything tagged with "traffic"
      {"Player", false, false},    // the bike is the rider's business
      {"Untagged", false, false},
  };
  auto& templ = vehicle_template("car", 0);
  float x = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.otherTag);
    // Survivors of earlier cases stay in the world, so each case gets its own place 20 units
    // further along x.
    x += 20;
    nw::Ref<nw::SceneObject> car = spawn(templ, {x, 0, 40});
    nw::Ref<nw::SceneObject> other;
    if (c.otherIsVehicle) {
      // Offset by 1 in x and z, less than the body size of 2 by 4, so the two boxes overlap from
      // the start.
      other = spawn(templ, {x + 1, 0, 41});
    } else {
      auto& o = world.create("block");
      o.tag = c.otherTag;
      o.transform().set_position({x + 1, 0, 41});
      o.add<nw::BoxCollider>().set_size({2, 2, 2});
      // Without gravity the block stays level with the vehicle instead of falling away.
      o.add<nw::Rigidbody>().use_gravity = false;
      other = o;
    }
    frames(3);
    EXPECT_EQ(alive(car), !c.vehicleVanishes);
    if (c.otherIsVehicle) { EXPECT_FALSE(alive(other)) << "both vehicles of a pair vanish"; }
  }
}

class HeavyVehicleTest : public TrafficTest {
 protected:
  void SetUp() override {
    // The base setup must come first, as it creates the parent and the mesh that vehicle_template
    // uses.
    TrafficTest::SetUp();
    heavy = &vehicle_template("truck", 0, true);
  }
  nw::SceneObject* heavy = nullptr;
};

TEST_F(HeavyVehicleTest, SecondHeavyVehicleVanishesAtItsStartAndLeavesTheFlag) {
  nw::Ref<nw::SceneObject> first = spawn(*heavy, {0, 0, 60});
  frames(1);
  EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  // 60 units further on and in another lane, so no contact can explain its removal.
  nw::Ref<nw::SceneObject> second = spawn(*heavy, {6, 0, 120});
  frames(1);
  EXPECT_FALSE(alive(second));
  EXPECT_TRUE(alive(first));
  EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene) << "the one that vanished never owned the flag";
}

TEST_F(HeavyVehicleTest, PassingTheHeavyVehicleFreesTheSlotAtOnce) {
  nw::Ref<nw::SceneObject> first = spawn(*heavy, {0, 0, 50});
  frames(2);
  bikeObj->transform().set_position({0, 0, 90});
  frames(1);  // out of view behind the bike: the slot is free, the truck goes 1 s later
  EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  EXPECT_TRUE(alive(first));
  nw::Ref<nw::SceneObject> next = spawn(*heavy, {0, 0, 300});
  // About 1.17 s, long enough for the first truck's delayed destruction to happen while the next
  // one holds the flag. Clearing the flag without checking ownership would fail the last check.
  frames(70);
  EXPECT_FALSE(alive(first));
  EXPECT_TRUE(alive(next));
  EXPECT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene) << "the late destroy leaves the new owner alone";
}

TEST_F(HeavyVehicleTest, HeavyVehicleLostToACollisionFreesTheSlot) {
  auto& car = vehicle_template("car", 0);
  nw::Ref<nw::SceneObject> truck = spawn(*heavy, {0, 0, 60});
  frames(1);
  ASSERT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  // Overlaps the truck while the bike is still behind it, so the flag has to be released by the
  // destruction, not by being passed.
  spawn(car, {1, 0, 61});
  frames(3);
  ASSERT_FALSE(alive(truck));
  EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  nw::Ref<nw::SceneObject> next = spawn(*heavy, {0, 0, 200});
  frames(2);
  EXPECT_TRUE(alive(next)) << "heavy vehicles are not banned for the rest of the process";
}

TEST_F(HeavyVehicleTest, UnloadingTheRideFreesTheSlot) {
  // The truck belongs to the scene and has neither collider nor renderer, so unloading is what
  // ends it.
  world.add_scene({"highWayGameplay", {}, [](nw::World& w) {
                     auto& t = w.create("truck");
                     t.add<trafficCar>();
                     t.add<JustOneHeavyVechileOnScene>();
                   }});
  world.add_scene({"MainMenu", {}, [](nw::World&) {}});
  world.load_scene("highWayGameplay");
  frames(3);
  ASSERT_TRUE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  world.load_scene("MainMenu");
  frames(1);
  // The flag is static and survives a scene change. Left set, it would make the first heavy
  // vehicle of the next ride vanish at its start.
  EXPECT_FALSE(JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
}

TEST_F(TrafficTest, RigidSpeedTurnsTheNeedleByVerticalSpeed) {
  auto& o = world.create("gauge");
  auto& body = o.add<nw::Rigidbody>();
  // Kinematic, so gravity does not change the velocity set below.
  body.is_kinematic = true;
  body.set_velocity({0, 30, 0});
  auto& needle = world.create("needle");
  o.add<rigidSpeed>().needle = needle.transform();
  frames(2);
  // One degree about z for each unit of vertical speed: 30 up gives 30 degrees.
  EXPECT_NEAR(std::abs(glm::dot(needle.transform().rotation(), nw::euler({0, 0, 30}))), 1, 1e-5);
}

TEST(TrafficTemplateCheck, ReportsWhatAVehicleTemplateLacks) {
  nw::World world;
  auto& good = world.create("good");
  good.tag = "trafficCar";
  good.add<trafficCar>();
  good.add<nw::BoxCollider>();
  good.add<nw::Renderer>();
  // An empty list means the template has everything it needs.
  EXPECT_TRUE(trafficCar::missing_parts(good).empty());

  auto& bare = world.create("bare");
  bare.add<nw::BoxCollider>();
  const auto problems = trafficCar::missing_parts(bare);
  // An ASSERT, because the lines below index three entries. They also fix the order: component,
  // tag, renderer.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("no trafficCar"), std::string::npos);
  EXPECT_NE(problems[1].find("\"trafficCar\""), std::string::npos);
  EXPECT_NE(problems[2].find("renderer"), std::string::npos);
}

}  // namespace
