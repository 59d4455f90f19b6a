// The ride driven through the automation console, on the real ride scene:
// the HUD's buttons, the 3D brake and nitrous buttons found by a ray, the
// long-press pedals, and the labels and result screen read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/boot.h"
#include "app/console/console.h"
#include "content/scenes/scene_table.h"
#include "engine/core/world.h"

namespace {

class RideConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nwa::install_engine_modules(world, /*audio_device=*/false);
    nwc::register_scenes(world);
    world.load_scene_now(0);
    ok("load highWayGameplay");
    ok("step 2");
    ASSERT_EQ(ask("scene")["name"], "highWayGameplay");
  }
  nlohmann::json ask(const std::string& line) { return nlohmann::json::parse(console.handle_line(line)); }
  nlohmann::json ok(const std::string& line) {
    nlohmann::json a = ask(line);
    EXPECT_TRUE(a["ok"].get<bool>()) << line << " -> " << a.dump();
    return a;
  }
  void fails(const std::string& line, const std::string& says) {
    nlohmann::json a = ask(line);
    EXPECT_FALSE(a["ok"].get<bool>()) << line;
    EXPECT_NE(a.value("error", "").find(says), std::string::npos) << line << " -> " << a.dump();
  }
  nlohmann::json value(const std::string& name) { return ok("get " + name)["value"]; }

  nw::World world;
  nwa::Console console{world};
};

TEST_F(RideConsoleTest, PauseAndResumeByTheButtons) {
  ok("press btnPause");
  EXPECT_EQ(value("time.scale"), 0);
  EXPECT_EQ(value("UIControl.pauseflag"), true);
  EXPECT_EQ(value("audio.listenerVolume"), 0);
  EXPECT_EQ(ok("object pauseMenu")["activeInScene"], true);
  ok("step 5");  // frozen: nothing moves on
  ok("press Resume");
  EXPECT_EQ(value("time.scale"), 1);
  EXPECT_EQ(value("UIControl.pauseflag"), false);
  EXPECT_EQ(value("audio.listenerVolume"), 1);
  EXPECT_EQ(ok("object pauseMenu")["activeInScene"], false);
}

TEST_F(RideConsoleTest, RestartAndMainMenuLeaveThePause) {
  ok("step 30");
  ok("press btnPause");
  ok("press Restart");
  ok("step 2");
  EXPECT_EQ(ask("scene")["name"], "highWayGameplay");
  EXPECT_EQ(value("UIControl.pauseflag"), false);
  EXPECT_EQ(value("time.scale"), 1);
  EXPECT_EQ(value("audio.listenerVolume"), 1);
  EXPECT_EQ(value("GamePlayController.overTakes"), 0);

  ok("press btnPause");
  ok("press MainMenu");
  ok("step 1");
  EXPECT_EQ(ask("scene")["name"], "MainMenu");
  EXPECT_EQ(value("time.scale"), 1);
  EXPECT_EQ(value("audio.listenerVolume"), 1);
}

TEST_F(RideConsoleTest, HoldTheBrakeButton) {
  const nlohmann::json held = ok("hold BrakeButton");
  ASSERT_TRUE(held.contains("at"));
  ok("step 10");
  EXPECT_EQ(value("UIControl.isBrakesOn"), true);
  // The pedal under the button brakes too.
  EXPECT_GT(value("btnRace.bikeBrakeValue").get<double>(), 1.0);
  EXPECT_EQ(value("btnRace.brakePressed"), true);
  fails("hold NitrousButton", "already holds \"BrakeButton\"");
  ok("release BrakeButton");
  ok("step 2");
  EXPECT_EQ(value("UIControl.isBrakesOn"), false);
  EXPECT_EQ(value("btnRace.brakePressed"), false);
  fails("release BrakeButton", "is not held");
}

TEST_F(RideConsoleTest, HoldTheNitrousButton) {
  ok("set NitrousIndicator.NitrousCount 60");
  ok("hold NitrousButton");
  ok("step 3");
  EXPECT_EQ(value("NitrousIndicator.isNitrousOn"), true);
  EXPECT_LT(value("NitrousIndicator.NitrousCount").get<double>(), 60);
  ok("release NitrousButton");
  ok("step 2");
  EXPECT_EQ(value("NitrousIndicator.isNitrousOn"), false);
}

TEST_F(RideConsoleTest, PressATapsThroughTheRay) {
  ok("press BrakeButton");
  ok("step 1");
  EXPECT_EQ(value("UIControl.isBrakesOn"), true);
  ok("step 1");
  EXPECT_EQ(value("UIControl.isBrakesOn"), false);
}

TEST_F(RideConsoleTest, LongPressPedalsAndBadRequests) {
  ok("hold btnAccelerate");
  EXPECT_EQ(value("btnRace.racePressed"), true);
  fails("hold btnAccelerate", "already held");
  ok("release btnAccelerate");
  EXPECT_EQ(value("btnRace.racePressed"), false);
  fails("release btnAccelerate", "is not held");
  ok("press btnAccelerate");  // pressed and let go
  EXPECT_EQ(value("btnRace.racePressed"), false);

  fails("hold NoSuchThing", "no object named");
  fails("hold txtDistance", "not a control that can be held");
  fails("press txtDistance", "not a control that can be pressed");
  fails("hold", "usage: hold OBJECT");
}

TEST_F(RideConsoleTest, LabelsAndTheResultScreen) {
  ok("step 10");
  EXPECT_EQ(value("UIControl.txtDistance")["text"], "0.01");

  ok("set playerBIKEControl.bikeFuel 0");
  ok("run 3");  // the next fuel check, then 1.5 s to the end menu
  EXPECT_EQ(value("time.scale"), 0);
  EXPECT_EQ(ok("object gameEndMenu")["activeInScene"], true);
  const int metres = value("GamePlayController.distanceTravelled").get<int>();
  const int coins = value("GamePlayController.collectedCoinsCounts").get<int>();
  const int overtakes = value("GamePlayController.overTakes").get<int>();
  const int reward = metres / 10 + coins / 10 + overtakes * 20;
  EXPECT_EQ(value("EndScoreDisplayer.totalcash")["text"], std::to_string(reward));
  EXPECT_EQ(value("EndScoreDisplayer.totalCash"), reward);
  EXPECT_EQ(ok("pref get int TotalCoins")["value"], reward);
  ok("run 2");  // the count-up runs on real time
  EXPECT_EQ(value("EndScoreDisplayer.distancetext")["text"], std::to_string(metres) + "m");
  EXPECT_NE(value("UIControl.txtDistance")["text"], "");  // an empty tank is no crash: not blanked
}

// The design's worked ride: 1234 m, 57 coins and 3 overtakes pay 5 + 123 +
// 60 = 188 coins; a score of 501 over a best of 500 shows the badge. (The
// "1.23km" label lasts only until the count-up starts in the same frame.)
TEST_F(RideConsoleTest, TheResultScreenPaysTheDesignsFiguresForARideWithCoinsAndOvertakes) {
  ok("pref set int TotalCoins 1000");
  ok("pref set int BestScore 500");
  ok("step 10");
  ok("set playerBIKEControl.bikeFuel 0");
  ok("step 70");  // the once-a-second fuel check ends the ride, 1.5 s before the end menu
  const auto distance = value("GamePlayController.distanceTravelled");
  ok("step 5");
  ASSERT_EQ(value("GamePlayController.distanceTravelled"), distance) << "the counters stop with the ride";
  ASSERT_EQ(ok("object gameEndMenu")["activeInScene"], false);
  // These are what the end menu reads when it opens.
  ok("set GamePlayController.distanceTravelled 1234");
  ok("set GamePlayController.collectedCoinsCounts 57");
  ok("set GamePlayController.overTakes 3");
  ok("set GamePlayController.score 501");
  for (int i = 0; i < 200 && !ok("object gameEndMenu")["activeInScene"].get<bool>(); ++i) ok("step 1");
  ASSERT_EQ(ok("object gameEndMenu")["activeInScene"], true);
  const struct {
    const char* label;
    const char* text;
  } shown[] = {
      {"coinsText", "57"},  {"coinCashText", "5"}, {"distanceCashText", "123"}, {"overTakeCashText", "60"},
      {"totalcash", "188"}, {"scoreText", "501"},  {"bestScoreText", "501"},
  };
  for (const auto& s : shown) EXPECT_EQ(value(std::string("EndScoreDisplayer.") + s.label)["text"], s.text) << s.label;
  EXPECT_EQ(value("EndScoreDisplayer.totalCash"), 188);
  EXPECT_EQ(ok("pref get int TotalCoins")["value"], 1188);
  EXPECT_EQ(ok("pref get int BestScore")["value"], 501);
  EXPECT_EQ(value("EndScoreDisplayer.NewSticker")["activeInScene"], true);
  ok("run 3");  // the count-ups, on real time
  EXPECT_EQ(value("EndScoreDisplayer.distancetext")["text"], "1234m");
  EXPECT_EQ(value("EndScoreDisplayer.overTakesText")["text"], "100 x3");
  EXPECT_EQ(ok("pref get int TotalCoins")["value"], 1188) << "paid once";
}

}  // namespace
