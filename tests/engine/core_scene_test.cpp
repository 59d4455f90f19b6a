/*
 * Checks how a world moves between registered scenes. SetUp registers three scenes and loads the
 * first at once; later requests, by index, name or async operation, are only noted and take effect
 * inside step_frame. Each scene's builder leaves labelled Recorders, so the shared journal tells
 * which scene woke and which was torn down.
 */
#include <gtest/gtest.h>

#include "core_test_support.h"

using namespace nwtest;

namespace {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    auto build = [](const char* label) {
      // Builders for scenes 1 and 2 run after SetUp has returned, so label is captured by value;
      // the literals it points at live on.
      return [label](nw::World& w) {
        auto& o = w.create(std::string("root-") + label);
        o.add<Recorder>().label = label;
        auto& hidden = w.create(std::string("hidden-") + label, &o);
        // Deactivated before its Recorder is added, so that Recorder is not woken; the load test
        // expects zero "s0-hidden.awake" entries.
        hidden.set_active(false);
        hidden.add<Recorder>().label = std::string(label) + "-hidden";
      };
    };
    world.add_scene({"Startup", {}, build("s0")});
    world.add_scene({"MainMenu", {"mainMenu"}, build("s1")});
    world.add_scene({"highWayGameplay", {}, build("s2")});
    world.load_scene_now(0);
  }
  nw::World world;
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
  EXPECT_EQ(world.current_scene(), 0);
  EXPECT_EQ(count("s0.awake"), 1);
  EXPECT_EQ(count("s0-hidden.awake"), 0);
  world.step_frame(0.5);
  ASSERT_TRUE(world.load_scene("mainMenu"));
  EXPECT_EQ(world.current_scene(), 0) << "switches at the end of the frame";
  journal().clear();
  world.step_frame(1.0 / 60);
  EXPECT_EQ(world.current_scene(), 1);
  EXPECT_EQ(world.current_scene_name(), "MainMenu");
  // Exactly zero: the 1/60 s frame that made the switch does not count towards the new scene.
  EXPECT_EQ(world.time().since_scene_load, 0.0);
  EXPECT_EQ(count("s0.disable"), 1);
  EXPECT_EQ(count("s0.destroy"), 1);
  EXPECT_EQ(count("s1.awake"), 1);
  EXPECT_EQ(world.find_any_by_name("root-s0"), nullptr);
}

TEST_F(SceneTest, KeptObjectsSurviveSceneChanges) {
  auto& keeper = world.create("keeper");
  keeper.add<Recorder>().label = "k";
  world.keep_across_scenes(keeper);
  world.load_scene(2);
  world.step_frame(0);
  EXPECT_NE(world.find_by_name("keeper"), nullptr);
  EXPECT_EQ(count("k.destroy"), 0);
  world.load_scene("Startup");
  world.step_frame(0);
  EXPECT_NE(world.find_by_name("keeper"), nullptr);
}

TEST_F(SceneTest, AsyncLoadReportsProgressThenSwitches) {
  auto op = world.load_scene_async("highWayGameplay");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->done);
  world.step_frame(0);
  EXPECT_EQ(world.current_scene(), 0);
  EXPECT_GT(op->progress, 0.0f);
  EXPECT_LT(op->progress, 1.0f);
  // The first frame only moves progress; the switch comes in this second one.
  world.step_frame(0);
  EXPECT_TRUE(op->done);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_EQ(world.current_scene(), 2);
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
  EXPECT_FALSE(world.load_scene("Nowhere"));
  EXPECT_FALSE(world.load_scene(17));
  EXPECT_EQ(world.load_scene_async("Nowhere"), nullptr);
  world.step_frame(0);
  EXPECT_EQ(world.current_scene(), 0);
}

}  // namespace
