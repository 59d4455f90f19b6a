// The headset's stereo rig: the head's rotation for an acceleration
// reading, the two eyes side by side, and the head following the device
// over real time.
#include "engine/render/stereo_rig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"

namespace {

using glm::vec3;

constexpr double kFrame = 1.0 / 60;

// Gravity as the head sees it: the world's down turned into head axes.
vec3 gravity_in_head(const glm::quat& head) { return glm::inverse(head) * vec3(0, -1, 0); }

TEST(StereoRigPose, HeadTurnsSoGravityReadsAsTheDeviceReportsIt) {
  // Device frame: x right, y up, z out of the screen toward the eyes, so the
  // head's own z (forward) is the screen's -z.
  const vec3 readings[] = {{0, -1, 0},           {0, -0.8f, -0.6f},      {0, -0.8f, 0.6f}, {0.6f, -0.8f, 0},
                           {-0.5f, -0.7f, 0.5f}, {0.3f, -0.4f, -0.866f}, {0, 0, -1},       {0, -2, 0}};
  for (const vec3& a : readings) {
    SCOPED_TRACE(testing::Message() << a.x << " " << a.y << " " << a.z);
    const glm::quat q = nw::StereoRig::head_rotation(a);
    const vec3 expect = glm::normalize(vec3(a.x, a.y, -a.z));
    const vec3 got = gravity_in_head(q);
    EXPECT_NEAR(got.x, expect.x, 1e-4f);
    EXPECT_NEAR(got.y, expect.y, 1e-4f);
    EXPECT_NEAR(got.z, expect.z, 1e-4f);
    EXPECT_NEAR((q * vec3(0, 0, 1)).x, 0, 1e-4f) << "no heading from an accelerometer";
  }
}

TEST(StereoRigPose, UprightLooksAheadDownIsDownRightIsRight) {
  const glm::quat ahead = nw::StereoRig::head_rotation({0, -1, 0});
  EXPECT_NEAR(glm::length(ahead * vec3(0, 0, 1) - vec3(0, 0, 1)), 0, 1e-5f);

  // The headset's brake tilt (z below -0.5) looks down; its nitrous tilt up.
  EXPECT_LT((nw::StereoRig::head_rotation({0, -0.8f, -0.6f}) * vec3(0, 0, 1)).y, -0.5f);
  EXPECT_GT((nw::StereoRig::head_rotation({0, -0.8f, 0.6f}) * vec3(0, 0, 1)).y, 0.5f);
  // Tilting right (x > 0, as tilt steering reads it) leans the head's up to the right.
  EXPECT_GT((nw::StereoRig::head_rotation({0.6f, -0.8f, 0}) * vec3(0, 1, 0)).x, 0.5f);

  // A reading with no length (no device yet) looks straight ahead.
  const glm::quat none = nw::StereoRig::head_rotation({0, 0, 0});
  EXPECT_NEAR(std::abs(none.w), 1, 1e-6f);
}

class StereoRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::InputModule::install(world);
    nw::SceneObject& o = world.create("vrCamera");
    o.set_active(false);
    rig = &nw::StereoRig::make(world, o);
    rig->eye_separation = 0.2f;
    rig->field_of_view = 70;
    rig->near_clip = 0.5f;
    rig->far_clip = 800;
  }
  nw::ScriptedDevices& devices() { return nw::Input::current().scripted(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step_frame(kFrame);
  }
  vec3 forward() const { return rig->head->local_rotation() * vec3(0, 0, 1); }

  nw::World world;
  nw::StereoRig* rig = nullptr;
};

TEST_F(StereoRigTest, TwoEyesSideBySideDrawOnlyWhileTheRigIsActive) {
  EXPECT_TRUE(nw::Camera::all_enabled().empty());
  rig->object().set_active(true);
  ASSERT_EQ(nw::Camera::all_enabled().size(), 2u);
  nw::Camera& left = *rig->left_eye;
  nw::Camera& right = *rig->right_eye;
  EXPECT_EQ(left.viewport, glm::vec4(0, 0, 0.5f, 1));
  EXPECT_EQ(right.viewport, glm::vec4(0.5f, 0, 0.5f, 1));
  EXPECT_EQ(left.transform().local_position(), vec3(-0.1f, 0, 0));
  EXPECT_EQ(right.transform().local_position(), vec3(0.1f, 0, 0));
  for (nw::Camera* eye : {&left, &right}) {
    EXPECT_EQ(eye->field_of_view, 70);
    EXPECT_EQ(eye->near_clip, 0.5f);
    EXPECT_EQ(eye->far_clip, 800);
    EXPECT_EQ(&eye->transform().parent()->object(), &rig->head->object());
  }
  // Each eye is half the screen: half the flat aspect.
  EXPECT_NEAR(left.aspect(), 1280.0f / 720.0f / 2, 1e-5f);

  // The eyes turn with the head and keep their separation across it.
  devices().set_acceleration({0.5f, -0.5f, -0.7071f});
  frames(1);
  const vec3 across = right.transform().position() - left.transform().position();
  EXPECT_NEAR(glm::length(across), 0.2f, 1e-5f);
  EXPECT_NEAR(glm::dot(across, rig->head->rotation() * vec3(1, 0, 0)), 0.2f, 1e-5f);

  rig->object().set_active(false);
  EXPECT_TRUE(nw::Camera::all_enabled().empty());
}

TEST_F(StereoRigTest, TheHeadSnapsToTheReadingThenFollowsItSmoothly) {
  devices().set_acceleration({0, -0.8f, -0.6f});  // looking down
  rig->object().set_active(true);
  frames(1);
  EXPECT_NEAR(forward().y, -0.6f, 1e-4f) << "the first step snaps";

  devices().set_acceleration({0, -1, 0});
  frames(1);
  EXPECT_LT(forward().y, -0.3f) << "one frame turns only part of the way";
  EXPECT_GT(forward().y, -0.6f);
  frames(60);
  EXPECT_NEAR(forward().y, 0, 1e-3f);

  // Real time: a frozen game does not freeze the view.
  nw::set_time_scale(0);
  devices().set_acceleration({0, -0.8f, 0.6f});
  frames(60);
  EXPECT_NEAR(forward().y, 0.6f, 1e-3f);

  // Reactivated, it snaps again.
  rig->object().set_active(false);
  devices().set_acceleration({0, -1, 0});
  rig->object().set_active(true);
  frames(1);
  EXPECT_NEAR(forward().y, 0, 1e-4f);
}

TEST_F(StereoRigTest, NotFollowingKeepsTheHeadLevel) {
  rig->follow_device = false;
  devices().set_acceleration({0.6f, -0.8f, 0});
  rig->object().set_active(true);
  frames(10);
  EXPECT_NEAR(std::abs(rig->head->local_rotation().w), 1, 1e-6f);
}

TEST_F(StereoRigTest, ActivatingHoldsTheEmulatedPhoneUpright) {
  // A desktop without an accelerometer reads a phone flat on a table, which
  // the headset's tilt rules would take as a head bowed to the brake.
  devices().release_acceleration();
  frames(1);
  EXPECT_EQ(nw::Input::current().acceleration(), vec3(0, 0, -1));
  rig->object().set_active(true);
  frames(1);
  EXPECT_EQ(nw::Input::current().acceleration(), vec3(0, -1, 0));
  EXPECT_NEAR(forward().z, 1, 1e-5f);

  // The emulator switched off (a device that has its own sensor) is left alone.
  rig->object().set_active(false);
  nw::Input::current().accel_emulator().set_enabled(false);
  frames(1);
  rig->object().set_active(true);
  frames(1);
  EXPECT_EQ(nw::Input::current().acceleration(), vec3(0, 0, -1));
}

}  // namespace
