// The gauges: the nitrous meter (burn, refill, dry cut-off, labels, bars,
// wave effect, headset mode) and the dashboard needles with their readouts.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/math/math.h"
#include "engine/store/pref_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/gauges/rev_needle.h"
#include "game/presentation/gauges/speedometer.h"
#include "game/ride/rider.h"

namespace {

// A gauge as the ride scene sets it up: two 0..100 bars, a label and the
// wave effect (hidden until nitrous burns).
struct Gauge {
  // The world creates and owns every object here and the struct only keeps pointers, so a Gauge
  // must not be used after its world is gone.
  explicit Gauge(nw::World& w, float decrement = 10) {
    auto& o = w.create("Gauge");
    // Inactive while it is being wired, so the indicator is first enabled by show(), when its
    // references are in place and the test has chosen isNitrousOn.
    o.set_active(false);
    bar = &w.create("Bar", &o).add<nw::Slider>();
    vrBar = &w.create("VRBar", &o).add<nw::Slider>();
    bar->set_range(0, 100);
    vrBar->set_range(0, 100);
    label = &w.create("Label", &o).add<nw::Text>();
    wave = &w.create("Wave", &o);
    wave->set_active(false);
    g = &o.add<NitrousIndicator>();
    g->nitroSlider = bar;
    g->VRNitroSlider = vrBar;
    g->txtNitro = label;
    g->NosWaveScreen = wave;
    // Meter units burnt per second: at 10, a frame of 0.25 s takes 50 down to 47.5.
    g->nitrousDecrementSpeed = decrement;
    obj = &o;
  }
  void show() { obj->set_active(true); }

  nw::SceneObject* obj = nullptr;
  NitrousIndicator* g = nullptr;
  nw::Slider* bar = nullptr;
  nw::Slider* vrBar = nullptr;
  nw::Text* label = nullptr;
  nw::SceneObject* wave = nullptr;
};

// One frame of the meter from a given state.
TEST(NitrousGauge, OneFrameOfTheMeter) {
  // A burning frame subtracts decrement times the scaled frame time, then holds the result between
  // 1 and 100. With 1.2 and 10 over 0.05 s that is 1.2 - 0.5 = 0.7, raised to 1, and reaching 1
  // switches the burn off. A frame that isn't burning adds 1 per second and has the floor but not
  // the ceiling, so 150 becomes 150.25 while 0 + 0.05 is raised to 1.
  struct Case {
    const char* what;
    float meter;
    bool on;
    float decrement;
    double dt;
    // At 0 the meter stands still, but the label, the boost and the wave are still written in that
    // frame.
    float scale;  // time scale
    float meterAfter;
    bool onAfter;
    // The rounded meter, not the bar's value: at 150.25 the label reads 150 while the bars stop at
    // 100.
    const char* label;
    // Follows the state left at the end of the frame, unlike the wave. The frame that runs dry
    // therefore gives a boost of 1 with the wave still showing.
    float boost;  // the rider's multiplier after the frame
    bool wave;
  } cases[] = {
      {"burn runs dry: 0.7 is cut to 1", 1.2f, true, 10, 0.05, 1, 1.0f, false, "1", 1.0f, true},
      {"burn below zero clamps, then dry", 1.2f, true, 100, 0.05, 1, 1.0f, false, "1", 1.0f, true},
      {"burn landing exactly on 1 is dry", 1.5f, true, 2, 0.25, 1, 1.0f, false, "1", 1.0f, true},
      {"over-full meter drops to 100 on the first burn", 150, true, 10, 0.05, 1, 100, true, "100", 1.4f, true},
      {"normal burn", 50, true, 10, 0.25, 1, 47.5f, true, "48", 1.4f, true},
      {"refill has no ceiling", 150, false, 10, 0.25, 1, 150.25f, false, "150", 1.0f, false},
      {"first ride of the process rises to 1", 0, false, 10, 0.05, 1, 1.0f, false, "1", 1.0f, false},
      {"2.5 shows 2 (half to even)", 2.25f, false, 10, 0.25, 1, 2.5f, false, "2", 1.0f, false},
      {"3.5 shows 4 (half to even)", 3.25f, false, 10, 0.25, 1, 3.5f, false, "4", 1.0f, false},
      {"paused, burning: unchanged", 42.25f, true, 10, 0.05, 0, 42.25f, true, "42", 1.4f, true},
      {"paused, refilling: unchanged", 42.75f, false, 10, 0.05, 0, 42.75f, false, "43", 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nw::World w;
    Gauge gauge(w, c.decrement);
    // Set before show() because enabling may change it: the flag survives in flat mode and is
    // cleared in headset mode.
    gauge.g->isNitrousOn = c.on;
    gauge.show();
    // The meter is static and outlives each case's world, so every case must write its own
    // starting value.
    NitrousIndicator::NitrousCount = c.meter;
    playerBIKEControl::isDoubleSpeed = 0.5f;  // neither value the gauge writes
    w.set_time_scale(c.scale);
    w.step_frame(c.dt);

    EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, c.meterAfter);
    EXPECT_EQ(gauge.g->isNitrousOn, c.onAfter);
    EXPECT_EQ(gauge.label->text(), c.label);
    EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, c.boost);
    EXPECT_EQ(gauge.wave->active_self(), c.wave) << "the wave follows the state at the start of the frame";
    const float shown = c.meterAfter > 100 ? 100.0f : c.meterAfter;  // bars keep to their range
    EXPECT_FLOAT_EQ(gauge.bar->value(), shown);
    EXPECT_FLOAT_EQ(gauge.vrBar->value(), shown);
  }
}

TEST(NitrousGauge, LongPressBurnsUntilReleasedOrDry) {
  nw::World w;
  Gauge gauge(w);
  gauge.show();
  NitrousIndicator::NitrousCount = 3;
  w.step_frame(0.1);  // refills to 3.1
  ASSERT_FALSE(gauge.g->isNitrousOn);

  // The on-screen control reaches the handlers by name with a flag.
  ASSERT_TRUE(gauge.g->call("Noslongpress", nw::OpArg::of(false)));
  EXPECT_FALSE(gauge.g->isNitrousOn) << "a false press is ignored";
  ASSERT_TRUE(gauge.g->call("Noslongpress", nw::OpArg::of(true)));
  EXPECT_TRUE(gauge.g->isNitrousOn);
  // Burns 10 * 0.1 = 1 unit, from 3.1 to 2.1.
  w.step_frame(0.1);
  EXPECT_NEAR(NitrousIndicator::NitrousCount, 2.1f, 1e-5);
  EXPECT_TRUE(gauge.wave->active_self());
  EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, NitrousIndicator::kBoost);

  ASSERT_TRUE(gauge.g->call("NoslongpressUp", nw::OpArg::of(false)));
  EXPECT_TRUE(gauge.g->isNitrousOn) << "a false release is ignored";
  ASSERT_TRUE(gauge.g->call("NoslongpressUp", nw::OpArg::of(true)));
  w.step_frame(0.1);
  EXPECT_NEAR(NitrousIndicator::NitrousCount, 2.2f, 1e-5) << "refilling again";
  EXPECT_FALSE(gauge.wave->active_self());
  EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);

  // Held on: burns out within two frames, then the press stays without effect.
  gauge.g->Noslongpress(true);
  // 2.2 - 1 leaves 1.2, still above the floor. The next frame would reach 0.2, so it is raised to
  // 1 and the burn ends.
  w.step_frame(0.1);
  EXPECT_TRUE(gauge.g->isNitrousOn);
  w.step_frame(0.1);
  EXPECT_FALSE(gauge.g->isNitrousOn);
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 1.0f);
  EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f) << "the dry cut-off also ends the boost";
  EXPECT_TRUE(gauge.wave->active_self()) << "still burning at the start of that frame";
  // The burn is already off when this frame starts, so the wave is hidden now, one frame after the
  // boost ended.
  w.step_frame(0.1);
  EXPECT_FALSE(gauge.wave->active_self());

  // Pressing on a dry meter: the frame cuts it off again at once.
  gauge.g->Noslongpress(true);
  // The frame before refilled the meter to 1.1, so it is put back on the floor to start this press
  // exactly dry.
  NitrousIndicator::NitrousCount = 1;
  w.step_frame(0.05);
  EXPECT_FALSE(gauge.g->isNitrousOn);
  EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, 1.0f);
  EXPECT_FLOAT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
}

TEST(NitrousGauge, EnableDependsOnHeadsetMode) {
  struct Case {
    int vr;
    bool vrBarShown;
    bool onAfter;
  } cases[] = {{0, false, true}, {1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vr);
    nw::World w;
    // Stored before either gauge is enabled, since enabling is what applies the mode to the bar
    // and the flag.
    nw::PrefStore::current().set_int("VR", c.vr);
    // Enabled first, so that Static has to move on to the second gauge for the last check to hold.
    Gauge first(w);
    first.show();
    Gauge gauge(w);
    // Starts opposite to the expected state, so the check passes only if enabling really switched
    // the bar.
    gauge.vrBar->object().set_active(!c.vrBarShown);
    gauge.g->isNitrousOn = true;
    gauge.show();
    EXPECT_EQ(gauge.vrBar->object().active_self(), c.vrBarShown);
    EXPECT_EQ(gauge.g->isNitrousOn, c.onAfter);
    EXPECT_EQ(NitrousIndicator::Static.get(), gauge.g) << "the gauge enabled last";
  }
}

TEST(NitrousGauge, MeterCarriesOverToTheNextGauge) {
  {
    // The inner scope destroys this world before the next one is built. Only the static meter
    // crosses over: 37.5 - 1 = 36.5, then 0.1 s of refill in the second world makes 36.6.
    nw::World w;
    Gauge gauge(w);
    gauge.show();
    NitrousIndicator::NitrousCount = 37.5f;
    gauge.g->Noslongpress(true);
    w.step_frame(0.1);  // burns 1
  }
  nw::World w;
  Gauge gauge(w);
  gauge.show();
  w.step_frame(0.1);
  EXPECT_NEAR(NitrousIndicator::NitrousCount, 36.6f, 1e-4);
  EXPECT_FALSE(gauge.g->isNitrousOn) << "the new gauge starts from its scene setting";
}

TEST(NitrousGauge, MissingPartsAreReported) {
  nw::World w;
  // Never shown: the check reads the references alone and needs no enabled gauge.
  Gauge good(w);
  EXPECT_TRUE(NitrousIndicator::missing_parts(*good.g).empty());
  auto& bare = w.create("Bare").add<NitrousIndicator>();
  // One for each reference that Gauge sets: the two bars, the label and the wave object.
  EXPECT_EQ(NitrousIndicator::missing_parts(bare).size(), 4u);
}

// ------------------------------------------------------------------ needles

glm::quat needle_at(float z_deg) {
  // Built from axis rotations: z first, then the face tilt about x.
  return glm::angleAxis(glm::radians(-132.0f), glm::vec3(1, 0, 0)) *
         glm::angleAxis(glm::radians(z_deg), glm::vec3(0, 0, 1));
}

// A bike with its dashboard two levels down. The rider is switched off so
// that only the test writes the speed.
struct Dashboard {
  // The bike stays inactive until the whole tree is built, so the needles wake with the rider
  // already above them. They find it although its component is disabled.
  explicit Dashboard(nw::World& w) {
    auto& bikeObj = w.create("Bike");
    bikeObj.set_active(false);
    rider = &bikeObj.add<playerBIKEControl>();
    rider->set_enabled(false);
    auto& dash = w.create("Dash", &bikeObj);
    auto& speedo = w.create("Speedo", &dash);
    speed = &speedo.add<NeedleRotationSpeed>();
    speedText = &w.create("SpeedText", &dash).add<nw::Text3D>();
    gearText = &w.create("GearText", &dash).add<nw::Text3D>();
    speed->meterDigiSpeed = speedText;
    speed->meterDigiGear = gearText;
    rev = &w.create("Rev", &dash).add<NeedleRotation>();
    bikeObj.set_active(true);
  }
  playerBIKEControl* rider = nullptr;
  NeedleRotationSpeed* speed = nullptr;
  NeedleRotation* rev = nullptr;
  nw::Text3D* speedText = nullptr;
  nw::Text3D* gearText = nullptr;
};

// The speedometer turns one degree per unit of speed. The other needle turns 0.04 degrees per
// whole unit, cut towards zero: 160.9 counts as 160 and gives 6.4, and -12.5 counts as -12 and
// gives -0.48.
TEST(Needles, FindTheRiderAndTurnWithSpeed) {
  struct Case {
    float speed;
    float speedoDeg, revDeg;
  } cases[] = {
      {160, 160, 6.4f},
      {160.9f, 160.9f, 6.4f},  // the second needle uses the whole speed
      {0, 0, 0},
      {-12.5f, -12.5f, -0.48f},
  };
  nw::World w;
  Dashboard d(w);
  d.rider->currentGear = 3;
  w.step_frame(1.0 / 60);
  EXPECT_EQ(d.speed->playerhandler.get(), d.rider);
  EXPECT_EQ(d.rev->playerhandler.get(), d.rider);
  EXPECT_EQ(d.rev->gearst, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    playerBIKEControl::CurrentBikeSpeed = c.speed;
    w.step_frame(1.0 / 60);
    EXPECT_LT(nw::angle_between(d.speed->transform().local_rotation(), needle_at(c.speedoDeg)), 1e-2f);
    EXPECT_LT(nw::angle_between(d.rev->transform().local_rotation(), needle_at(c.revDeg)), 1e-2f);
  }
  // The gear is copied again in later frames, not just when the rider is found.
  d.rider->currentGear = 5;
  w.step_frame(1.0 / 60);
  EXPECT_EQ(d.rev->gearst, 5);
}

// The rows run in order and depend on each other, because some speeds leave the digit as it was.
// 33.9 reads as 33, which shows nothing on a new dashboard but keeps "1" after first gear.
// Likewise 0 and -3.7 keep "5", while 32.99 reads as 32 and selects "1". The speed text is also
// cut towards zero, so -3.7 shows -3.
TEST(Needles, GearDigitHoldsAtTheShiftPoints) {
  struct Case {
    float speed;
    const char* speedText;
    const char* gear;
  } cases[] = {
      {0, "0", ""},  // a new dashboard starts empty
      {0.99f, "0", ""},   {33.9f, "33", ""}, {1, "1", "1"},   {33.9f, "33", "1"}, {34, "34", "2"},
      {47.5f, "47", "2"}, {48, "48", "3"},   {90, "90", "3"}, {91, "91", "4"},    {120.5f, "120", "4"},
      {121, "121", "5"},  {400, "400", "5"}, {0, "0", "5"},   {-3.7f, "-3", "5"}, {32.99f, "32", "1"},
  };
  // One world for all rows, since a fresh dashboard would lose the held digit.
  nw::World w;
  Dashboard d(w);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    playerBIKEControl::CurrentBikeSpeed = c.speed;
    w.step_frame(1.0 / 60);
    EXPECT_EQ(d.speedText->text(), c.speedText);
    EXPECT_EQ(d.gearText->text(), c.gear);
  }
}

// With no rider above them the needles keep an empty handler. The speed is static, so the needle
// still turns to 40 and the gear becomes "2" even with no text objects assigned, while gearst,
// which comes from the rider, stays 0.
TEST(Needles, DashboardWithoutRiderStillRuns) {
  nw::World w;
  auto& dash = w.create("LooseDash");
  auto& speed = w.create("Speedo", &dash).add<NeedleRotationSpeed>();
  auto& rev = w.create("Rev", &dash).add<NeedleRotation>();
  playerBIKEControl::CurrentBikeSpeed = 40;
  w.step_frame(1.0 / 60);
  EXPECT_FALSE(speed.playerhandler);
  EXPECT_EQ(speed.gear, "2");
  EXPECT_EQ(rev.gearst, 0);
  EXPECT_LT(nw::angle_between(speed.transform().local_rotation(), needle_at(40)), 1e-2f);
}

}  // namespace
