// A free body meeting a body driven by its transform (the bike and a traffic
// car): the contact comes at the first touch, whichever of the two steps
// first, whichever way the driven body goes and whatever the frame rate
// against the 50 Hz physics step. Before the touch the free body is never
// held back by where the driven body used to be.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
