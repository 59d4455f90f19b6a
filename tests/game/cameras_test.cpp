// The ride cameras: view cycling, following and the drift after the end
// (BIKECamera), first- and third-person switching (CameraModes), the bike's
// readout and reset key (BikeCamera), and the two facing helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/math/math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/store/pref_store.h"
#include "engine/ui/text.h"
#include "game/presentation/camera/follow_camera_along_road.h"
#include "game/presentation/camera/look_at_bike.h"
#include "game/presentation/camera/person_view_switch.h"
#include "game/presentation/camera/ride_camera.h"
#include "game/presentation/camera/selected_bike_view.h"
#include "game/progression/garage.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// Tests that count physics steps pass this as the frame time, so that one frame carries one fixed
// step.
constexpr double kStep = nw::Time::kFixedStep;

// Shared base for the camera tests. The view index and the chosen bike are statics, so a test that
// depends on them sets them itself before it runs frames.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { nw::InputModule::install(world); }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) world.step_frame(dt);
  }
  // A ride camera on its own node with `views` views, following `bike`.
  BIKECamera& ride_camera(int views, nw::SceneObject* bike) {
    nw::SceneObject& o = world.create("Main Camera");
    auto& c = o.add<BIKECamera>();
    c.thisTransform = &o.transform();
    // The camera's own transform stands in here, so the tests need no separate node for this
    // reference.
    c.frontTexture = &o.transform();
    c.OffectTypes.assign(size_t(views), glm::vec3(0, 5, -30));
    // There are four rotations whatever the number of views, because the opening view's pitch
    // lives at index 3.
    c.camRotations.assign(4, glm::vec3(0));
    // One close-view offset per bike, picked by BIKESelection::BIKEIndex.
    c.cam2Offsetforbikes = {{9, 4, -12}, {9, 6, -15}};
    // A null bike leaves the target unset, which suits tests of the view index and the opening
    // pitch alone.
    if (bike) c.targetTrans = &bike->transform();
    return c;
  }
  nw::World world;
};

// With four views the cycle runs 0, 1, 3 and back to 0, leaving out index 2, the close view. With
// three views, index 2 is the last one, so the cycle is just 0 and 1; starting from 2 still leads
// back to 0.
TEST_F(CameraTest, ChangeCameraSkipsTheCloseView) {
  struct Case {
    int views, from;
    std::vector<int> next;
  };
  for (const Case& c : {Case{4, 3, {0, 1, 3, 0}}, Case{2, 1, {0, 1, 0}}, Case{3, 2, {0, 1, 0}}}) {
    SCOPED_TRACE(c.views);
    BIKECamera& cam = ride_camera(c.views, nullptr);
    BIKECamera::camIndex = c.from;
    for (int expected : c.next) {
      cam.ChangeCamera();
      EXPECT_EQ(BIKECamera::camIndex, expected);
    }
  }
}

// The bike stands at x 3, yet the camera must stay at x 0: in this view it follows along z only.
// It settles five units behind the bike's z, at 1000 - 5 = 995.
TEST_F(CameraTest, FollowsTheBikeAlongTheRoadOnly) {
  nw::SceneObject& bike = world.create("bike");
  bike.transform().set_position({3, 0, 1000});
  BIKECamera& cam = ride_camera(4, &bike);
  BIKECamera::camIndex = 0;
  cam.camRotations[0] = {10, 0, 0};
  // Five seconds of frames give the smoothed motion time to settle, so the position can be
  // compared within small tolerances.
  frames(300);
  const glm::vec3 p = cam.transform().position();
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, 5, 1e-2);
  EXPECT_NEAR(p.z, 995, 1e-2);
  EXPECT_LT(nw::angle_between(cam.transform().rotation(), nw::euler(10, 0, 0)), 1e-3f);
  EXPECT_EQ(BIKECamera::Static.get(), &cam);
  EXPECT_FLOAT_EQ(cam.speed, 0.225f);
}

// The close view takes its offset from the chosen bike. Index 1 gives (9, 6, -15), so y is 0 + 6
// and z is 1000 - 15 = 985. The offset's x of 9 is not applied: the camera takes the bike's own x
// of 3.
TEST_F(CameraTest, CloseViewSitsOnTheBikeAndLogsItsZ) {
  nw::SceneObject& bike = world.create("bike");
  bike.transform().set_position({3, 0, 1000});
  BIKECamera& cam = ride_camera(4, &bike);
  BIKECamera::camIndex = 2;
  BIKESelection::BIKEIndex = 1;
  // Empties the log first, so the line checked below can only come from this one frame.
  nw::drain_log();
  frames(1, kStep);
  // The comparison is exact after a single step, so the close view must jump straight to its place
  // without smoothing.
  EXPECT_EQ(cam.transform().position(), glm::vec3(3, 6, 985));
  const std::vector<std::string> lines = nw::drain_log();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Bike Z Position: 1000");
}

TEST_F(CameraTest, DriftsUpAndForwardAfterTheEnd) {
  nw::SceneObject& bike = world.create("bike");
  BIKECamera& cam = ride_camera(4, &bike);
  BIKECamera::camIndex = 0;
  cam.transform().set_position({0, 4, 0});
  frames(1, kStep);  // the start step sets the drift speed
  GamePlayController::isGameEnded = true;
  // Taken after the start step, since that step may already have moved the camera from where the
  // test put it.
  const glm::vec3 before = cam.transform().position();
  frames(10, kStep);
  glm::vec3 p = cam.transform().position();
  EXPECT_NEAR(p.y - before.y, 1.0, 1e-4);
  EXPECT_NEAR(p.z - before.z, 2.25, 1e-4);
  // At 0.1 a step, 210 steps would lift the camera 21 units. A height between 20 and 20.1 shows
  // that the climb stops within one step of passing 20, while the forward drift goes on to 0.225 *
  // 210 = 47.25.
  frames(200, kStep);
  p = cam.transform().position();
  EXPECT_GE(p.y, 20);
  EXPECT_LT(p.y, 20.1);  // stops rising once it is at 20
  EXPECT_NEAR(p.z - before.z, 0.225 * 210, 1e-2);
  EXPECT_TRUE(cam.justOnce);
}

TEST_F(CameraTest, OpeningViewPitchesToFourteenDegrees) {
  BIKECamera& cam = ride_camera(4, nullptr);
  cam.camRotations[3].x = 20;
  frames(12, 0.02);  // 15 degrees a second
  EXPECT_NEAR(cam.camRotations[3].x, 20 - 15 * 0.24, 1e-3);
  frames(60, 0.02);
  EXPECT_EQ(cam.camRotations[3].x, 14);
}

// Adds a third-person and a first-person camera. Only the third-person one is handed over; the
// other must be found by its tag.
class CameraModesTest : public CameraTest {
 protected:
  CameraModes& modes() {
    auto& tps_obj = world.create("Main Camera");
    tps = &tps_obj.add<nw::Camera>();
    auto& fps_obj = world.create("FPS Camera");
    // CameraModes finds the first-person camera by this tag, both at the start and after losing
    // it.
    fps_obj.tag = "FPS";
    fps = &fps_obj.add<nw::Camera>();
    auto& m = tps_obj.add<CameraModes>();
    m.TPS = tps;
    return m;
  }
  nw::Camera* tps = nullptr;
  nw::Camera* fps = nullptr;
};

// The ride starts in first person. A held key must not flip the view on every frame: 300 frames
// with C down give just three switches.
TEST_F(CameraModesTest, KeyCHeldSwitchesOncePerSpawnRate) {
  CameraModes& m = modes();
  frames(1);
  EXPECT_EQ(m.FPS.get(), fps);
  EXPECT_TRUE(fps->enabled());
  EXPECT_FALSE(tps->enabled());

  int switches = 0;
  bool last = CameraModes::fpsmode;
  nw::Input::current().scripted().key_down(nw::Key::C);
  for (int i = 0; i < 300; ++i) {  // 5 s
    // Comparing the static mode after each frame counts real changes, whichever path made them.
    frames(1);
    if (CameraModes::fpsmode != last) ++switches, last = CameraModes::fpsmode;
  }
  EXPECT_EQ(switches, 3);
  // Exactly one of the two cameras is on, and it matches the mode flag.
  EXPECT_EQ(tps->enabled(), !CameraModes::fpsmode);
  EXPECT_EQ(fps->enabled(), CameraModes::fpsmode);
}

TEST_F(CameraModesTest, HeadsetModeKeepsTheFirstPersonCameraOff) {
  // Set before the component is created, so that its start step already finds headset mode.
  nw::PrefStore::current().set_int("VR", 1);
  CameraModes& m = modes();
  frames(1);
  EXPECT_FALSE(fps->enabled());
  EXPECT_TRUE(tps->enabled());
  nw::Input::current().scripted().key_down(nw::Key::C);
  frames(200);
  m.SwitchCamera();
  // The mode flag still flips in headset mode; what must not follow it is the first-person camera,
  // which stays off even when the flag says first person.
  EXPECT_TRUE(CameraModes::fpsmode);
  EXPECT_FALSE(fps->enabled());
}

// One call to SwitchCamera has to do both jobs: find the lost camera again and still carry out the
// switch, here from first to third person.
TEST_F(CameraModesTest, LostFirstPersonCameraIsFoundAgain) {
  CameraModes& m = modes();
  frames(1);
  m.FPS.reset();
  m.SwitchCamera();
  EXPECT_EQ(m.FPS.get(), fps);
  EXPECT_FALSE(CameraModes::fpsmode);
  EXPECT_TRUE(tps->enabled());
  EXPECT_FALSE(fps->enabled());
}

// A bike with a physics body and a rider, watched by a BikeCamera whose readout is built from
// three plain nodes.
class BikeCameraTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // The physics world must exist before the rigid body is added below, as the reset test depends
    // on the body being simulated.
    world.add_module<nw::PhysicsWorld>();
    bike = &world.create("bike");
    body = &bike->add<nw::Rigidbody>();
    body->use_gravity = false;
    rider = &bike->add<playerBIKEControl>();
    rider->set_enabled(false);  // only its gear is read here
    auto& o = world.create("Bike Camera");
    o.set_active(false);  // wakes once the bike index is chosen
    // The yaw of 30 degrees is what the reset test expects to find on the bike afterwards.
    o.transform().set_rotation(nw::euler(0, 30, 0));
    cam = &o.add<BikeCamera>();
    // The bike under test is at index 1 with another node at 0, so a camera that ignored the
    // chosen index would pick the wrong target.
    cam->bikes = {&world.create("other").transform(), &bike->transform()};
    cam->BikeUI.speedTextui = &world.create("speed").add<nw::Text3D>();
    cam->BikeUI.GearTextui = &world.create("gear").add<nw::Text3D>();
    cam->BikeUI.tachometerNeedleUI = &world.create("needle").transform();
  }
  // The order matters: the index has to be set before the object wakes, because the camera picks
  // its target from it.
  void wake(int bike_index) {
    BIKESelection::BIKEIndex = bike_index;
    cam->object().set_active(true);
  }
  nw::SceneObject* bike = nullptr;
  nw::Rigidbody* body = nullptr;
  playerBIKEControl* rider = nullptr;
  BikeCamera* cam = nullptr;
};

// At a speed of 1 or less the gear shows as N in white, whatever the real gear. Above that, gear 0
// shows as a red R and gear 3 as a green number. The speed is cut to whole units, so 50.9 reads
// 50.
TEST_F(BikeCameraTest, ReadoutShowsSpeedAndGear) {
  wake(1);
  struct Case {
    float speed;
    int gear;
    const char* text;
    glm::vec4 color;
    const char* speed_text;
  };
  for (const Case c : {Case{0.5f, 3, "N", {1, 1, 1, 1}, "0"}, Case{50, 0, "R", {1, 0, 0, 1}, "50"},
                       Case{50.9f, 3, "3", {0, 1, 0, 1}, "50"}, Case{1.0f, 2, "N", {1, 1, 1, 1}, "1"}}) {
    SCOPED_TRACE(c.speed);
    // The rider is disabled, so nothing overwrites the speed and gear set here before the readout
    // uses them.
    playerBIKEControl::CurrentBikeSpeed = c.speed;
    rider->currentGear = c.gear;
    frames(1);
    EXPECT_EQ(cam->BikeUI.GearTextui->text(), c.text);
    EXPECT_EQ(cam->BikeUI.GearTextui->color(), c.color);
    EXPECT_EQ(cam->BikeUI.speedTextui->text(), c.speed_text);
  }
  EXPECT_EQ(cam->target.get(), &bike->transform());
  EXPECT_EQ(cam->Switch, 2);
  EXPECT_LT(nw::angle_between(cam->BikeUI.tachometerNeedleUI->rotation(), nw::euler(0, 0, 150)), 1e-3f);
}

// The reset stands the bike up and pushes it upwards. Its pitch of 20 and roll of 70 are dropped,
// and its yaw becomes the camera's 30 instead of its own 10.
TEST_F(BikeCameraTest, ResetKeyWorksOnceEveryTwoSeconds) {
  wake(1);
  frames(1);
  bike->transform().set_rotation(nw::euler(20, 10, 70));
  nw::Input::current().scripted().tap(nw::Key::G);
  frames(2, kStep);
  const float v = body->velocity().y;
  // The push acts for one fixed step only, so the speed gained is 500000 times the step length.
  EXPECT_NEAR(v, 500000 * kStep, 1);
  EXPECT_LT(nw::angle_between(bike->transform().rotation(), nw::euler(0, 30, 0)), 0.01f);
  nw::Input::current().scripted().tap(nw::Key::G);
  frames(2, kStep);
  // Gravity is off, so without a second push the upward speed has to stay exactly as it was.
  EXPECT_NEAR(body->velocity().y, v, 1e-3);  // within 2 s: no second push
  // Two seconds' worth of steps on top of those already run, enough for the pause between resets
  // to count down to zero.
  frames(int(2.0 / kStep), kStep);
  EXPECT_EQ(cam->restTime, 0);
}

// The camera is never woken here, so SetriderTexture is called directly and only the VR setting
// and the view number decide the look. The setting must be exactly 1: a value of 2 gives the
// ordinary helmet and rider.
TEST_F(BikeCameraTest, TheRiderWearsTheHeadsetLookInAHeadsetRide) {
  auto tex = [](const char* name) { return nw::Texture::solid(name, {1, 1, 1, 1}); };
  cam->VRHelmetNRider = {tex("vr helmet"), tex("vr rider")};
  cam->defaultHelmentNRider = {tex("helmet"), tex("rider")};
  cam->matHelmet = nw::Material::create("helmet");
  cam->matRider = nw::Material::create("rider");
  cam->Switch = 0;  // the view the scene gives it, before its start step
  struct Case {
    int vr;
    bool headset_look;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.vr);
    nw::PrefStore::current().set_int("VR", c.vr);
    cam->SetriderTexture();
    // The first entry of each set is for the helmet and the second for the rider, and each goes to
    // its own material.
    const auto& set = c.headset_look ? cam->VRHelmetNRider : cam->defaultHelmentNRider;
    EXPECT_EQ(cam->matHelmet->main_texture(), set[0]);
    EXPECT_EQ(cam->matRider->main_texture(), set[1]);
  }
  nw::PrefStore::current().set_int("VR", 0);
  cam->Switch = 2;  // view 2 has the headset look in a flat ride too
  cam->SetriderTexture();
  EXPECT_EQ(cam->matHelmet->main_texture(), cam->VRHelmetNRider[0]);
}

// Each target lies in a different direction, so the result tells which one was used. Choosing the
// first would face +x, and counting the inactive one would face -x; only b gives +z. The follower
// keeps its own x and y and takes z from the camera plus the offset, 250 - 30 = 220.
TEST_F(CameraTest, FacingHelpers) {
  nw::SceneObject& a = world.create("a");
  a.transform().set_position({10, 0, 0});
  nw::SceneObject& b = world.create("b");
  b.transform().set_position({0, 0, 10});
  nw::SceneObject& hidden = world.create("hidden");
  hidden.transform().set_position({-10, 0, 0});
  hidden.set_active(false);
  auto& look = world.create("looker").add<LootAtSript>();
  look.Bike = {&a, &b, &hidden};  // the last active one wins
  nw::SceneObject& cam = world.create("cam");
  cam.transform().set_position({0, 0, 250});
  auto& follow = world.create("follower").add<TranslatewithCam>();
  follow.transform().set_position({4, 2, 0});
  follow.cam = &cam;
  follow.offset = -30;
  frames(1);
  EXPECT_LT(glm::length(look.transform().forward() - glm::vec3(0, 0, 1)), 1e-4f);
  EXPECT_EQ(follow.transform().position(), glm::vec3(4, 2, 220));
}

}  // namespace
