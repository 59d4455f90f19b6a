// The headset set-up of a ride scene (vrConfig): which presentation it
// shows when it wakes, the flat presentation while a headset ride is
// paused, and the end of a headset ride: the end object, the clock back at
// 1 and the scene reloaded 3 s of game time later.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/store/pref_store.h"
#include "game/vr/headset_scene_setup.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A scene of stand-ins for every reference, with vrConfig built last (as
// the ride scene does); each build counts itself, so a reload shows.
class HeadsetSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.add_scene({"Startup", {}, {}});
    world.add_scene({"Ride", {}, [this](nw::World& w) { build(w); }});
  }
  void build(nw::World& w) {
    ++builds;
    auto part = [&](const char* name, bool active) {
      nw::SceneObject& o = w.create(name);
      o.set_active(active);
      return &o;
    };
    // The scene's own defaults, which the set-up overrides either way.
    nw::SceneObject* camera = part("Main Camera", true);
    camera->add<nw::Camera>();
    vr_ui = part("vrUI", false);
    normal_ui = part("normalUI", true);
    controls = part("controlButtons", true);
    rig = part("vrCamera", false);
    fail = part("vrLevelFail", false);
    success = part("vrLevelUp", false);
    front = part("frontTexture", true);
    auto& c = w.create("vrConfig").add<vrConfig>();
    c.vrUI = vr_ui;
    c.normalUI = normal_ui;
    c.normalControls = controls;
    c.vrCamera = rig;
    c.normalCamera = camera;
    c.vrLevelUpobj = success;
    c.vrLevelFailobj = fail;
    c.normalFrontTexture = front;
    config = &c;
    flat_camera = camera->get<nw::Camera>();
  }
  void load(int vr) {
    nw::PrefStore::current().set_int("VR", vr);
    world.load_scene_now(1);
  }
  void frames(double seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) world.step_frame(kFrame);
  }
  // The headset presentation (true) or the flat one (false), all of it.
  void presents(bool headset) {
    EXPECT_EQ(rig->active_self(), headset);
    EXPECT_EQ(vr_ui->active_self(), headset);
    EXPECT_EQ(flat_camera->enabled(), !headset) << "the camera component is switched";
    EXPECT_TRUE(flat_camera->object().active_self()) << "not the camera's object";
    EXPECT_EQ(normal_ui->active_self(), !headset);
    EXPECT_EQ(controls->active_self(), !headset);
  }

  nw::World world;
  int builds = 0;
  nw::SceneObject *vr_ui = nullptr, *normal_ui = nullptr, *controls = nullptr, *rig = nullptr;
  nw::SceneObject *fail = nullptr, *success = nullptr, *front = nullptr;
  nw::Camera* flat_camera = nullptr;
  vrConfig* config = nullptr;
};

TEST_F(HeadsetSetupTest, WakesInTheStoredPresentation) {
  struct Case {
    int vr;
    bool headset;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.vr);
    load(c.vr);
    presents(c.headset);
    EXPECT_EQ(front->active_self(), !c.headset);
    EXPECT_FALSE(fail->active_self());
    EXPECT_FALSE(success->active_self());
  }
}

TEST_F(HeadsetSetupTest, TheKeyIsReadOnlyOnWaking) {
  load(1);
  nw::PrefStore::current().set_int("VR", 0);
  frames(0.5);
  presents(true);
}

TEST_F(HeadsetSetupTest, PauseShowsTheFlatPresentationAndResumeTheHeadset) {
  load(1);
  config->setNormalCanvasonPause(true);
  presents(false);
  EXPECT_FALSE(front->active_self()) << "the flat overlay is not part of the pause";
  config->setNormalCanvasonPause(false);
  presents(true);
  // Back and forth, as a player pauses and resumes.
  for (int i = 0; i < 3; ++i) {
    config->setNormalCanvasonPause(true);
    config->setNormalCanvasonPause(false);
  }
  presents(true);
}

TEST_F(HeadsetSetupTest, TheEndShowsTheFailureObjectAndReloadsThreeSecondsLater) {
  load(1);
  frames(1);
  nw::set_time_scale(0.5f);  // as a crash leaves it
  config->vrLevelFail();
  EXPECT_TRUE(fail->active_self());
  EXPECT_EQ(nw::time_scale(), 1);
  frames(2.9);
  EXPECT_EQ(builds, 1) << "not before 3 s of game time";
  EXPECT_TRUE(fail->active_self());
  frames(0.2);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(world.current_scene(), 1) << "the same scene again";
  presents(true);
  EXPECT_FALSE(fail->active_self()) << "the new ride starts without it";
}

TEST_F(HeadsetSetupTest, APausedEndWaitsForTheResume) {
  load(1);
  config->vrLevelFail();
  frames(1);
  nw::set_time_scale(0);  // the pause freezes game time
  frames(5);
  EXPECT_EQ(builds, 1);
  nw::set_time_scale(1);
  frames(2.1);
  EXPECT_EQ(builds, 2);
}

TEST_F(HeadsetSetupTest, SuccessShowsItsObjectAndLeavesTheClock) {
  load(1);
  nw::set_time_scale(0.5f);
  config->vrLevelUP();
  EXPECT_TRUE(success->active_self());
  EXPECT_FALSE(fail->active_self());
  EXPECT_EQ(nw::time_scale(), 0.5f);
  frames(6.1);  // 3 s of game time at half speed
  EXPECT_EQ(builds, 2);
}

TEST_F(HeadsetSetupTest, MissingReferencesAreNamed) {
  load(0);
  EXPECT_TRUE(vrConfig::missing_parts(*config).empty());
  vrConfig copy(*config);
  copy.vrCamera.reset();
  copy.normalFrontTexture.reset();  // optional
  auto problems = vrConfig::missing_parts(copy);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("vrCamera"), std::string::npos);

  vrConfig cameraless(*config);
  cameraless.normalCamera = fail;  // an object without a camera
  problems = vrConfig::missing_parts(cameraless);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no camera"), std::string::npos);
}

TEST_F(HeadsetSetupTest, AScenePartMissingIsSkipped) {
  world.add_scene({"Bare", {}, [](nw::World& w) { w.create("vrConfig").add<vrConfig>(); }});
  nw::PrefStore::current().set_int("VR", 1);
  world.load_scene_now(2);
  auto* c = world.find_of_type<vrConfig>();
  ASSERT_NE(c, nullptr);
  c->setNormalCanvasonPause(true);
  c->vrLevelUP();
  c->vrLevelFail();
  frames(3.1);
  EXPECT_EQ(world.current_scene(), 2) << "reloads all the same";
}

}  // namespace
