// The garage drive-in and the menus' back key, through the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "game/frontend/back_key.h"
#include "game/progression/bike_drive_in.h"
#include "game/ride/wheel_spin.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// All three points lie on the z axis, at 60, 0 and -3, so a test can follow the whole drive
// through z alone. The wheels are children of the bike and move with it.
class DriveInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto node = [&](const char* name, glm::vec3 at) {
      nw::SceneObject& o = world.create(name);
      o.transform().set_position(at);
      return &o.transform();
    };
    first = node("FirstPosition", {0, 0, 60});
    park = node("parkposition", {0, 0, 0});
    last = node("LastParkPostion", {0, 0, -3});
    nw::SceneObject& bike = world.create("Bike");
    bike.transform().set_position(first->position());
    front = &world.create("Front", &bike).add<WheleRotation>();
    rear = &world.create("Rear", &bike).add<WheleRotation>();
    move = &bike.add<BikeMove>();
    // Points and wheels are wired before the first frame, so the component has them when it
    // starts.
    move->FirstPosition = first;
    move->parkposition = park;
    move->LastParkPostion = last;
    move->WheelFront = front->object();
    move->WheelBack = rear->object();
    model = &bike;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step_frame(kFrame);
  }
  float z() const { return model->transform().position().z; }

  nw::World world;
  nw::Transform *first = nullptr, *park = nullptr, *last = nullptr;
  nw::SceneObject* model = nullptr;
  WheleRotation *front = nullptr, *rear = nullptr;
  BikeMove* move = nullptr;
};

TEST_F(DriveInTest, RollsInFastParksSlowsAndStops) {
  frames(1);
  EXPECT_EQ(move->Movespeed, 30);
  EXPECT_EQ(front->Roatespeed, 400) << "the wheels' own start value";
  // One frame covers 30 / 60 = 0.5 units, so z is 59.5 while Distance still holds the 60 from
  // before the step.
  EXPECT_NEAR(z(), 60 - 30 * kFrame, 1e-3);
  EXPECT_NEAR(move->Distance, 60, 1e-3) << "measured before the move";
  // 60 units at 30 a second: two seconds to the parking point.
  frames(119);
  // 120 frames of 0.5 units end exactly on the parking point, but the wheels keep their speed: the
  // arrival is noticed only when the next frame measures the distance.
  EXPECT_NEAR(z(), 0, 1e-4);
  EXPECT_EQ(front->Roatespeed, 400);
  frames(1);  // standing on it: the next target, slow wheels
  EXPECT_EQ(front->Roatespeed, 60);
  EXPECT_EQ(rear->Roatespeed, 60);
  EXPECT_EQ(move->TargetPosition.get(), last);
  frames(3);
  EXPECT_EQ(front->Roatespeed, 0) << "within 2 units of the last point";
  // More frames than the last 3 units need, to show that the bike stays on the last point and does
  // not run past it.
  frames(10);
  EXPECT_NEAR(z(), -3, 1e-4);
  // Facing its way in: forward is -z.
  EXPECT_NEAR(model->transform().forward().z, -1, 1e-4);
}

TEST_F(DriveInTest, HiddenItWaitsAtTheStartAndDrivesInAgainWhenShown) {
  // Long enough to reach the last point, so that hiding the bike has a position, a target and a
  // wheel speed to put back.
  frames(200);
  nw::drain_log();
  // No frame is stepped before the checks: the reset happens inside set_active itself.
  model->set_active(false);
  EXPECT_NEAR(z(), 60, 1e-4);
  EXPECT_FALSE(move->ReadytoMove);
  EXPECT_EQ(move->TargetPosition.get(), park);
  // Differs from the 400 of the first drive-in, which was the wheels' own value; from here on the
  // drive-in sets it.
  EXPECT_EQ(front->Roatespeed, 600);
  model->set_active(true);
  EXPECT_TRUE(move->ReadytoMove);
  const std::vector<std::string> lines = nw::drain_log();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Enable is Calling"), lines.end());
  frames(1);
  EXPECT_EQ(front->Roatespeed, 600) << "fast wheels on the way in";
  EXPECT_LT(z(), 60);
  frames(200);
  EXPECT_NEAR(z(), -3, 1e-4);
}

TEST(BackKeyTest, OnePressGoesBackOnePanel) {
  nw::World world;
  nw::InputModule::install(world);
  auto& s = nw::Input::current().scripted();
  // Asking released() while the key is held is what lets it know the press began here; a panel
  // that was not up then has not asked.
  nwg::BackKeyPress here;
  auto frame = [&] {
    world.step_frame(kFrame);
    return here.released();
  };
  struct Case {
    const char* what;
    bool down_seen;  // the panel was up when the key went down
    bool counts;
  };
  // The key events are the same in both cases. Only the question asked while the key is down
  // differs, and it decides whether the release counts.
  for (const Case& c : {Case{"pressed and released here", true, true}, Case{"pressed elsewhere", false, false}}) {
    // Clears what the case before may have left, so that each one starts with no press seen.
    here.forget();
    s.key_down(nw::Key::Escape);
    world.step_frame(kFrame);
    if (c.down_seen) { EXPECT_FALSE(here.released()); }
    s.key_up(nw::Key::Escape);
    EXPECT_EQ(frame(), c.counts) << c.what;
    // A release counts for one frame only; otherwise a single press would go back through several
    // panels.
    EXPECT_FALSE(frame()) << c.what;
  }
  s.gamepad_connect("pad");
  s.gamepad_button(nw::kPadEast, true);
  // Besides checking for false, this call sees the button held, without which the release below
  // would not count.
  EXPECT_FALSE(frame());
  EXPECT_TRUE(nwg::back_key_held());
  s.gamepad_button(nw::kPadEast, false);
  EXPECT_TRUE(frame()) << "the pad's east button is the back key too";
}

}  // namespace
