// The flat / headset choice where a player makes it, in the garage, played
// through the automation console on the real scene table: what it shows for
// the stored "VR", that the chosen option cannot be pressed again, that the
// choice is stored at once and reaches the selection panel and the next
// ride, and that the keys reach it like the garage's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/boot.h"
#include "app/console/console.h"
#include "content/scenes/scene_table.h"
#include "engine/core/process_values.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/store/pref_store.h"
#include "game/vr/headset_scene_setup.h"
#include "tests/app/game_launch.h"

namespace {

using Launch = nwatest::GameLaunch;

class HeadsetChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::PrefStore::current().erase_all();
    relaunch();
  }
  void relaunch() {
    game.reset();
    nw::ProcessValues::reset_all();
    game = std::make_unique<Launch>();
    ok("sdk ads fill 0");  // "Play" opens the garage at once
    ok("wait scene MainMenu");
    ok("step 2");
  }
  nlohmann::json ask(const std::string& line) { return game->ask(line); }
  nlohmann::json ok(const std::string& line) { return game->ok(line); }
  nlohmann::json object(const std::string& name) { return ok("object " + name); }
  bool shown(const std::string& name) { return object(name)["activeInScene"].get<bool>(); }
  std::string focused() { return ok("get MenuNavigation.focused")["value"]["name"].get<std::string>(); }
  void open_garage() {
    ok("press Play");
    ok("wait active GaragePanel max 10");
    ok("step 2");
    ASSERT_TRUE(shown("HeadsetChoice"));
  }
  // The pair shows one option on, and that one cannot be pressed.
  void shows(bool headset) {
    EXPECT_EQ(object("vrTogglebtn")["isOn"], headset);
    EXPECT_EQ(object("simpleToggleButton")["isOn"], !headset);
    EXPECT_EQ(object("vrTogglebtn")["interactable"], !headset);
    EXPECT_EQ(object("simpleToggleButton")["interactable"], headset);
  }
  void key(const char* k) {
    ok(std::string("key tap ") + k);
    ok("step 2");
  }
  vrConfig& config() { return *game->world.find_of_type<vrConfig>(); }

  std::unique_ptr<Launch> game;
};

TEST_F(HeadsetChoiceTest, WithNothingStoredTheFlatOptionIsChosenAndCannotBePressed) {
  open_garage();
  shows(false);
  EXPECT_FALSE(ask("press simpleToggleButton")["ok"].get<bool>()) << "chosen already";
  EXPECT_EQ(ok("pref has VR")["value"], false) << "showing the choice writes nothing";
  ok("press Next");
  ok("step 2");
  EXPECT_TRUE(shown("SelectionPanel"));
  EXPECT_FALSE(shown("VRSelectionPanel"));
}

TEST_F(HeadsetChoiceTest, ChoosingTheHeadsetStoresItAndTheNextRideIsAHeadsetRide) {
  open_garage();
  ok("press vrTogglebtn");
  EXPECT_EQ(ok("pref get int VR")["value"], 1) << "stored at once";
  ok("step");
  shows(true);
  EXPECT_FALSE(ask("press vrTogglebtn")["ok"].get<bool>());

  ok("press Next");
  ok("step 2");
  EXPECT_TRUE(shown("VRSelectionPanel"));
  EXPECT_FALSE(shown("SelectionPanel"));
  ok("press tilt");
  ok("step 2");
  ok("press oneway");
  ok("wait scene highWayGameplay max 5");
  ok("step 2");
  EXPECT_TRUE(shown("vrCamera"));
  EXPECT_TRUE(shown("vrUI"));
  EXPECT_FALSE(config().normalCamera->get<nw::Camera>()->enabled());
  EXPECT_FALSE(shown("normalUI"));
  EXPECT_FALSE(shown("controlButtons"));

  // Back in the garage the headset is the choice shown; the flat option
  // takes the ride back to the flat screen.
  ok("load MainMenu");
  ok("wait scene MainMenu");
  ok("step 2");
  open_garage();
  shows(true);
  ok("press simpleToggleButton");
  EXPECT_EQ(ok("pref get int VR")["value"], 0);
  ok("step");
  shows(false);
  ok("press Next");
  ok("step 2");
  EXPECT_TRUE(shown("SelectionPanel"));
  ok("press touch");
  ok("step 2");
  ok("press oneway");
  ok("wait scene highWayGameplay max 5");
  ok("step 2");
  EXPECT_FALSE(shown("vrCamera"));
  EXPECT_FALSE(shown("vrUI"));
  EXPECT_TRUE(shown("normalUI"));
  EXPECT_TRUE(shown("controlButtons"));
}

TEST_F(HeadsetChoiceTest, TheKeysReachTheOptionThatCanBePressed) {
  open_garage();
  key("Left");  // the first key shows the focus, on RIDE
  ASSERT_EQ(focused(), "Next");
  // Back and forth, as a player tries it: the option that can be pressed
  // lies left of RIDE, and once chosen the focus goes back to RIDE.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    key("Left");
    ASSERT_EQ(focused(), "vrTogglebtn");
    key("Return");
    ok("step");
    EXPECT_EQ(ok("pref get int VR")["value"], 1);
    shows(true);
    EXPECT_EQ(focused(), "Next");
    key("Left");
    ASSERT_EQ(focused(), "simpleToggleButton");
    key("Return");
    ok("step");
    EXPECT_EQ(ok("pref get int VR")["value"], 0);
    shows(false);
    EXPECT_EQ(focused(), "Next");
  }
  key("Left");
  key("Return");
  ok("step");
  key("Return");
  EXPECT_TRUE(shown("VRSelectionPanel"));
  EXPECT_FALSE(shown("SelectionPanel"));
}

}  // namespace
