// Physics through the real world: bodies, colliders, notifications, sweeps,
// ray casts; plus the bounds tree and the shape tests underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/aabb_tree.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shapes.h"

namespace {

// Most tests here drive a nw::World in fixed steps and compare the physics callbacks it makes with
// an expected record. PhysicsProbe behaviours append one string per callback to a single static
// journal, and count() reads it back. The fixture empties the journal before a test, while tests
// that build their own worlds clear it themselves, since entries would otherwise carry over. box()
// and body() set up the scene, steps() advances it, and the checks follow. The last groups need no
// world: they call the shape functions and the bounds tree directly and compare them with
// hand-worked geometry or a brute-force search.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Matches whole entries only, so a zero expectation means something only when the text is spelled
// exactly as write() builds it, receiver first.
int count(const std::string& entry) { return int(std::count(journal().begin(), journal().end(), entry)); }

// Writes "<receiver>.<event>.<other object>" for every physics callback.
class PhysicsProbe : public nw::Behaviour {
  NW_COMPONENT(PhysicsProbe, nw::Behaviour)
 public:
  // Optional hook, run after the entry is written, so a hook that destroys or disables a collider
  // still leaves its own notification in the journal.
  std::function<void(nw::Collider&)> on_enter;
  // Copies of the collisions in order of arrival. They hold pointers to colliders and objects, so
  // compare them while those objects are alive.
  std::vector<nw::Collision> contacts;
  void on_collision_enter(const nw::Collision& c) override {
    contacts.push_back(c);
    write("contact", c.object->name);
  }
  void on_trigger_enter(nw::Collider& c) override {
    write("enter", c.object().name);
    if (on_enter) on_enter(c);
  }
  void on_trigger_exit(nw::Collider& c) override { write("exit", c.object().name); }
  // The last part is the object holding the other collider, not the owner of its body: a coin
  // touched by a bike's child logs "Coin.enter.Hull", never "Coin.enter.Bike".
  void write(const char* what, const std::string& other) {
    journal().push_back(object().name + "." + what + "." + other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }

  nw::World w;
  // Initialised from w, so it must stay declared after it. The module joins before any object
  // exists; PhysicsModule below covers the opposite order.
  nw::PhysicsWorld& pw = w.add_module<nw::PhysicsWorld>();

  // One fixed step is 0.02 s, so a speed of 50 units/s moves a body 1 unit per step. The distances
  // and step counts in the tests are worked out from this.
  void steps(int n = 1) {
    for (int i = 0; i < n; ++i) w.step_frame(nw::Time::kFixedStep);
  }
  // The result has no body of its own and counts as static unless body() is called on it or its
  // parent has a body. Each box also gets a probe, so child colliders log what they hear too.
  nw::SceneObject& box(const char* name, glm::vec3 pos, glm::vec3 size, bool trigger = false,
                       nw::SceneObject* parent = nullptr) {
    auto& o = w.create(name, parent);
    o.transform().set_position(pos);
    auto& c = o.add<nw::BoxCollider>();
    c.set_size(size);
    c.is_trigger = trigger;
    o.add<PhysicsProbe>();
    return o;
  }
  // A body without gravity moving at `vel`, with one small box collider.
  nw::Rigidbody& body(nw::SceneObject& o, glm::vec3 vel) {
    auto& rb = o.add<nw::Rigidbody>();
    // Without gravity the velocity stays as set until something is hit, which lets the tests work
    // out positions by hand.
    rb.use_gravity = false;
    rb.set_velocity(vel);
    return rb;
  }
};

// ---------------------------------------------------------------- who hears what

TEST_F(PhysicsTest, TriggerNotifiesColliderObjectAndBodyOwnerOnce) {
  box("Coin", {0, 0, 3}, glm::vec3(1), true);
  auto& bike = w.create("Bike");
  bike.add<PhysicsProbe>();
  body(bike, {0, 0, 50});
  box("Hull", {0, 0, 0}, glm::vec3(0.5f), false, &bike);  // compound: collider on a child
  auto& solo = box("Solo", {5, 0, 0}, glm::vec3(0.5f));   // collider on the body's own object
  body(solo, {0, 0, 50});
  box("Coin2", {5, 0, 3}, glm::vec3(1), true);

  // Each step moves 1 unit. After two steps the hull ends at z = 2.25, short of the coin's near
  // face at 2.5; the third step brings the overlap. The fourth puts the hull's rear at 3.75, past
  // the far face at 3.5, so the exits fall in the next batch.
  steps(3);  // reaches z = 3
  EXPECT_EQ(count("Coin.enter.Hull"), 1);
  EXPECT_EQ(count("Hull.enter.Coin"), 1);
  EXPECT_EQ(count("Bike.enter.Coin"), 1) << "the body owner hears its child's trigger";
  EXPECT_EQ(count("Solo.enter.Coin2"), 1) << "collider object and body owner are one object: once";
  EXPECT_EQ(count("Coin2.enter.Solo"), 1);

  steps(3);  // well past
  EXPECT_EQ(count("Coin.exit.Hull"), 1);
  EXPECT_EQ(count("Bike.exit.Coin"), 1);
  EXPECT_EQ(count("Hull.exit.Coin"), 1);
  EXPECT_EQ(count("Solo.exit.Coin2"), 1);
  // Five enters and five exits: three each for the compound pair (Coin, Hull, Bike) and two each
  // for Solo and Coin2. The lanes are 5 units apart in x, so they never mix.
  EXPECT_EQ(journal().size(), 10u) << "nothing else, and nothing repeated while overlapping";
}

TEST_F(PhysicsTest, ContactGoesToBodyOwnersWithTheOtherSidesData) {
  auto& wall = box("Wall", {0, 0, 2}, {4, 4, 1});
  auto& bike = w.create("Bike");
  auto& probe = bike.add<PhysicsProbe>();
  body(bike, {0, 0, 20});
  auto& hull = box("Hull", {0, 0, 0}, glm::vec3(0.5f), false, &bike);
  // It reaches 0.15 ahead of the bike, so with the bike stopped at z = 1.25 it ends at 1.40, short
  // of the wall face at 1.5. Made longer than the hull, it would touch the wall and add trigger
  // entries.
  box("Reach", {0, 0, 0}, glm::vec3(0.3f), true, &bike);  // same body: never pairs with the hull

  // The hull's front has 1.25 units to go at 0.4 a step, so it touches in the fourth step. The
  // other six check that a lasting contact is not reported again.
  steps(10);
  EXPECT_EQ(journal().size(), 2u);
  // The sum alone would accept one side reported twice; the two contacts.size() checks below rule
  // that out.
  EXPECT_EQ(count("Wall.contact.Hull") + count("Bike.contact.Wall"), 2);
  ASSERT_EQ(probe.contacts.size(), 1u) << "a lasting contact begins once";
  const nw::Collision& c = probe.contacts[0];
  EXPECT_EQ(c.collider, wall.get<nw::BoxCollider>());
  EXPECT_EQ(c.object, &wall);
  EXPECT_EQ(c.body_object, &wall) << "a static collider is its own body object";
  EXPECT_NEAR(c.point.z, 1.5f, 0.05f);
  // Relative velocity is the receiver's minus the other side's, taken before the contact stops the
  // bike: 20 - 0 here, and 0 - 20 for the wall below.
  EXPECT_NEAR(c.relative_velocity.z, 20.0f, 1e-3f);

  auto& wall_probe = *wall.get<PhysicsProbe>();
  ASSERT_EQ(wall_probe.contacts.size(), 1u);
  EXPECT_EQ(wall_probe.contacts[0].collider, hull.get<nw::BoxCollider>());
  EXPECT_EQ(wall_probe.contacts[0].object, &hull);
  EXPECT_EQ(wall_probe.contacts[0].body_object, &bike);
  EXPECT_NEAR(wall_probe.contacts[0].relative_velocity.z, -20.0f, 1e-3f);
  EXPECT_TRUE(hull.get<PhysicsProbe>()->contacts.empty()) << "contacts go to the body's object, not the child";

  // The wall stopped the bike on its face.
  EXPECT_NEAR(bike.transform().position().z, 1.5f - 0.25f, 0.02f);
  EXPECT_NEAR(bike.get<nw::Rigidbody>()->velocity().z, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, FrozenBodiesMovedByTransformStillMeet) {
  // Two traffic cars: bodies with every axis frozen, driven by their transform.
  auto& a = box("CarA", {0, 0, 0}, {2, 1, 4});
  auto& b = box("CarB", {0, 0, 10}, {2, 1, 4});
  for (auto* o : {&a, &b}) o->add<nw::Rigidbody>().constraints = nw::FreezeAll;
  steps(2);
  EXPECT_TRUE(journal().empty());
  // Both cars are 4 long, so centres 3 apart overlap by 1 along z, and the 0.5 shift in x is well
  // inside their width of 2. At the first distance of 10 there was a gap of 6.
  b.transform().set_position({0.5f, 0, 3});
  steps(2);
  EXPECT_EQ(count("CarA.contact.CarB"), 1);
  EXPECT_EQ(count("CarB.contact.CarA"), 1);
  EXPECT_EQ(b.transform().position(), glm::vec3(0.5f, 0, 3)) << "frozen bodies are not pushed";
}

TEST_F(PhysicsTest, StaticAgainstStaticNeverNotifies) {
  // The triggers overlap from the start, with centres 0.5 apart and half sizes of 1. An empty
  // journal therefore means that pairs without a body are skipped, not that nothing touched.
  box("T1", {0, 0, 0}, glm::vec3(2), true);
  box("T2", {0.5f, 0, 0}, glm::vec3(2), true);
  auto& solid = box("S", {10, 0, 0}, glm::vec3(1));
  steps(2);
  solid.transform().set_position({0, 0, 0});  // moved into both triggers
  steps(3);
  EXPECT_TRUE(journal().empty());
}

TEST_F(PhysicsTest, TriggerAgainstTriggerCountsWhenABodyIsInvolved) {
  box("Zone", {0, 0, 0}, glm::vec3(2), true);
  auto& sensor = box("Sensor", {0, 0, -4}, glm::vec3(1), true);
  body(sensor, {0, 0, 50});
  // The sensor advances 1 unit a step from z = -4. Its front passes the zone's face at -1 during
  // the third step, and after the fourth it sits at the zone's centre, still inside, so no exit is
  // due.
  steps(4);
  EXPECT_EQ(count("Zone.enter.Sensor"), 1);
  EXPECT_EQ(count("Sensor.enter.Zone"), 1);
}

// ---------------------------------------------------------------- silent ends

TEST_F(PhysicsTest, LeavingTheWorldEndsOverlapsSilently) {
  struct Case {
    const char* name;
    std::function<void(nw::World&, nw::SceneObject&)> leave;
    std::function<void(nw::SceneObject&)> come_back;  // empty when the object is gone
  };
  const Case cases[] = {
      {"disable collider", [](nw::World&, nw::SceneObject& o) { o.get<nw::BoxCollider>()->set_enabled(false); },
       [](nw::SceneObject& o) { o.get<nw::BoxCollider>()->set_enabled(true); }},
      {"deactivate object", [](nw::World&, nw::SceneObject& o) { o.set_active(false); },
       [](nw::SceneObject& o) { o.set_active(true); }},
      {"destroy collider", [](nw::World& w, nw::SceneObject& o) { w.destroy(*o.get<nw::BoxCollider>()); }, nullptr},
      {"destroy object", [](nw::World& w, nw::SceneObject& o) { w.destroy(o); }, nullptr},
  };
  // Each way of leaving is tried from both sides, eight runs in all, because the overlap must end
  // whether the trigger or the body is the one that goes.
  for (const Case& c : cases)
    for (bool act_on_trigger : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (act_on_trigger ? " (trigger side)" : " (body side)"));
      // A new world for each run keeps objects of earlier runs out; the fixture's own world stays
      // idle. The journal is shared between worlds, so it has to be cleared as well.
      nw::World world;
      world.add_module<nw::PhysicsWorld>();
      journal().clear();
      auto& coin = world.create("Coin");
      coin.add<nw::BoxCollider>().is_trigger = true;
      coin.add<PhysicsProbe>();
      auto& bike = world.create("Bike");
      bike.transform().set_position({0, 0, 0.2f});
      bike.add<nw::BoxCollider>().set_size(glm::vec3(0.5f));
      bike.add<nw::Rigidbody>().use_gravity = false;
      bike.add<PhysicsProbe>();
      world.step_frame(0.02);
      ASSERT_EQ(count("Bike.enter.Coin"), 1);
      ASSERT_EQ(count("Coin.enter.Bike"), 1);

      nw::SceneObject& actor = act_on_trigger ? coin : bike;
      // Nothing moves in this scene, so the overlap can end only through this call. The three
      // steps after it give a late exit time to show up.
      c.leave(world, actor);
      for (int i = 0; i < 3; ++i) world.step_frame(0.02);
      EXPECT_EQ(count("Bike.exit.Coin") + count("Coin.exit.Bike"), 0);
      if (c.come_back) {
        c.come_back(actor);
        world.step_frame(0.02);
        // The count covers the whole run: one enter before leaving and one after the return.
        EXPECT_EQ(count("Bike.enter.Coin"), 2) << "coming back is a fresh overlap";
      }
    }
}

TEST_F(PhysicsTest, DestroyInsideANotificationKeepsTheStepConsistent) {
  box("CoinA", {-0.3f, 0, 2}, glm::vec3(0.5f), true);
  box("CoinB", {0.3f, 0, 2}, glm::vec3(0.5f), true);
  // At 1.2 wide the bike spans x from -0.6 to 0.6 and covers both coins, which lie between -0.55
  // and 0.55. It moves 2 units a step, so one step lands it on both.
  auto& bike = box("Bike", {0, 0, 0}, {1.2f, 0.5f, 0.5f});
  body(bike, {0, 0, 100});  // reaches both coins in the same step
  bike.get<PhysicsProbe>()->on_enter = [&](nw::Collider& c) { w.destroy(c.object()); };
  steps(1);
  // The first coin is destroyed while the other notification of the same step is still due, and
  // that one must arrive too.
  EXPECT_EQ(count("Bike.enter.CoinA") + count("Bike.enter.CoinB"), 2);
  steps(3);
  // Only the bike's collider is left, so both destroyed coins have been taken out of the physics
  // world.
  EXPECT_EQ(pw.collider_count(), 1u);
  EXPECT_EQ(count("Bike.exit.CoinA") + count("Bike.exit.CoinB"), 0) << "destroyed colliders leave silently";
}

TEST_F(PhysicsTest, ColliderDisabledInsideANotificationGetsNoMoreThatStep) {
  box("CoinA", {-0.3f, 0, 2}, glm::vec3(0.5f), true);
  box("CoinB", {0.3f, 0, 2}, glm::vec3(0.5f), true);
  auto& bike = box("Bike", {0, 0, 0}, {1.2f, 0.5f, 0.5f});
  body(bike, {0, 0, 100});
  // Like the rider after a crash: its collider goes off at the first touch;
  // the second behaviour on the bike must not hear that touch either.
  bike.get<PhysicsProbe>()->on_enter = [&](nw::Collider&) { bike.get<nw::BoxCollider>()->set_enabled(false); };
  // Shares the object's name with the first probe, so if it heard the touch it would add a second,
  // identical entry and the sum below would be 2.
  bike.add<PhysicsProbe>();
  steps(1);
  // Which coin is handled first is not fixed, so the test reads the outcome and holds each coin to
  // the matching count.
  const int a = count("Bike.enter.CoinA"), b = count("Bike.enter.CoinB");
  EXPECT_EQ(a + b, 1);
  EXPECT_EQ(count("CoinA.enter.Bike"), a) << "the coin that was not reached first hears nothing either";
  EXPECT_EQ(count("CoinB.enter.Bike"), b);
}

TEST_F(PhysicsTest, DisableAndEnableBetweenStepsIsAFreshEnter) {
  auto& coin = box("Coin", {0, 0, 0}, glm::vec3(1), true);
  auto& bike = box("Bike", {0, 0, 0.2f}, glm::vec3(0.5f));
  body(bike, {0, 0, 0});
  steps(1);
  auto* c = coin.get<nw::BoxCollider>();
  c->set_enabled(false);
  c->set_enabled(true);  // same slot, new life, before any step saw it gone
  // The collider ends up enabled and overlapping just as before, so comparing overlaps between
  // steps alone would show no change. The second enter proves that the toggle itself ended the old
  // pair.
  steps(2);
  EXPECT_EQ(count("Bike.enter.Coin"), 2);
  EXPECT_EQ(count("Bike.exit.Coin"), 0);
}

// ---------------------------------------------------------------- fast bodies

TEST_F(PhysicsTest, FastBodyCannotSkipAThinTrigger) {
  // 230 units/s is 4.6 units a step: the discrete positions 4.6 and 9.2 both
  // miss a 1-unit trigger at z = 7.
  enum Shape { Box, Sphere, Capsule };
  struct Case {
    const char* name;
    Shape shape;
    float trigger_yaw;
  };
  const Case cases[] = {
      {"box", Box, 0}, {"sphere", Sphere, 0}, {"capsule", Capsule, 0}, {"box, turned trigger", Box, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nw::World world;
    world.add_module<nw::PhysicsWorld>();
    journal().clear();
    auto& gate = world.create("Gate");
    gate.transform().set_position({0, 0, 7});
    gate.transform().set_rotation(nw::euler(0, c.trigger_yaw, 0));
    gate.add<nw::BoxCollider>().is_trigger = true;
    auto& bike = world.create("Bike");
    bike.add<PhysicsProbe>();
    if (c.shape == Box) bike.add<nw::BoxCollider>().set_size(glm::vec3(0.5f));
    if (c.shape == Sphere) bike.add<nw::SphereCollider>().set_radius(0.25f);
    if (c.shape == Capsule) {
      auto& cap = bike.add<nw::CapsuleCollider>();
      cap.set_radius(0.2f);
      cap.set_height(0.6f);
      cap.set_direction(2);
    }
    auto& rb = bike.add<nw::Rigidbody>();
    rb.use_gravity = false;
    rb.set_velocity({0, 0, 230});
    world.step_frame(0.02);
    EXPECT_TRUE(journal().empty());
    // This step sweeps from 4.6 to 9.2, across the gate's 6.5 to 7.5. The body is outside the gate
    // at both ends, so only a test along the path can report the enter.
    world.step_frame(0.02);
    EXPECT_EQ(journal(), std::vector<std::string>{"Bike.enter.Gate"});
    // A pass-through still gives a complete pair: the exit comes one step after the enter. Only
    // the bike has a probe, so the journal holds its side alone and can be compared whole.
    world.step_frame(0.02);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Bike.enter.Gate", "Bike.exit.Gate"}));
  }
}

TEST_F(PhysicsTest, FastBodiesMovingTogetherDoNotMeet) {
  // A close-call volume riding with a car just ahead of the bike, both at
  // 230 units/s: each must see the other where it is in the same step.
  auto& bike = box("Bike", {0, 0, 0}, glm::vec3(1));
  body(bike, {0, 0, 230});
  // The gap between the two boxes is 0.5, while each moves 4.6 a step. Sweeping the bike against
  // the place where the volume stood would report a false touch.
  auto& volume = box("Volume", {0, 0, 1.5f}, glm::vec3(1), true);
  body(volume, {0, 0, 230});
  steps(5);
  EXPECT_TRUE(journal().empty());
  // With the volume at rest, the bike closes the 0.5 gap within the next step.
  volume.get<nw::Rigidbody>()->set_velocity({0, 0, 0});  // now the bike runs into it
  steps(1);
  EXPECT_EQ(count("Bike.enter.Volume"), 1);
}

TEST_F(PhysicsTest, FastBodyStopsAtAThinSolid) {
  for (bool sphere : {false, true}) {
    SCOPED_TRACE(sphere ? "sphere" : "box");
    nw::World world;
    world.add_module<nw::PhysicsWorld>();
    journal().clear();
    auto& wall = world.create("Wall");
    wall.transform().set_position({0, 0, 7});
    wall.add<nw::BoxCollider>().set_size({4, 4, 1});
    auto& bike = world.create("Bike");
    bike.add<PhysicsProbe>();
    if (sphere) bike.add<nw::SphereCollider>().set_radius(0.25f);
    else bike.add<nw::BoxCollider>().set_size(glm::vec3(0.5f));
    auto& rb = bike.add<nw::Rigidbody>();
    rb.use_gravity = false;
    rb.set_velocity({0, 0, 230});
    // Unhindered, four steps would carry the bike to z = 18.4. It has to stop at 7 - 0.5 - 0.25 =
    // 6.25, the wall's near face less half the bike's size or the sphere's radius.
    for (int i = 0; i < 4; ++i) world.step_frame(0.02);
    EXPECT_EQ(journal(), std::vector<std::string>{"Bike.contact.Wall"});
    EXPECT_NEAR(bike.transform().position().z, 6.25f, 0.02f) << "stopped on the near face";
    EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-3f);
  }
}

TEST_F(PhysicsTest, RestingOnTheGroundKeepsOneContactAndSlides) {
  box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  auto& bike = box("Bike", {0, 1, 0}, glm::vec3(0.5f));
  auto& rb = bike.add<nw::Rigidbody>();  // with gravity
  // The ground's top is at y = 0, so the box falls 0.75 before resting with its centre at 0.25.
  // That takes about 0.4 s; the 50 steps are a full second and leave time to settle.
  steps(50);
  EXPECT_NEAR(bike.transform().position().y, 0.25f, 0.02f);
  rb.set_velocity({0, 0, 10});
  // 25 steps are 0.5 s, so 10 units/s should cover 5 units. The single contact at the end spans
  // landing, resting and sliding.
  steps(25);
  EXPECT_NEAR(bike.transform().position().z, 5.0f, 0.3f) << "the ground does not hold it back";
  EXPECT_NEAR(bike.transform().position().y, 0.25f, 0.02f);
  EXPECT_EQ(count("Bike.contact.Ground"), 1);
}

// ---------------------------------------------------------------- moved and reshaped colliders

TEST_F(PhysicsTest, TransformMovesAndShapeChangesAreSeenAtTheNextStep) {
  auto& bike = box("Bike", {0, 0, 0}, glm::vec3(0.5f));
  body(bike, {0, 0, 0});
  auto& coin = box("Coin", {0, 0, 4}, glm::vec3(1), true);
  steps(1);
  EXPECT_TRUE(journal().empty());
  // Half of 9 is 4.5, so the coin at z = 4 now reaches back to -0.5 and covers the bike, which
  // stands still. At size 1 it starts at 3.5, out of reach.
  coin.get<nw::BoxCollider>()->set_size(glm::vec3(9));  // the magnet
  steps(1);
  EXPECT_EQ(count("Bike.enter.Coin"), 1);
  coin.get<nw::BoxCollider>()->set_size(glm::vec3(1));
  steps(1);
  EXPECT_EQ(count("Bike.exit.Coin"), 1);
  coin.transform().set_position({0, 0, 0.3f});  // flown onto the bike by its transform
  steps(1);
  EXPECT_EQ(count("Bike.enter.Coin"), 2);
}

TEST_F(PhysicsTest, ABodyAddedLaterTakesOverTheColliders) {
  box("Zone", {0, 0, 0}, glm::vec3(3), true);
  auto& car = w.create("Car");
  car.add<PhysicsProbe>();
  box("Shell", {0, 0, 0}, glm::vec3(1), false, &car);  // static while the car has no body
  steps(2);
  EXPECT_TRUE(journal().empty());
  car.add<nw::Rigidbody>().constraints = nw::FreezeAll;  // as a traffic car does at start
  steps(1);
  EXPECT_EQ(count("Car.enter.Zone"), 1);
  EXPECT_EQ(car.get_in_children<nw::BoxCollider>()->attached_body(), car.get<nw::Rigidbody>());
  // The shell is still inside the zone, yet an exit is reported, unlike when a collider itself is
  // disabled or destroyed, which ends the overlap silently.
  car.get<nw::Rigidbody>()->set_enabled(false);  // static again: static-static pairs end
  steps(1);
  EXPECT_EQ(count("Zone.exit.Shell"), 1);
  auto* shell = car.get_in_children<nw::BoxCollider>();
  EXPECT_EQ(shell->attached_body(), nullptr);
  // Reshaped while it had a body, then static: the ray sees the new size.
  car.get<nw::Rigidbody>()->set_enabled(true);
  shell->set_size(glm::vec3(4));
  steps(1);
  car.get<nw::Rigidbody>()->set_enabled(false);
  shell->set_size(glm::vec3(6));
  // No step runs after the last resize, so the query itself must pick it up. Size 6 puts the near
  // face at z = -3, 7 from the origin of the ray; a stale size 4 would give 8, and the zone's own
  // face lies behind at 8.5.
  const auto hit = pw.raycast({{0, 0, -10}, {0, 0, 1}}, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.0f, 1e-4f);
}

TEST(PhysicsModule, JoinsObjectsThatExistedBeforeIt) {
  journal().clear();
  nw::World w;
  auto& coin = w.create("Coin");
  coin.add<nw::BoxCollider>().is_trigger = true;
  auto& bike = w.create("Bike");
  bike.add<nw::SphereCollider>();
  bike.add<nw::Rigidbody>().use_gravity = false;
  bike.add<PhysicsProbe>();
  auto& pw = w.add_module<nw::PhysicsWorld>();
  // Checked before any step: existing colliders and bodies are taken in as the module is added.
  EXPECT_EQ(pw.collider_count(), 2u);
  EXPECT_EQ(pw.body_count(), 1u);
  w.step_frame(0.02);
  EXPECT_EQ(count("Bike.enter.Coin"), 1);
}

// ---------------------------------------------------------------- layers

TEST_F(PhysicsTest, IgnoredLayersPassThrough) {
  auto& wall = box("Wall", {0, 0, 2}, {4, 4, 1});
  wall.layer = 9;
  auto& bike = box("Bike", {0, 0, 0}, glm::vec3(0.5f));
  bike.layer = 8;
  body(bike, {0, 0, 20});
  pw.ignore_layers(8, 9);
  // Set as (8, 9) and asked as (9, 8): the order of the two layers makes no difference, and the
  // reset below relies on that too.
  EXPECT_TRUE(pw.layers_ignored(9, 8));
  steps(20);
  EXPECT_TRUE(journal().empty());
  EXPECT_GT(bike.transform().position().z, 5.0f);
  pw.ignore_layers(9, 8, false);
  // The bike went 0.4 a step for 20 steps and stands near z = 8, clear of the wall when the pair
  // is switched back on. The way back is long enough to reach the wall's far face at 2.5.
  bike.get<nw::Rigidbody>()->set_velocity({0, 0, -20});
  steps(20);
  EXPECT_EQ(count("Bike.contact.Wall"), 1);
}

TEST_F(PhysicsTest, RaycastHitsTheNearestColliderOnTheAskedLayers) {
  box("Near", {0, 0, 5}, glm::vec3(1)).layer = 1;
  box("Mid", {0, 0, 10}, glm::vec3(1)).layer = 2;
  box("Far", {0, 0, 15}, glm::vec3(1), true).layer = 3;  // triggers are hit too
  struct Case {
    uint32_t mask;
    float max_distance;
    const char* hit;  // null: no hit
    float distance;
  };
  // Distances run to the near face, half a unit before the centre. Masking out layer 1 skips Near
  // and gives Mid at 9.5; Far's face at 14.5 is beyond a limit of 12; an empty mask hits nothing.
  const Case cases[] = {
      {~0u, 100, "Near", 4.5f},  {~(1u << 1), 100, "Mid", 9.5f}, {1u << 3, 100, "Far", 14.5f},
      {1u << 3, 12, nullptr, 0}, {0, 100, nullptr, 0},
  };
  const nw::Ray ray{{0, 0, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    auto hit = pw.raycast(ray, c.max_distance, c.mask);
    if (!c.hit) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
  }
  // Moved by its transform: hit where it is now, without waiting for a step.
  w.find_by_name("Near")->transform().set_position({0, 0, 2});
  EXPECT_NEAR(pw.raycast(ray, 100)->distance, 1.5f, 1e-4f);
}

// ---------------------------------------------------------------- bodies

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    nw::ForceMode mode;
    float now;         // velocity x right after add_force
    float after_step;  // velocity x after one step
  };
  // f = 10 on a 2 kg body over a 0.02 s step.
  const Case cases[] = {{nw::ForceMode::Force, 0, 0.1f},
                        {nw::ForceMode::Acceleration, 0, 0.2f},
                        {nw::ForceMode::Impulse, 5, 5},
                        {nw::ForceMode::VelocityChange, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    auto& o = w.create("b");
    auto& rb = o.add<nw::Rigidbody>();
    rb.mass = 2;
    rb.use_gravity = false;
    // Force gives 10 / 2 * 0.02 = 0.1 and Acceleration, which ignores mass, 10 * 0.02 = 0.2; both
    // wait for the step, so the velocity is still 0 right after the call. Impulse gives 10 / 2 = 5
    // and VelocityChange 10, both at once.
    rb.add_force({10, 0, 0}, c.mode);
    EXPECT_FLOAT_EQ(rb.velocity().x, c.now);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, c.after_step, 1e-5f);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, c.after_step, 1e-5f) << "a force acts for one step only";
    w.destroy(o);
  }
}

TEST_F(PhysicsTest, FrozenAxesNeitherMoveNorKeepVelocity) {
  auto& o = w.create("b");
  o.transform().set_position({1, 2, 3});
  auto& rb = o.add<nw::Rigidbody>();  // gravity on
  // The y axis is frozen against both the 5 units/s set below and gravity, while x stays free and
  // moves 1 * 0.2 s = 0.2.
  rb.constraints = nw::FreezePosY | nw::FreezeRotation;
  rb.set_velocity({1, 5, 0});
  rb.set_angular_velocity({0, 3, 0});
  steps(10);
  EXPECT_NEAR(o.transform().position().x, 1.2f, 1e-4f);
  EXPECT_FLOAT_EQ(o.transform().position().y, 2.0f);
  EXPECT_EQ(rb.velocity().y, 0.0f);
  EXPECT_EQ(o.transform().rotation(), glm::quat(1, 0, 0, 0));

  rb.constraints = nw::FreezeNone;
  rb.set_velocity({0, 0, 0});
  steps(1);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-5f);
  rb.set_position({0, 50, 0});
  EXPECT_EQ(o.transform().position(), glm::vec3(0, 50, 0)) << "setting the position moves it at once";
}

TEST_F(PhysicsTest, ColliderShapesFollowPositionRotationAndScale) {
  auto& o = w.create("o");
  const glm::quat q = nw::euler(0, 0, 90);
  o.transform().set_position({1, 2, 3});
  o.transform().set_rotation(q);
  o.transform().set_local_scale({1, 3, 1});
  auto& cap = o.add<nw::CapsuleCollider>();  // along local y, 2 long, radius 0.5
  auto& boxc = o.add<nw::BoxCollider>();
  boxc.set_center({0, 1, 0});
  auto& sph = o.add<nw::SphereCollider>();

  const nw::WorldShape cs = cap.world_shape();
  EXPECT_NEAR(cs.radius, 0.5f, 1e-5f);
  // seg runs from the centre to the middle of one cap, so it is half the inner length: (3 * 2 - 2
  // * 0.5) / 2 = 2.5. The stretch along y leaves the radius alone.
  EXPECT_NEAR(glm::length(cs.seg), 2.5f, 1e-4f) << "3 x 2 long, minus the caps";
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(cs.seg), q * glm::vec3(0, 1, 0))), 1.0f, 1e-4f)
      << "turned with the object";

  const nw::Aabb bb = boxc.world_bounds();
  const glm::vec3 c = glm::vec3(1, 2, 3) + q * glm::vec3(0, 3, 0);
  EXPECT_NEAR(glm::length(bb.center() - c), 0.0f, 1e-4f);
  // Turning the half size and taking absolute values gives exact bounds only because the turn is
  // 90 degrees; at other angles the extents of the axes would have to be summed.
  const glm::vec3 e = glm::abs(q * glm::vec3(0.5f, 1.5f, 0.5f));
  EXPECT_NEAR(glm::length(bb.extents() - e), 0.0f, 1e-4f);

  EXPECT_NEAR(sph.world_shape().radius, 1.5f, 1e-5f) << "the largest scale axis";

  // The ray starts 10 before the object's centre. The sphere's surface comes at 8.5 and the
  // capsule's at 9.5, while the box is centred 3 units away in x, with a half size of 1.5 there,
  // and is missed.
  const auto hit = pw.raycast({{1, 2, -7}, {0, 0, 1}}, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10 - 1.5f, 1e-3f) << "the scaled sphere is hit before the capsule";
}

// ---------------------------------------------------------------- shapes

nw::WorldShape make_box(glm::vec3 c, glm::vec3 half, float yaw_deg = 0) {
  nw::WorldShape s;
  s.kind = nw::WorldShape::Box;
  s.center = c;
  s.half = half;
  s.axes = glm::mat3_cast(nw::euler(0, yaw_deg, 0));
  s.finish();
  return s;
}
nw::WorldShape make_round(glm::vec3 c, float r, glm::vec3 seg = glm::vec3(0)) {
  nw::WorldShape s;
  // A zero seg selects a sphere. Otherwise seg is half the axis, so a capsule is 2 * |seg| + 2 * r
  // long in total.
  s.kind = seg == glm::vec3(0) ? nw::WorldShape::Sphere : nw::WorldShape::Capsule;
  s.center = c;
  s.radius = r;
  s.seg = seg;
  s.finish();
  return s;
}

TEST(PhysicsShapes, OverlapAndRayAgreeWithGeometry) {
  struct Case {
    const char* name;
    nw::WorldShape a, b;
    bool overlap;
  };
  // The sphere's centre is 0.5 from the box corner on each axis, which is sqrt(3) * 0.5 = 0.866
  // away. The two corner cases take a radius 0.01 below and above that.
  const float diag = std::sqrt(3.0f);
  // Boxes turned by 45 degrees face each other along the x-z diagonal and touch when their centres
  // are 2 apart. An offset of 2.5 on both axes is 3.54 apart, though the bounds, 1.41 out each
  // way, still overlap; 1.4 is 1.98 apart and touches.
  const Case cases[] = {
      {"spheres touching", make_round({0, 0, 0}, 1), make_round({1.99f, 0, 0}, 1), true},
      {"spheres apart", make_round({0, 0, 0}, 1), make_round({2.01f, 0, 0}, 1), false},
      {"sphere near box corner, inside the bounds", make_round({1.5f, 1.5f, 1.5f}, diag * 0.5f - 0.01f),
       make_box({0, 0, 0}, glm::vec3(1)), false},
      {"sphere at box corner", make_round({1.5f, 1.5f, 1.5f}, diag * 0.5f + 0.01f), make_box({0, 0, 0}, glm::vec3(1)),
       true},
      {"turned boxes apart, bounds overlapping", make_box({0, 0, 0}, glm::vec3(1), 45),
       make_box({2.5f, 0, 2.5f}, glm::vec3(1), 45), false},
      {"turned boxes touching", make_box({0, 0, 0}, glm::vec3(1), 45), make_box({1.4f, 0, 1.4f}, glm::vec3(1), 45),
       true},
      {"capsule across a box", make_round({0, 3, 0}, 0.2f, {0, 2, 0}), make_box({0, 0, 0}, glm::vec3(1)), true},
      {"capsule beside a box", make_round({1.3f, 0, 0}, 0.2f, {0, 2, 0}), make_box({0, 0, 0}, glm::vec3(1)), false},
      {"parallel capsules", make_round({0, 0, 0}, 0.5f, {0, 1, 0}), make_round({0.9f, 1.5f, 0}, 0.5f, {0, 1, 0}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nw::ShapeContact ct;
    EXPECT_EQ(nw::shape_overlap(c.a, c.b, glm::vec3(0), 0, &ct), c.overlap);
    EXPECT_EQ(nw::shape_overlap(c.b, c.a, glm::vec3(0), 0, nullptr), c.overlap) << "symmetric";
    if (c.overlap) {
      // Pushing A along the normal by the depth separates the pair.
      EXPECT_FALSE(nw::shape_overlap(c.a, c.b, ct.normal * (ct.depth + 0.02f), 0, nullptr));
    }
  }

  struct RayCase {
    const char* name;
    nw::WorldShape s;
    float t;  // < 0: miss
  };
  // The turned box shows an edge to the ray, sqrt(2) before its centre. The end-on capsule starts
  // at 10 - 2 - 0.5 = 7.5. A ray that starts inside a shape counts as a hit at 0, which is why
  // misses are marked with a negative t.
  const RayCase rays[] = {
      {"box", make_box({0, 0, 10}, glm::vec3(1)), 9},
      {"turned box", make_box({0, 0, 10}, glm::vec3(1), 45), 10 - std::sqrt(2.0f)},
      {"sphere", make_round({0, 0, 10}, 2), 8},
      {"capsule side", make_round({0, 0, 10}, 0.5f, {0, 3, 0}), 9.5f},
      {"capsule end", make_round({0, 0, 10}, 0.5f, {0, 0, 2}), 7.5f},
      {"sphere off the ray", make_round({3, 0, 10}, 2), -1},
      {"from inside", make_round({0, 0, 0}, 1), 0},
  };
  const nw::Ray ray{{0, 0, 0}, {0, 0, 1}};
  for (const RayCase& c : rays) {
    SCOPED_TRACE(c.name);
    float t = -1;
    const bool hit = nw::shape_raycast(c.s, ray, 100, t);
    EXPECT_EQ(hit, c.t >= 0);
    if (hit) { EXPECT_NEAR(t, c.t, 1e-4f); }
  }
}

// ---------------------------------------------------------------- bounds tree

TEST(AabbTree, MatchesBruteForceUnderRandomEdits) {
  // The fixed seed repeats the same edits on every run, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-100, 100), ext(0.1f, 4), step(-1, 1);
  nw::AabbTree tree;
  // Runs parallel to boxes: slot k holds the proxy of boxes[k], and the leaf's user value must
  // equal k, because the queries below identify boxes by that value.
  std::vector<int32_t> proxies;
  std::vector<nw::Aabb> boxes;
  auto random_box = [&] { return nw::Aabb::from_center({pos(rng), pos(rng), pos(rng)}, glm::vec3(ext(rng))); };
  for (int i = 0; i < 6000; ++i) {
    // Half of the draws insert, a quarter remove and a quarter move, so the tree gains about one
    // leaf every four rounds and ends near 1500.
    const unsigned op = rng() % 4;
    if (op < 2 || proxies.empty()) {
      boxes.push_back(random_box());
      proxies.push_back(tree.insert(boxes.back(), uint32_t(boxes.size() - 1)));
    } else {
      const size_t k = rng() % proxies.size();
      if (op == 2) {
        tree.remove(proxies[k]);
        proxies[k] = proxies.back();
        boxes[k] = boxes.back();
        proxies.pop_back();
        boxes.pop_back();
        // The last entry was moved into slot k, so its leaf still carries the old index. When k
        // was itself the last slot, nothing moved in and there is no leaf to relabel.
        if (k < proxies.size()) tree.set_user(proxies[k], uint32_t(k));
      } else {
        const glm::vec3 d(step(rng), step(rng), step(rng));
        boxes[k].min += d;
        boxes[k].max += d;
        tree.update(proxies[k], boxes[k]);
      }
    }
  }
  ASSERT_TRUE(tree.validate());
  EXPECT_EQ(tree.size(), proxies.size());
  // A balanced tree of about 1500 leaves is some 11 levels deep; one that degenerated into a chain
  // would be far above the limit.
  EXPECT_LE(tree.height(), 30) << "stays balanced";

  for (int q = 0; q < 100; ++q) {
    const nw::Aabb probe = nw::Aabb::from_center({pos(rng), pos(rng), pos(rng)}, glm::vec3(15));
    std::set<uint32_t> got;
    // The tree tests enlarged boxes, so it may report leaves whose exact box misses the probe. The
    // check therefore goes one way: reported leaves must overlap by their fat box, and no exact
    // overlap may be missing.
    tree.query(probe, [&](int32_t p, uint32_t user) {
      EXPECT_TRUE(tree.fat_box(p).overlaps(probe));
      got.insert(user);
      return true;
    });
    for (size_t k = 0; k < boxes.size(); ++k)
      if (boxes[k].overlaps(probe)) { EXPECT_TRUE(got.count(uint32_t(k))) << "missed a leaf"; }

    // Nearest fat box along a ray, with clipping.
    const nw::Ray ray{{pos(rng), pos(rng), pos(rng)}, glm::normalize(glm::vec3(step(rng), step(rng), step(rng)))};
    float best = 1e9f, brute = 1e9f;
    tree.raycast(ray, 500, [&](int32_t p, uint32_t, float t) {
      best = std::min(best, t);
      // The returned distance becomes the new limit of the ray, letting the tree skip whatever
      // lies beyond the nearest hit so far.
      return best;
    });
    for (int32_t p : proxies) {
      float t;
      // Uses the fat boxes, since those are what the tree measures t against. When nothing lies
      // within 500, both results keep their starting 1e9 and still agree.
      if (nw::ray_aabb(ray, tree.fat_box(p), 500, t)) brute = std::min(brute, t);
    }
    EXPECT_FLOAT_EQ(best, brute);
  }

  // Frustum query against the same boxes, and stopping early.
  const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.5f, 0.5f, 80.0f) *
                       glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  const nw::Frustum fr = nw::Frustum::from_matrix(vp);
  std::set<uint32_t> seen;
  tree.query(fr, [&](int32_t, uint32_t user) {
    seen.insert(user);
    return true;
  });
  for (size_t k = 0; k < boxes.size(); ++k)
    if (fr.intersects(boxes[k])) { EXPECT_TRUE(seen.count(uint32_t(k))); }
  int visits = 0;
  // The box covers every leaf, so only the callback can end the query: it returns false on the
  // third visit, and no fourth may follow.
  tree.query(nw::Aabb{glm::vec3(-1e6f), glm::vec3(1e6f)}, [&](int32_t, uint32_t) { return ++visits < 3; });
  EXPECT_EQ(visits, 3);
}

TEST(AabbTree, SmallMovesStayInTheFatBox) {
  nw::AabbTree tree;
  const nw::Aabb b{glm::vec3(0), glm::vec3(1)};
  const int32_t p = tree.insert(b, 5, 0.5f);
  EXPECT_EQ(tree.user(p), 5u);
  // With a margin of 0.5 the leaf covers -0.5 to 1.5, so a box from 0.3 to 1.3 still fits and
  // update() returns false, leaving the leaf as it is. The box from 2 to 3 below does not fit and
  // forces a refit.
  EXPECT_FALSE(tree.update(p, {glm::vec3(0.3f), glm::vec3(1.3f)}, 0.5f));
  EXPECT_TRUE(tree.update(p, {glm::vec3(2), glm::vec3(3)}, 0.5f));
  EXPECT_TRUE(tree.fat_box(p).contains({glm::vec3(2), glm::vec3(3)}));
  // A leaf that grew large and shrank back is refitted rather than left huge.
  EXPECT_TRUE(tree.update(p, {glm::vec3(-10), glm::vec3(10)}, 0.5f));
  EXPECT_TRUE(tree.update(p, {glm::vec3(0), glm::vec3(1)}, 0.5f));
  // Removed leaves' nodes are reused.
  tree.remove(p);
  const int32_t q = tree.insert(b, 6);
  EXPECT_EQ(q, p);
  EXPECT_TRUE(tree.validate());
}

}  // namespace
