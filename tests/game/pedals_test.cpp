// The touch pedals: throttle and brake ramps from the pedals, the "Vertical"
// axis, gamepad buttons and the headset tilt.
#include <gtest/gtest.h>

#include "engine/appsvc/app_services.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/store/pref_store.h"
#include "game/presentation/hud/touch_pedals.h"

namespace {

// The amounts per frame expected below belong to this step: throttle +0.033, coasting -0.001,
// brake +0.04 and its recovery -0.2.
constexpr double kStep = 0.02;

class PedalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::InputModule::install(world);
    pedals = &world.create("Pedals").add<btnRace>();
    world.step_frame(0);  // start step, no ramp
  }
  nw::ScriptedDevices& devices() { return nw::Input::current().scripted(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step_frame(kStep);
  }
  // Goes through the named operation rather than a member call, so the name and the flag argument
  // are checked too. A failed ASSERT here leaves only this helper, and the test goes on.
  void press(const char* op, bool arg = true) { ASSERT_TRUE(pedals->call(op, nw::OpArg::of(arg))); }

  nw::World world;
  btnRace* pedals = nullptr;
};

TEST_F(PedalsTest, StartKeepsScreenAwakeAndReadsVr) {
  EXPECT_EQ(nw::AppServices::sleep_timeout(), -1);
  EXPECT_EQ(pedals->VR, 0);
  // Set after the first pedals have started, so a second instance is needed to show the value
  // being read at start.
  nw::PrefStore::current().set_int("VR", 1);
  auto& late = world.create("Late").add<btnRace>();
  world.step_frame(0);
  EXPECT_EQ(late.VR, 1);
}

TEST_F(PedalsTest, ThrottleClimbsToCeilingAndCoastsBack) {
  press("Speedlongpress");
  frames(1);
  EXPECT_NEAR(btnRace::bikeSpeedValue, 1.033f, 1e-5);
  // From 1, 181 frames give 1 + 181 * 0.033 = 6.973. One more would give 7.006, which is cut to 7,
  // so the comparison there can be exact.
  frames(180);
  EXPECT_LT(btnRace::bikeSpeedValue, 7.0f) << "181 frames are not quite enough";
  frames(1);
  EXPECT_EQ(btnRace::bikeSpeedValue, 7.0f);
  EXPECT_EQ(btnRace::bikeBrakeValue, 1.0f);

  press("SpeedlongpressUp");
  frames(500);  // 10 s released
  // 500 frames of coasting take off 500 * 0.001 = 0.5 from 7.
  EXPECT_NEAR(btnRace::bikeSpeedValue, 6.5f, 1e-4);
}

TEST_F(PedalsTest, BrakeRaisesDivisorPullsThrottleAndRecoversFast) {
  btnRace::bikeSpeedValue = 7.0f;
  press("brakelongpress");
  frames(1);
  EXPECT_NEAR(btnRace::bikeBrakeValue, 1.04f, 1e-6);
  EXPECT_NEAR(btnRace::bikeSpeedValue, 6.959f, 1e-5) << "-0.001 coasting, then -0.04 braking";

  // More than enough for both limits: the brake needs 100 frames from 1 to 5 at 0.04 each, the
  // throttle about 147 from 7 to 1 at 0.041 each.
  frames(200);
  EXPECT_EQ(btnRace::bikeBrakeValue, 5.0f);
  EXPECT_EQ(btnRace::bikeSpeedValue, 1.0f) << "braking stops at the coasting value";

  press("brakelongpressUp");
  // 19 frames bring the brake from 5 to 5 - 19 * 0.2 = 1.2, and the twentieth to 1. That one is
  // compared loosely for rounding; the frame after it must land on 1 exactly.
  frames(19);
  EXPECT_GT(btnRace::bikeBrakeValue, 1.0f);
  frames(1);  // 0.4 s after release
  EXPECT_NEAR(btnRace::bikeBrakeValue, 1.0f, 1e-5);
  frames(1);
  EXPECT_EQ(btnRace::bikeBrakeValue, 1.0f) << "lands exactly on 1, never below";
}

TEST_F(PedalsTest, ReleaseCallsWithFalseAreIgnored) {
  press("Speedlongpress", false);
  press("brakelongpress", false);
  EXPECT_FALSE(pedals->racePressed);
  EXPECT_FALSE(pedals->brakePressed);
  // Both pedals are really pressed first, since an ignored release can only be told apart from an
  // obeyed one while they are held.
  press("Speedlongpress");
  press("brakelongpress");
  press("SpeedlongpressUp", false);
  press("brakelongpressUp", false);
  EXPECT_TRUE(pedals->racePressed);
  EXPECT_TRUE(pedals->brakePressed);
  EXPECT_FALSE(pedals->call("Speedlongpress", nw::OpArg::of(1.0f))) << "the pedals take a flag only";
}

// One frame from V = 3, B = 2 under each input.
TEST_F(PedalsTest, AxisAndGamepadDriveTheRamps) {
  // The expected values are written as sums of what each input adds. Coasting applies only without
  // throttle, so button 4 gives 3 + 0.033 - 0.04 = 2.993, while braking alone gives 3 - 0.001 -
  // 0.04 = 2.959.
  struct Case {
    const char* what;
    float vertical;
    int button;  // -1: none
    float v, b;
  } cases[] = {
      {"vertical 0 is neither", 0.0f, -1, 3.0f - 0.001f, 2.0f - 0.2f},
      {"vertical up throttles", 0.5f, -1, 3.0f + 0.033f, 1.8f},
      {"vertical down brakes", -0.5f, -1, 3.0f - 0.001f - 0.04f, 2.04f},
      {"button 4 holds both", 0.0f, 4, 3.0f + 0.033f - 0.04f, 2.04f},
      {"button 5 brakes only", 0.0f, 5, 3.0f - 0.001f - 0.04f, 2.04f},
  };
  devices().gamepad_connect("pad");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    devices().hold_axis("Vertical", c.vertical);
    if (c.button >= 0) devices().gamepad_button(c.button, true);
    // The ramps are static and carry on from row to row, so each row sets its own starting point.
    btnRace::bikeSpeedValue = 3.0f;
    btnRace::bikeBrakeValue = 2.0f;
    frames(1);
    EXPECT_NEAR(btnRace::bikeSpeedValue, c.v, 1e-5);
    EXPECT_NEAR(btnRace::bikeBrakeValue, c.b, 1e-5);
    // Released before the next row, which would otherwise run with this button still held.
    if (c.button >= 0) devices().gamepad_button(c.button, false);
  }
}

TEST_F(PedalsTest, HeadsetTiltHoldsThePedalsFromTheNextFrame) {
  // A tilt counts only with VR on and control type 1; the last two rows each break one of these
  // conditions with a tilt that works in the first row.
  struct Case {
    int vr, control;
    float az;
    bool race, brake;
  } cases[] = {
      {1, 1, 0.35f, true, false},  {1, 1, -0.5f, false, false},  // the brake needs less than -0.6
      {1, 1, -0.7f, false, true},  {1, 2, 0.35f, false, false},  // touch steering: tilt is not a pedal
      {0, 1, 0.35f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vr=" << c.vr << " control=" << c.control << " az=" << c.az);
    nw::PrefStore::current().set_int("VR", c.vr);
    nw::PrefStore::current().set_int("ControlType", c.control);
    // Cleared so that a flag left by the row before can neither pass for this row's result nor
    // move the throttle in the frame below.
    pedals->racePressed = pedals->brakePressed = false;
    devices().set_acceleration({0, 0, c.az});
    btnRace::bikeSpeedValue = 3.0f;
    // The ramps run before the tilt sets the flags, so even the rows that end with a pedal held
    // show only the coasting step, 3 to 2.999.
    frames(1);
    EXPECT_EQ(pedals->racePressed, c.race);
    EXPECT_EQ(pedals->brakePressed, c.brake);
    EXPECT_NEAR(btnRace::bikeSpeedValue, 3.0f - 0.001f, 1e-5) << "the tilt acts from the next frame";
  }
}

}  // namespace
