// A free body meeting a body driven by its transform (the bike and a traffic
// car): the contact comes at the first touch, whichever of the two steps
// first, whichever way the driven body goes and whatever the frame rate
// against the 50 Hz physics step. Before the touch the free body is never
// held back by where the driven body used to be.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

// Sets its body's velocity every frame, as the rider does.
class SteadyRider : public nw::Behaviour {
  NW_COMPONENT(SteadyRider, nw::Behaviour)
 public:
  glm::vec3 velocity{0};
  std::vector<nw::Collision> contacts;
  long contact_step = -1;
  const long* step_counter = nullptr;
  std::vector<long> enter_steps, exit_steps;
  void update() override { object().get<nw::Rigidbody>()->set_velocity(velocity); }
  void on_collision_enter(const nw::Collision& c) override {
    contacts.push_back(c);
    if (contact_step < 0) contact_step = *step_counter;
  }
  void on_trigger_enter(nw::Collider&) override { enter_steps.push_back(*step_counter); }
  void on_trigger_exit(nw::Collider&) override { exit_steps.push_back(*step_counter); }
};

// Moves its object by setting its position every frame, as traffic does.
class TransformDriver : public nw::Behaviour {
  NW_COMPONENT(TransformDriver, nw::Behaviour)
 public:
  glm::vec3 velocity{0};
  int contacts = 0;
  void update() override { transform().set_position(transform().position() + velocity * nw::delta_time()); }
  void on_collision_enter(const nw::Collision&) override { ++contacts; }
};

// Runs just before each physics step: counts the steps and notes where both
// bodies start it.
class StepWatch : public nw::Behaviour {
  NW_COMPONENT(StepWatch, nw::Behaviour)
 public:
  nw::SceneObject* free_body = nullptr;
  nw::SceneObject* driven = nullptr;
  long steps = 0;
  std::vector<glm::vec3> free_at, driven_at;
  void fixed_update() override {
    ++steps;
    free_at.push_back(free_body->transform().position());
    driven_at.push_back(driven->transform().position());
  }
};

// Whether box a (centre pa, half size ha) moving by d meets box b at rest
// within `skin`: the slab test, one time interval per axis.
bool boxes_meet(glm::vec3 pa, glm::vec3 ha, glm::vec3 d, glm::vec3 pb, glm::vec3 hb, float skin) {
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    const float reach = ha[i] + hb[i] + skin;
    const float lo = pb[i] - reach - pa[i], hi = pb[i] + reach - pa[i];
    if (d[i] == 0) {
      if (lo > 0 || hi < 0) return false;
      continue;
    }
    float a = lo / d[i], b = hi / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  return t0 <= t1;
}

struct Approach {
  const char* name;
  glm::vec3 free_velocity;
  glm::vec3 driven_start;
  glm::vec3 driven_velocity;
};

TEST(PhysicsContactOrder, FreeBodyMeetsATransformDrivenBodyAtFirstTouch) {
  const glm::vec3 kBike{1, 1, 2}, kCar{2, 1.5f, 10};
  const Approach approaches[] = {
      // Rear-ending a car driving ahead more slowly.
      {"same way", {0, 0, 100}, {0, 0, 20.37f}, {0, 0, 24}},
      // A car coming the other way.
      {"oncoming", {0, 0, 100}, {0, 0, 40.37f}, {0, 0, -24}},
      // Steering into the side of a car driving alongside.
      {"sideways", {15, 0, 30}, {4.13f, 0, 0}, {0, 0, 30}},
  };
  for (const Approach& ap : approaches)
    for (bool free_first : {true, false})
      for (int fps : {50, 60, 144})
        [&] {  // a lambda, so a failed ASSERT ends only this case
          SCOPED_TRACE(std::string(ap.name) + (free_first ? ", free body steps first" : ", free body steps second") +
                       ", " + std::to_string(fps) + " frames/s");
          nw::World w;
          w.add_module<nw::PhysicsWorld>();
          nw::SceneObject* bike = nullptr;
          nw::SceneObject* car = nullptr;
          auto make_bike = [&] {
            bike = &w.create("Bike");
            bike->add<nw::BoxCollider>().set_size(kBike);
            auto& rb = bike->add<nw::Rigidbody>();
            rb.use_gravity = false;
            rb.set_velocity(ap.free_velocity);
            bike->add<SteadyRider>().velocity = ap.free_velocity;
          };
          auto make_car = [&] {
            car = &w.create("Car");
            car->transform().set_position(ap.driven_start);
            car->add<nw::BoxCollider>().set_size(kCar);
            car->add<nw::Rigidbody>().constraints = nw::FreezeAll;
            car->add<TransformDriver>().velocity = ap.driven_velocity;
          };
          // Bodies step in the order they joined the world.
          if (free_first) make_bike(), make_car();
          else make_car(), make_bike();
          auto& watch = w.create("Watch").add<StepWatch>();
          watch.free_body = bike;
          watch.driven = car;
          auto& rider = *bike->get<SteadyRider>();
          rider.step_counter = &watch.steps;

          for (int f = 0; f < 3 * fps && rider.contact_step < 0; ++f) w.step_frame(1.0 / fps);
          ASSERT_GE(rider.contact_step, 1) << "no contact reported";

          // The first step whose sweep reaches the car where it stood.
          const float dt = nw::Time::kFixedStep;
          long first_touch = -1;
          for (size_t k = 0; k < watch.free_at.size() && first_touch < 0; ++k)
            if (boxes_meet(watch.free_at[k], kBike * 0.5f, ap.free_velocity * dt, watch.driven_at[k], kCar * 0.5f,
                           nw::PhysicsWorld::kContactSkin))
              first_touch = long(k) + 1;
          EXPECT_EQ(rider.contact_step, first_touch) << "the contact comes in the step of the first touch";
          for (long k = 1; k < first_touch; ++k) {
            const glm::vec3 went = watch.free_at[size_t(k)] - watch.free_at[size_t(k - 1)];
            EXPECT_NEAR(glm::length(went - ap.free_velocity * dt), 0, 1e-3f)
                << "held back before touching, in step " << k;
          }
          ASSERT_EQ(rider.contacts.size(), 1u);
          EXPECT_EQ(rider.contacts[0].object, car);
          EXPECT_EQ(rider.contacts[0].body_object, car);
          EXPECT_EQ(car->get<TransformDriver>()->contacts, 1) << "the driven body hears it too";
        }();
}

// A trigger volume riding on a transform-driven body (the close-call volume
// beside a traffic car): a free body passing through it hears the enter in
// the step of the first touch and the exit in the first step it is clear,
// in either step order and at any frame rate.
TEST(PhysicsContactOrder, TriggerOnATransformDrivenBodyEntersAndExitsWhereItIs) {
  const glm::vec3 kBike{1, 1, 2}, kZone{6, 2, 14};
  const glm::vec3 bike_velocity{0, 0, 60}, car_velocity{0, 0, 24};
  const glm::vec3 zone_start{3.13f, 0, 25.13f};  // beside the bike's line: the bike passes through its inner side
  for (bool free_first : {true, false})
    for (int fps : {50, 60, 144})
      [&] {
        SCOPED_TRACE(std::string(free_first ? "free body steps first" : "free body steps second") + ", " +
                     std::to_string(fps) + " frames/s");
        nw::World w;
        w.add_module<nw::PhysicsWorld>();
        nw::SceneObject* bike = nullptr;
        nw::SceneObject* car = nullptr;
        auto make_bike = [&] {
          bike = &w.create("Bike");
          bike->add<nw::BoxCollider>().set_size(kBike);
          auto& rb = bike->add<nw::Rigidbody>();
          rb.use_gravity = false;
          rb.set_velocity(bike_velocity);
          bike->add<SteadyRider>().velocity = bike_velocity;
        };
        auto make_car = [&] {
          car = &w.create("Car");
          car->transform().set_position(zone_start);
          car->add<nw::Rigidbody>().constraints = nw::FreezeAll;
          car->add<TransformDriver>().velocity = car_velocity;
          auto& zone = w.create("Zone", car);
          auto& box = zone.add<nw::BoxCollider>();
          box.is_trigger = true;
          box.set_size(kZone);
        };
        if (free_first) make_bike(), make_car();
        else make_car(), make_bike();
        auto& watch = w.create("Watch").add<StepWatch>();
        watch.free_body = bike;
        watch.driven = car;
        auto& rider = *bike->get<SteadyRider>();
        rider.step_counter = &watch.steps;

        for (int f = 0; f < 2 * fps; ++f) w.step_frame(1.0 / fps);
        // Where the sweep of each step met the volume.
        std::vector<long> expected;
        bool inside = false;
        for (size_t k = 0; k < watch.free_at.size(); ++k) {
          const bool meets = boxes_meet(watch.free_at[k], kBike * 0.5f, bike_velocity * nw::Time::kFixedStep,
                                        watch.driven_at[k], kZone * 0.5f, 0);
          if (meets != inside) expected.push_back(long(k) + 1);
          inside = meets;
        }
        ASSERT_EQ(expected.size(), 2u) << "the bike goes in and comes out";
        EXPECT_EQ(rider.enter_steps, std::vector<long>{expected[0]});
        EXPECT_EQ(rider.exit_steps, std::vector<long>{expected[1]});
        EXPECT_TRUE(rider.contacts.empty());
      }();
}

// What one side does on hearing a touch (the rider turning its collider off
// at a crash, picking up a coin by destroying it) must not decide whether the
// other side hears the same touch: that would hang on which of the two came
// first in the world. Later touches of what was switched off stay silent.
class Reactor : public nw::Behaviour {
  NW_COMPONENT(Reactor, nw::Behaviour)
 public:
  std::function<void(nw::SceneObject& other)> act;
  std::vector<std::string>* heard = nullptr;
  void on_collision_enter(const nw::Collision& c) override { hear("contact", *c.object); }
  void on_trigger_enter(nw::Collider& c) override { hear("enter", c.object()); }
  void on_trigger_exit(nw::Collider& c) override { hear("exit", c.object()); }
  void hear(const char* what, nw::SceneObject& other) {
    heard->push_back(object().name + "." + what + "." + other.name);
    if (act) act(other);
  }
};

TEST(PhysicsContactOrder, BothSidesHearATouchWhateverTheFirstOneDoes) {
  struct Action {
    const char* name;
    void (*run)(nw::World&, nw::SceneObject& self, nw::SceneObject& other);
  };
  const Action actions[] = {
      {"switches its own collider off",
       [](nw::World&, nw::SceneObject& self, nw::SceneObject&) { self.get<nw::BoxCollider>()->set_enabled(false); }},
      {"destroys its own object", [](nw::World& w, nw::SceneObject& self, nw::SceneObject&) { w.destroy(self); }},
      {"switches the other collider off",
       [](nw::World&, nw::SceneObject&, nw::SceneObject& other) { other.get<nw::BoxCollider>()->set_enabled(false); }},
      {"destroys the other object", [](nw::World& w, nw::SceneObject&, nw::SceneObject& other) { w.destroy(other); }},
  };
  for (bool trigger : {true, false})
    for (const Action& action : actions)
      for (bool actor_first : {true, false}) {
        SCOPED_TRACE(std::string(trigger ? "trigger" : "contact") + ": the bike " + action.name + ", " +
                     (actor_first ? "made first" : "made second"));
        nw::World w;
        w.add_module<nw::PhysicsWorld>();
        std::vector<std::string> heard;
        auto make = [&](const char* name, glm::vec3 at, bool body) -> nw::SceneObject& {
          auto& o = w.create(name);
          o.transform().set_position(at);
          auto& box = o.add<nw::BoxCollider>();
          box.is_trigger = trigger && !body;
          if (body) {
            auto& rb = o.add<nw::Rigidbody>();
            rb.use_gravity = false;
            rb.set_velocity({0, 0, 50});
          }
          o.add<Reactor>().heard = &heard;
          return o;
        };
        nw::SceneObject* bike = nullptr;
        if (actor_first) {
          bike = &make("Bike", {0, 0, 0}, true);
          make("Thing", {0, 0, 2}, false);
        } else {
          make("Thing", {0, 0, 2}, false);
          bike = &make("Bike", {0, 0, 0}, true);
        }
        nw::World* world = &w;
        bike->get<Reactor>()->act = [&, world](nw::SceneObject& other) { action.run(*world, *bike, other); };
        bike->add<Reactor>().heard = &heard;  // a second behaviour on the bike, after the one that acts
        for (int i = 0; i < 6; ++i) w.step_frame(nw::Time::kFixedStep);
        const std::string what = trigger ? ".enter." : ".contact.";
        const auto times = [&](const std::string& e) { return std::count(heard.begin(), heard.end(), e); };
        EXPECT_EQ(times("Bike" + what + "Thing"), 1) << "the bike's first behaviour";
        EXPECT_EQ(times("Thing" + what + "Bike"), 1) << "the other side hears the same touch";
        EXPECT_EQ(heard.size(), 2u) << "the bike's second behaviour hears nothing once the first acted, and no "
                                       "exit follows";
      }
}

// Destroys its target from the physics step callbacks of the next step.
class Demolisher : public nw::Behaviour {
  NW_COMPONENT(Demolisher, nw::Behaviour)
 public:
  nw::SceneObject* target = nullptr;
  void fixed_update() override {
    if (target) nw::world().destroy(*target);
    target = nullptr;
  }
};

// A solid on its way out (destroyed from a physics step callback, gone at
// the end of the step) neither stops a body nor touches it, as it would not
// be heard touching it.
TEST(PhysicsContactOrder, AColliderBeingDestroyedStopsNothing) {
  for (bool wall_is_body : {false, true}) {
    SCOPED_TRACE(wall_is_body ? "a frozen body" : "static");
    nw::World w;
    w.add_module<nw::PhysicsWorld>();
    auto& wall = w.create("Wall");
    wall.transform().set_position({0, 0, 2});
    wall.add<nw::BoxCollider>().set_size({4, 4, 1});
    if (wall_is_body) wall.add<nw::Rigidbody>().constraints = nw::FreezeAll;
    auto& bike = w.create("Bike");
    bike.add<nw::BoxCollider>().set_size(glm::vec3(1));
    auto& rb = bike.add<nw::Rigidbody>();
    rb.use_gravity = false;
    rb.set_velocity({0, 0, 100});  // 2 units a step: reaches the wall in the first
    auto& rider = bike.add<SteadyRider>();
    rider.velocity = rb.velocity();
    long steps = 0;
    rider.step_counter = &steps;
    w.create("Demolisher").add<Demolisher>().target = &wall;
    w.step_frame(nw::Time::kFixedStep);
    EXPECT_TRUE(rider.contacts.empty());
    EXPECT_NEAR(bike.transform().position().z, 2.0f, 1e-4f) << "not stopped by the wall";
    EXPECT_NEAR(rb.velocity().z, 100.0f, 1e-4f);
  }
}

}  // namespace
