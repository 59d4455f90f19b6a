// The endless road and its scenery: leapfrogging road blocks, the sky that
// follows the bike, scrolling textures, spinning wheels and rock headings.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/ride/road_block.h"
#include "game/ride/scenery/rock_heading.h"
#include "game/ride/scenery/sky_follow.h"
#include "game/ride/scenery/texture_scroll.h"
#include "game/ride/scenery/two_layer_scroll.h"
#include "game/ride/wheel_spin.h"

namespace {

// Steps small worlds through a known number of frames and compares positions, names, texture
// offsets and headings with values worked out by hand. The road tests share a two-block world: the
// bike body is placed in, or ridden into, a block's trigger, and that entry moves the partner
// block, names it from a shared counter and locks the entered block for half a second. The scenery
// tests build their own worlds, set a component's fields, step, and read back the transform or
// material. Fields are set before the first frame because the start steps run in it.
constexpr double kStep = nw::Time::kFixedStep;  // one physics step per frame
// With a block distance of twice this length, a move carries a block over its partner: B goes from
// -10 to -10 + 20 = 10, right ahead of A at 0.
constexpr float kBlockLength = 10;

// Two blocks of length L naming each other, BlockDistance 2 L: A at z = 0,
// B right behind it; a small "bike" body that the test drives or places.
struct Road {
  // The members initialise in this order, and each needs the earlier ones: the blocks are created
  // in w, and genA and genB are fetched from the finished blocks.
  nw::World w;
  nw::PhysicsWorld& physics = w.add_module<nw::PhysicsWorld>();
  nw::SceneObject& a = block("A", 0);
  nw::SceneObject& b = block("B", -kBlockLength);
  RoadGenerator& genA = *a.get<RoadGenerator>();
  RoadGenerator& genB = *b.get<RoadGenerator>();
  nw::SceneObject& bike = w.create("bike");
  nw::Rigidbody* body = nullptr;

  // The partner pointers are set here because both blocks must exist first. Gravity is off so that
  // the bike keeps its height and moves by the test's placing or velocity alone.
  Road(const char* bike_tag = "Player") {
    genA.otherRoadBlock = &b;
    genB.otherRoadBlock = &a;
    bike.tag = bike_tag;
    body = &bike.add<nw::Rigidbody>();
    body->use_gravity = false;
    bike.add<nw::BoxCollider>();
  }
  // The box is centred on the object, so a block at z reaches from z - 5 to z + 5. As a trigger it
  // reports the bike's entry without stopping it.
  nw::SceneObject& block(const char* name, float z) {
    auto& o = w.create(name);
    o.transform().set_position({0, 0, z});
    auto& trigger = o.add<nw::BoxCollider>();
    trigger.set_size({10, 4, kBlockLength});
    trigger.is_trigger = true;
    o.add<RoadGenerator>().BlockDistance = 2 * kBlockLength;
    return o;
  }
  // Moves the body without touching its velocity; the overlap with a block is noticed in the next
  // stepped frame.
  void place(float z) { body->set_position({0, 0, z}); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.step_frame(kStep);
  }
  float z(const nw::SceneObject& o) const { return o.transform().position().z; }
};

TEST(RoadBlockTest, BlocksLeapfrogAheadOfTheRidingBike) {
  Road r;
  // The bike's box reaches half a unit each way, so it covers -2.5 to -1.5, inside A's -5 to 5 and
  // clear of B, which ends at -5.
  r.place(-2);                       // inside A only
  r.body->set_velocity({0, 0, 10});  // one block per second: every lock has long cleared
  r.frames(1);
  EXPECT_EQ(r.z(r.b), kBlockLength) << "entering A puts B right ahead of it";
  EXPECT_EQ(r.b.name, "road1");

  // Ride to z = 40: entries into B, A, B, A at about 4.5, 14.5, 24.5, 34.5.
  r.frames(209);
  EXPECT_NEAR(r.z(r.bike), 40, 0.01);
  EXPECT_EQ(r.z(r.a), 4 * kBlockLength);
  EXPECT_EQ(r.z(r.b), 5 * kBlockLength);
  EXPECT_EQ(r.a.name, "road4");
  EXPECT_EQ(r.b.name, "road5");
  // The counter starts at 1 and gives its value to the name before it grows, so five moves use
  // road1 to road5 and leave 6.
  EXPECT_EQ(RoadGenerator::roadBlockCount, 6);
}

TEST(RoadBlockTest, MovesAlongThePartnersOwnAxis) {
  Road r;
  r.b.transform().set_rotation(nw::euler({0, 90, 0}));  // B's z points along world x
  r.place(-2);
  r.frames(1);
  // B starts at (0, 0, -10) and its turned z axis is world x, so 20 units along it end at (20, 0,
  // -10). A move along world z would end at (0, 0, 10) instead.
  const glm::vec3 expected = glm::vec3(0, 0, -kBlockLength) + nw::euler({0, 90, 0}) * glm::vec3(0, 0, 2 * kBlockLength);
  const glm::vec3 got = r.b.transform().position();
  EXPECT_NEAR(got.x, expected.x, 1e-4);
  EXPECT_NEAR(got.z, expected.z, 1e-4);
}

TEST(RoadBlockTest, OneMovePerHalfSecond) {
  Road r;
  // An entry is reported when an overlap begins, so the bike has to leave for a frame before it
  // can enter A again.
  auto touch = [&] {
    r.place(100);  // out of every block
    r.frames(1);
    r.place(-2);  // back into A
    r.frames(1);
  };
  touch();
  EXPECT_EQ(r.z(r.b), kBlockLength);
  EXPECT_TRUE(r.genA.justOnce);
  touch();  // 0.06 s after the move
  EXPECT_EQ(r.z(r.b), kBlockLength) << "a second touch within 0.5 s must not move B again";
  // One move took the counter from 1 to 2; a refused touch must use up no number.
  EXPECT_EQ(RoadGenerator::roadBlockCount, 2);

  // 25 steps of 0.02 s are 0.5 s by themselves, and the second touch's frames come on top, so the
  // lock has run out.
  r.frames(25);  // past 0.5 s since the move
  EXPECT_FALSE(r.genA.justOnce);
  touch();
  // The second move starts from where the first one left B: 10 + 20 = 30.
  EXPECT_EQ(r.z(r.b), 3 * kBlockLength);
  EXPECT_EQ(r.b.name, "road2");
}

TEST(RoadBlockTest, AnyTagContainingPlayerTriggers) {
  struct Case {
    const char* tag;
    bool moves;
  } cases[] = {
      {"Player", true},      {"PlayerBike", true}, {"MyPlayer2", true}, {"player", false},  // case matters
      {"trafficCar", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // The counter belongs to the class, not to a block, so it is put back to 1 for every case;
    // otherwise a later move would not give the name road1.
    RoadGenerator::roadBlockCount = 1;
    Road r(c.tag);
    r.place(-2);
    r.frames(1);
    // A tag that does not match must leave everything as it was: B's place, its name and A's lock.
    EXPECT_EQ(r.z(r.b), c.moves ? kBlockLength : -kBlockLength);
    EXPECT_EQ(r.b.name, c.moves ? "road1" : "B");
    EXPECT_EQ(r.genA.justOnce, c.moves);
  }
}

TEST(RoadBlockTest, BlockWithoutPartnerDoesNothing) {
  Road r;
  r.genA.otherRoadBlock = nullptr;
  r.place(-2);
  r.frames(1);
  EXPECT_EQ(r.z(r.b), -kBlockLength);
  // A missing partner ends the entry before the counter or the lock is touched, so no number is
  // lost and A does not stay locked for a move that did not happen.
  EXPECT_EQ(RoadGenerator::roadBlockCount, 1);
  EXPECT_FALSE(r.genA.justOnce);
}

TEST(RoadBlockTest, GameEndCancelsThePendingClear) {
  struct Case {
    bool crash;
    bool locked_after;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crash ? "crash" : "no crash");
    Road r;
    r.place(-2);
    r.frames(1);
    ASSERT_TRUE(r.genA.justOnce);
    // The crash comes while the clear is still pending. It cancels the clear, so the lock stays on
    // for good in that case.
    if (c.crash) playerBIKEControl::gameEnded.raise();
    // 60 steps are 1.2 s, more than twice the half second, so a clear that is still pending has
    // certainly run.
    r.frames(60);
    EXPECT_EQ(r.genA.justOnce, c.locked_after);
  }
}

TEST(RoadBlockTest, DisabledBlockNoLongerListensToGameEnd) {
  Road r;
  r.place(-2);
  r.frames(1);
  // Switching A off must take it off the event's listeners but keep its pending clear. No frame
  // runs until it is on again, so the crash is the only thing A misses.
  r.a.set_active(false);
  playerBIKEControl::gameEnded.raise();  // must not reach A
  r.a.set_active(true);
  // 0.6 s, enough for the half-second clear to come due.
  r.frames(30);
  EXPECT_FALSE(r.genA.justOnce) << "the clear of a block that was away at the crash still runs";
}

// ---------------------------------------------------------------- sky

// Moves its object in the per-frame step (the bike does the same).
class Mover : public nw::Behaviour {
  NW_COMPONENT(Mover, nw::Behaviour)
 public:
  glm::vec3 step{0};
  // Moves in world space, so the object's own rotation would not change the direction.
  void update() override { transform().translate(step, nw::Space::World); }
};

TEST(SkyFollowTest, FollowsTheTargetUntilACrash) {
  struct Case {
    const char* what;
    bool game_ended;
    float fuel;
    bool follows;
  } cases[] = {
      {"riding", false, 100, true},
      {"out of fuel (no crash flag)", false, -5, true},
      {"crashed", true, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nw::World w;
    // The sky comes first in the scene, so only the after-frame step sees the bike's move.
    auto& sky_obj = w.create("sky");
    sky_obj.transform().set_position({0, -1, 0});
    auto& sky = sky_obj.add<skyFollow>();
    auto& target = w.create("bike");
    target.transform().set_position({3, 7, 100});
    target.add<Mover>().step = {0, 0, 2};
    sky.targetTrans = target.transform();
    // The x and z of the offset are added to the target's, while y is taken as the sky's height
    // itself: the target's 7 plays no part and the sky stands at 50, not 57.
    sky.offset = {1, 50, -2};

    w.step_frame(1.0 / 60);
    const glm::vec3 p = sky_obj.transform().position();
    // The bike has moved to z = 102, and 102 - 2 = 100. A sky that read the position before the
    // move would stand at 98.
    EXPECT_EQ(p, glm::vec3(4, 50, 100));

    // Set after a frame in which the sky did follow, so the crashed case shows it stopping and not
    // merely failing to start. The bike moves on to 104 in either case.
    GamePlayController::isGameEnded = c.game_ended;
    playerBIKEControl::bikeFuel = c.fuel;
    w.step_frame(1.0 / 60);
    EXPECT_EQ(sky_obj.transform().position(), c.follows ? glm::vec3(4, 50, 102) : glm::vec3(4, 50, 100));
  }
}

TEST(SkyFollowTest, WithoutTargetStaysPut) {
  nw::World w;
  auto& sky_obj = w.create("sky");
  sky_obj.transform().set_position({1, 2, 3});
  // The offset is set so that a sky which applied it without a target would be seen to move.
  sky_obj.add<skyFollow>().offset = {5, 5, 5};
  w.step_frame(1.0 / 60);
  EXPECT_EQ(sky_obj.transform().position(), glm::vec3(1, 2, 3));
}

// ---------------------------------------------------------------- texture scrolling

TEST(ScrollUvTest, OwnMaterialScrollsWithScaledTime) {
  nw::World w;
  auto shared = nw::Material::create("road");
  // Both renderers get the same material, so a scroll that wrote to the shared one would show on
  // the other object too.
  auto make = [&](const char* name) -> nw::Renderer& {
    auto& o = w.create(name);
    auto& r = o.add<nw::Renderer>();
    r.set_shared_material(shared);
    return r;
  };
  nw::Renderer& scrolling = make("scrolling");
  nw::Renderer& other = make("other");
  auto& s = scrolling.object().add<scrollUv>();
  s.uvAnimationRate = {0.5f, -2};
  s.textureName = "_BumpMap";

  for (int i = 0; i < 10; ++i) w.step_frame(0.05);  // 0.5 s
  w.set_time_scale(0.5f);
  for (int i = 0; i < 10; ++i) w.step_frame(0.05);  // 0.25 s of game time

  // Game time is 0.5 + 0.25 = 0.75 s, so x is 0.5 * 0.75 = 0.375 and y is -2 * 0.75 = -1.5. The
  // offset is not wrapped into 0 to 1.
  EXPECT_NEAR(s.uvOffset.x, 0.375f, 1e-5);
  EXPECT_NEAR(s.uvOffset.y, -1.5f, 1e-5);
  ASSERT_TRUE(s.mat);
  EXPECT_EQ(s.mat, scrolling.shared_material(0)) << "the renderer's own instance";
  EXPECT_NE(s.mat, shared);
  EXPECT_EQ(s.mat->texture_offset("_BumpMap"), s.uvOffset);
  EXPECT_EQ(s.mat->texture_offset("_MainTex"), glm::vec2(0));
  EXPECT_EQ(shared->texture_offset("_BumpMap"), glm::vec2(0)) << "others sharing the material stay put";
  EXPECT_EQ(other.shared_material(0), shared);
}

TEST(ScrollUvTest, WithoutRendererOnlyCounts) {
  nw::World w;
  auto& s = w.create("no renderer").add<scrollUv>();
  for (int i = 0; i < 4; ++i) w.step_frame(0.25);
  EXPECT_FALSE(s.mat);
  // The rate is left at its default of (1, 0), so four frames of 0.25 s add up to 1 in x and
  // nothing in y, even with no material to write to.
  EXPECT_NEAR(s.uvOffset.x, 1.0f, 1e-5);
  EXPECT_EQ(s.uvOffset.y, 0);
}

TEST(UvscroTest, ScrollsTwoTexturesOfOneMaterialWhileTheRendererIsEnabled) {
  nw::World w;
  auto& o = w.create("water");
  auto& r = o.add<nw::Renderer>();
  auto m0 = nw::Material::create("banks");
  auto m1 = nw::Material::create("water");
  r.set_shared_materials({m0, m1});
  auto& u = o.add<uvscro>();
  u.materialIndex = 1;
  u.uvAnimationRate = {1, 0};
  u.uvAnimationRate2 = {0, 0.5f};
  u.textureName = "_MainTex";
  u.textureName2 = "_DetailTex";

  for (int i = 0; i < 4; ++i) w.step_frame(0.1);
  // Read after the first frames, because by then the renderer holds its own instance in slot 1 in
  // place of m1. Slot 0 is not scrolled and keeps the shared material.
  const nw::MaterialRef& water = r.shared_material(1);
  ASSERT_TRUE(r.owns_material(1));
  EXPECT_FALSE(r.owns_material(0));
  // After 0.4 s the first texture is at 1 * 0.4 and the second at 0.5 * 0.4 = 0.2; each has its
  // own rate and offset.
  EXPECT_NEAR(water->texture_offset("_MainTex").x, 0.4f, 1e-5);
  EXPECT_NEAR(water->texture_offset("_DetailTex").y, 0.2f, 1e-5);
  EXPECT_EQ(m1->texture_offset("_MainTex"), glm::vec2(0));
  EXPECT_EQ(m0->texture_offset("_MainTex"), glm::vec2(0));

  // Disabled renderer: the offsets keep growing but the material is left alone.
  r.set_enabled(false);
  for (int i = 0; i < 4; ++i) w.step_frame(0.1);
  EXPECT_NEAR(u.uvOffset.x, 0.8f, 1e-5);
  EXPECT_NEAR(water->texture_offset("_MainTex").x, 0.4f, 1e-5);

  r.set_enabled(true);
  w.step_frame(0.1);
  // The time spent disabled is not lost: the texture jumps from 0.4 straight to the counted 0.8 +
  // 0.1 = 0.9, and the second one to 0.5 * 0.9 = 0.45.
  EXPECT_NEAR(water->texture_offset("_MainTex").x, 0.9f, 1e-5);
  EXPECT_NEAR(water->texture_offset("_DetailTex").y, 0.45f, 1e-5);
}

TEST(UvscroTest, IndexPastTheMaterialsIsHarmless) {
  nw::World w;
  auto& o = w.create("water");
  o.add<nw::Renderer>().set_shared_material(nw::Material::create("one"));
  auto& u = o.add<uvscro>();
  // The renderer has one material, so index 3 names no slot. The frame must still run through and
  // count the default rate for 0.1 s.
  u.materialIndex = 3;
  w.step_frame(0.1);
  EXPECT_NEAR(u.uvOffset.x, 0.1f, 1e-5);
}

// ---------------------------------------------------------------- wheels and rocks

TEST(WheleRotationTest, SpinsAt400DegreesPerSecondAboutItsOwnX) {
  nw::World w;
  auto& wheel = w.create("wheel");
  const glm::quat start = nw::euler({0, 90, 0});  // own x is not world x
  wheel.transform().set_rotation(start);
  auto& spin = wheel.add<WheleRotation>();
  // If this value were kept, the frame below would turn the wheel by 2.5 degrees instead of 20.
  spin.Roatespeed = 50;  // the start step sets its own speed

  w.step_frame(0.05);  // 20 degrees
  EXPECT_EQ(spin.Roatespeed, 400);
  // Multiplying on the right turns about the wheel's own axis; the other order would turn it about
  // world x.
  const glm::quat expected = start * nw::euler({20, 0, 0});
  const glm::quat got = wheel.transform().rotation();
  // A quaternion and its negative are the same rotation, so the size of the dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(got, expected)), 1.0f, 1e-5);
}

TEST(RockRotateTest, OneHeadingInTenDegreeStepsThenGone) {
  nw::World w;
  std::vector<nw::SceneObject*> rocks;
  for (int i = 0; i < 40; ++i) {
    auto& r = w.create("rock");
    r.add<rockRotate>();
    rocks.push_back(&r);
  }
  w.step_frame(1.0 / 60);
  std::set<int> headings;
  for (auto* r : rocks) {
    // The component takes itself off once it has turned the rock, while the rock object stays and
    // can still be read.
    EXPECT_EQ(r->get<rockRotate>(), nullptr);
    const glm::vec3 f = r->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-5) << "turned about y only";
    double deg = std::atan2(double(f.x), double(f.z)) * 180.0 / 3.14159265358979;
    // atan2 gives -180 to 180, so negative angles are lifted: -90 becomes 270. The small margin
    // keeps a heading of 0 with a rounding error from turning into 360, which would count as step
    // 36 and fail below.
    if (deg < -1e-3) deg += 360;
    const double steps = deg / 10;
    EXPECT_NEAR(steps, std::round(steps), 1e-3);
    EXPECT_LT(std::round(steps), 36);
    headings.insert(int(std::round(steps)));
  }
  EXPECT_GT(headings.size(), 5u) << "headings are drawn, not fixed";
}

}  // namespace
