// A headset ride on the real ride scene, played through the automation
// console as a player or a QA script would: the choice of presentation
// carried into the next ride, the pause and resume, the head tilt rules and
// the end of the ride in the headset.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/ride_tuning.h"
#include "content/scenes/ride_scene.h"
#include "content/templates/template_checks.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/stereo_rig.h"
#include "engine/store/pref_store.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/hud/touch_pedals.h"
#include "game/presentation/ride_sounds.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/ride/traffic/traffic_vehicle.h"
#include "game/vr/headset_scene_setup.h"
#include "tests/app/booted_game.h"

namespace {

class HeadsetRide : public ::testing::Test {
 protected:
  void SetUp() override {
    nwa::Options o;
    o.fresh = true;
    o.seed = 5;
    game_.launch(o);
  }
  void TearDown() override { game_.shut_down(); }

  nw::World& world() { return game_.world(); }
  nlohmann::json ok(const std::string& line) { return game_.ok(line); }
  nlohmann::json value(const std::string& name) { return ok("get " + name)["value"]; }
  void ride() {
    ok("load " + std::string(nwc::kRideSceneName));
    ok("step 2");
  }
  bool shown(const std::string& name) { return ok("object \"" + name + "\"")["activeInScene"].get<bool>(); }
  vrConfig& config() { return *world().find_of_type<vrConfig>(); }
  nw::Camera& flat_camera() { return *config().normalCamera->get<nw::Camera>(); }
  int enabled_cameras() { return int(nw::Camera::all_enabled().size()); }
  // Every part of one presentation on screen and none of the other. The
  // flat ride's camera is the camera modes' choice (first person for a new
  // process); the headset switches the chase camera off, and its pause on.
  enum class Look { Flat, Headset, HeadsetPaused };
  void presents(Look look) {
    const bool headset = look == Look::Headset;
    EXPECT_EQ(shown("vrCamera"), headset);
    EXPECT_EQ(shown("vrUI"), headset);
    EXPECT_EQ(shown("Left Eye") && shown("Right Eye"), headset);
    if (look != Look::Flat) { EXPECT_EQ(flat_camera().enabled(), !headset); }
    EXPECT_EQ(shown("normalUI"), !headset);
    EXPECT_EQ(shown("controlButtons"), !headset);
    // The banner's place belongs to the flat ride only, paused headset ride included.
    EXPECT_EQ(shown("Banner Slot"), look == Look::Flat);
  }
  void crash() { game_.crash_into_a_stopped_vehicle(); }

  nwatest::BootedGame game_{"nw_headset"};
};

TEST_F(HeadsetRide, WithNoChoiceStoredTheRideIsFlat) {
  ride();
  EXPECT_EQ(ok("pref has VR")["value"], false);
  presents(Look::Flat);
  EXPECT_TRUE(shown("btnPause"));
  EXPECT_EQ(enabled_cameras(), 2) << "the ride camera and the interface camera";
}

// The headset's switch of the flat controls and the HUD's switch of the
// touch controls wake in the same scene; neither may undo the other.
TEST_F(HeadsetRide, TheSteeringChoiceDecidesTheTouchControlsOfAFlatRide) {
  struct Case {
    int vr, control_type;
    bool touch_controls;
  };
  for (const Case c : {Case{0, 1, false}, Case{0, 2, true}, Case{1, 1, false}, Case{1, 2, false}}) {
    SCOPED_TRACE("VR " + std::to_string(c.vr) + ", control type " + std::to_string(c.control_type));
    ok("pref set int VR " + std::to_string(c.vr));
    ok("pref set int ControlType " + std::to_string(c.control_type));
    ride();
    EXPECT_EQ(shown("controlButtons"), c.touch_controls);
    EXPECT_EQ(shown("btnPause"), c.vr == 0) << "the rest of the flat controls follow the mode only";
  }
}

TEST_F(HeadsetRide, ChoosingTheHeadsetCarriesIntoTheNextRide) {
  // The toggle pair where the menu holds it, in the garage.
  ok("load MainMenu");
  ok("step");
  ok("press Play");
  ok("wait active GaragePanel max 10");
  ok("step");
  EXPECT_EQ(ok("object simpleToggleButton")["isOn"], true);
  EXPECT_EQ(ok("object simpleToggleButton")["interactable"], false);
  ok("press vrTogglebtn");
  EXPECT_EQ(ok("pref get int VR")["value"], 1);

  ride();
  presents(Look::Headset);
  // The eyes are the only ride cameras: the first-person one stays off too.
  EXPECT_EQ(enabled_cameras(), 2);
  EXPECT_TRUE(config().vrCamera->get<nw::StereoRig>()->left_eye->enabled());
  EXPECT_FALSE(shown("btnPause"));
  EXPECT_TRUE(shown("VRNitroBar"));
  // Holding C never switches to the first-person camera in the headset.
  const bool fps = value("CameraModes.fpsmode").get<bool>();
  ok("key down C");
  ok("run 4.5");
  ok("key up C");
  EXPECT_EQ(value("CameraModes.fpsmode"), fps);
  EXPECT_EQ(enabled_cameras(), 2);

  ok("pref set int VR 0");
  ride();
  presents(Look::Flat);
}

TEST_F(HeadsetRide, PauseShowsTheFlatPresentationAndResumeTheHeadset) {
  ok("pref set int VR 1");
  ride();
  ok("step 30");
  ok("key tap Escape");
  ok("step");
  EXPECT_EQ(value("time.scale"), 0);
  EXPECT_EQ(value("UIControl.pauseflag"), true);
  presents(Look::HeadsetPaused);
  EXPECT_TRUE(shown("pauseMenuVR"));
  EXPECT_FALSE(shown("pauseMenu"));
  EXPECT_EQ(value("audio.listenerVolume"), 0);

  ok("press Resume");
  ok("step");
  EXPECT_EQ(value("time.scale"), 1);
  EXPECT_EQ(value("audio.listenerVolume"), 1);
  presents(Look::Headset);
  EXPECT_FALSE(shown("pauseMenuVR")) << "hidden with the flat presentation";

  // The headset's trigger: a tap on the screen pauses, and the tap that
  // resumes does not pause again.
  ok("pointer down 640 360");
  ok("step");
  ok("pointer up 640 360");
  ok("step");
  EXPECT_EQ(value("UIControl.pauseflag"), true);
  presents(Look::HeadsetPaused);
  ok("pointer down 640 360");  // over the Resume button of the headset pause panel
  ok("press Resume");
  ok("step");
  ok("pointer up 640 360");
  ok("step 3");
  EXPECT_EQ(value("UIControl.pauseflag"), false);
  presents(Look::Headset);
  ok("press vrPauseButton");
  EXPECT_EQ(value("UIControl.pauseflag"), true);
}

TEST_F(HeadsetRide, ACrashShowsTheFailureObjectAndReloadsTheRide) {
  ok("pref set int VR 1");
  const int coins_before = ok("pref get int TotalCoins")["value"].get<int>();
  ride();
  ok("step 60");
  crash();
  EXPECT_EQ(value("time.scale"), 0.5) << "the crash slows time, in the headset too";
  ok("run 3.1");  // 1.5 s of game time at half speed
  EXPECT_TRUE(shown("vrLevelFail"));
  EXPECT_EQ(value("time.scale"), 1);
  EXPECT_FALSE(shown("gameEndMenu")) << "no result screen";
  EXPECT_EQ(ok("pref get int TotalCoins")["value"], coins_before) << "no result screen pays nothing";
  const double ended = value("time.sinceSceneLoad").get<double>();

  ok("run 2.8");
  EXPECT_TRUE(shown("vrLevelFail"));
  EXPECT_GE(value("time.sinceSceneLoad").get<double>(), ended + 2.7) << "the same ride still";
  ok("run 0.4");
  EXPECT_LT(value("time.sinceSceneLoad").get<double>(), 0.5) << "reloaded 3 s later";
  EXPECT_EQ(ok("scene")["name"], nwc::kRideSceneName);
  EXPECT_FALSE(shown("vrLevelFail"));
  EXPECT_FALSE(GamePlayController::isGameEnded);
  presents(Look::Headset);
}

TEST_F(HeadsetRide, AnEmptyTankEndsTheHeadsetRideTheSameWay) {
  ok("pref set int VR 1");
  ride();
  ok("set playerBIKEControl.bikeFuel 0");
  ok("run 2.7");  // the next fuel check, then 1.5 s
  EXPECT_TRUE(shown("vrLevelFail"));
  EXPECT_EQ(value("time.scale"), 1);
  EXPECT_FALSE(shown("gameEndMenu"));
  ok("run 3.1");
  EXPECT_FALSE(shown("vrLevelFail"));
  EXPECT_GT(value("playerBIKEControl.bikeFuel").get<float>(), 90) << "a new ride, a full tank";
}

TEST_F(HeadsetRide, HeadTiltDrivesNitrousBrakeAndThrottle) {
  ok("pref set int VR 1");
  ok("pref set int ControlType 1");  // tilt: the pedals follow the head too
  ride();
  ok("set NitrousIndicator.NitrousCount 50");
  struct Case {
    float z;
    bool nitrous, brake, throttle;
  };
  const Case cases[] = {
      {0.0f, false, false, false},  {0.35f, false, false, true},  {0.45f, true, false, true},
      {-0.55f, false, true, false}, {-0.65f, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    ok("accel 0 -0.9 " + std::to_string(c.z));
    ok("step 2");
    EXPECT_EQ(value("NitrousIndicator.isNitrousOn"), c.nitrous);
    EXPECT_EQ(value("UIControl.isBrakesOn"), c.brake);
    EXPECT_EQ(value("btnRace.racePressed"), c.throttle);
    EXPECT_EQ(value("btnRace.brakePressed"), c.z < -0.6f);
  }
  // Held forward, the throttle climbs; the view looks where the head does.
  ok("accel 0 -0.94 0.35");
  const float before = value("btnRace.bikeSpeedValue").get<float>();
  ok("run 1");
  EXPECT_GT(value("btnRace.bikeSpeedValue").get<float>(), before + 1);
  const auto* head = config().vrCamera->get<nw::StereoRig>()->head.get();
  EXPECT_GT((head->local_rotation() * glm::vec3(0, 0, 1)).y, 0.25f) << "looking up";
}

TEST_F(HeadsetRide, TheSceneCheckNamesAMissingHeadsetSetUp) {
  ride();
  auto problems = [&] {
    return nwc::ride_scene_problems(world(), *world().find_of_type<GamePlayController>(),
                                    world().find_of_type<SoundController>());
  };
  EXPECT_TRUE(problems().empty());
  world().destroy(config().object());
  ok("step");
  const auto found = problems();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("vrConfig"), std::string::npos) << found[0];
}

}  // namespace
