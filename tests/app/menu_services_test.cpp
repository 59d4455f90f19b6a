// The services where a player meets them in the menu, played through the
// console on the real scenes: the leaderboard's sign-in and screen, the
// gamepad line, free coins by video from the garage and from the
// insufficient-coins dialog, the promotion and its way back, the score sent
// from the result screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/boot.h"
#include "app/console/console.h"
#include "content/scenes/scene_table.h"
#include "engine/core/process_values.h"
#include "engine/core/world.h"
#include "tests/app/game_launch.h"

namespace {

using json = nlohmann::json;

using Launch = nwatest::GameLaunch;

// Each test plays its own freshly launched game through console lines and reads the JSON answers
// back. SetUp brings the game to the main menu; from there a test mostly alternates taps, which
// also run frames, with reads of object text, the sandbox state and the log. Time moves on by
// explicit run, step and wait requests, so a check placed before them sees the old screen.
class MenuServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the launch is built, so values left by an earlier test in the same process are
    // gone when the game boots.
    nw::ProcessValues::reset_all();
    game = std::make_unique<Launch>();
    ok("sdk ads closeAfter 0");
    ok("wait scene MainMenu");
    ok("run 2");  // the app-open ad has gone with the splash; the sign-in answers
  }
  json ask(const std::string& line) { return game->ask(line); }
  json ok(const std::string& line) { return game->ok(line); }
  bool shown(const std::string& o) { return ok("object \"" + o + "\"")["activeInScene"].get<bool>(); }
  std::string text(const std::string& o) { return ok("object \"" + o + "\"")["text"].get<std::string>(); }
  // The quotes let names with spaces, such as "Leaderboard Close", arrive as one argument. The two
  // frames give the press time to take effect before the caller reads anything.
  void tap(const std::string& o) {
    ok("press \"" + o + "\"");
    ok("step 2");
  }
  json sdk() { return ok("sdk state"); }
  // "Play" shows an interstitial first; the garage opens when it closes.
  void to_garage() {
    tap("Play");
    ok("run 1");
    // Closed only when one is up: with no ad on the screen the console refuses this request.
    if (sdk()["ads"]["showing"] == "interstitial") ok("sdk ads close");
    ok("wait active GaragePanel max 5");
    ok("step 2");
  }
  // Compares whole log lines, so a line with extra words around the wanted text does not count.
  bool logged(const json& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  }

  // A pointer, because a plain member would be built before SetUp runs and so before the reset.
  std::unique_ptr<Launch> game;
};

TEST_F(MenuServicesTest, TheMenuSignsInAndOpensTheLeaderboard) {
  EXPECT_TRUE(logged(ok("log")["lines"], "AuthenticationTrue"));
  EXPECT_TRUE(sdk()["games"]["signedIn"].get<bool>());
  tap("LeaderboardButton");
  EXPECT_EQ(sdk()["games"]["showing"], "leaderboard");
  tap("Leaderboard Close");
  EXPECT_EQ(sdk()["games"]["showing"], "none");
  EXPECT_TRUE(shown("MainMenuPanel"));
}

TEST_F(MenuServicesTest, TheGamepadLineFollowsThePad) {
  EXPECT_EQ(text("GamepadStatus"), "No Gamepad Connected!");
  ok("gamepad connect Pad");
  ok("run 1.1");
  EXPECT_EQ(text("GamepadStatus"), "Gamepad Connected");
}

TEST_F(MenuServicesTest, FreeCoinsFromTheGarageAndFromTheInsufficientCoinsDialog) {
  // Set before the garage opens, whose label must then show it. The rewarded video adds 1000,
  // hence the 1250 below.
  ok("pref set int TotalCoins 250");
  to_garage();
  EXPECT_EQ(text("GarageCoins Count"), "250");
  tap("FreeCoins");
  ASSERT_TRUE(shown("RewardVideoPanel"));
  EXPECT_EQ(text("RewardInfo"), "Not Enough Coins? No Problem. You can have some free.");
  tap("BtnVideo");
  EXPECT_EQ(text("RewardText"), "Wait.. Loading Ad for you!");
  ok("run 1");
  EXPECT_EQ(sdk()["ads"]["showing"], "rewarded");
  // Reward and close are separate events. The congratulation and the new total are read after
  // both, and the second video below is closed with no reward between.
  ok("sdk ads reward");
  ok("step 2");
  ok("sdk ads close");
  ok("step 2");
  EXPECT_EQ(text("RewardText"), "Congratulations!! You Got 1000 Coins.");
  EXPECT_EQ(text("GarageCoins Count"), "1250");
  tap("BtnClose");
  EXPECT_FALSE(shown("RewardVideoPanel"));
  // The panel is already hidden here; its text can still be read and is back to the invitation.
  EXPECT_EQ(text("RewardText"), "WATCH Short Video to Earn Free Coins");

  // A bike too dear: the dialog offers the video too.
  tap("NextArrow");
  // The 1250 coins earned above must stay below this bike's price, or no dialog opens.
  tap("BuyBike");
  ASSERT_TRUE(shown("InsufficientDialog"));
  tap("DialogFreeCoins");
  EXPECT_FALSE(shown("InsufficientDialog"));
  EXPECT_TRUE(shown("RewardVideoPanel"));
  tap("BtnVideo");
  ok("run 1");
  ok("sdk ads close");  // closed early
  ok("step 2");
  EXPECT_EQ(text("RewardText"), "No offer available right now, Try later.");
  // Still 250 + 1000: the video closed early paid nothing.
  EXPECT_EQ(ok("pref get int TotalCoins")["value"], 1250);
  ok("key tap Escape");  // the dialog's back key is its close button
  ok("step 2");
  EXPECT_FALSE(shown("RewardVideoPanel"));
}

TEST_F(MenuServicesTest, RideNowInTheOfferOpensTheTrafficChoiceWithTheCoinsKept) {
  ok("pref set int TotalCoins 250");
  to_garage();
  tap("FreeCoins");
  tap("BtnVideo");
  ok("run 1");
  ok("sdk ads reward");
  ok("step 2");
  ok("sdk ads close");
  ok("step 2");
  tap("BtnRide");
  ok("wait scene LevelSelection max 5");
  ok("step 2");
  // Read after the scene change, from the stored preference, so the reward has outlived the
  // garage.
  EXPECT_EQ(ok("pref get int TotalCoins")["value"], 1250);
  EXPECT_TRUE(shown("SelectionPanel"));
  tap("touch");
  tap("oneway");
  ok("wait scene highWayGameplay max 5");
}

TEST_F(MenuServicesTest, ThePromotionTakesTheGaragesPlaceAndBackReturns) {
  to_garage();
  tap("MoreCoins");
  EXPECT_FALSE(shown("GaragePanel"));
  ASSERT_TRUE(shown("freeCoinsADpromotion"));
  // The answer is dropped; the lines checked below come from a second read, taken after both taps.
  ok("log");
  tap("Download");
  EXPECT_TRUE(shown("freeCoinsADpromotion")) << "Download does nothing more";
  tap("BACK");
  EXPECT_FALSE(shown("freeCoinsADpromotion"));
  EXPECT_TRUE(shown("GaragePanel"));
  const json lines = ok("log")["lines"];
  EXPECT_TRUE(logged(lines, "freeCoinsADpromotion    Download")) << lines.dump();
  EXPECT_TRUE(logged(lines, "freeCoinsADpromotion    BACK"));

  tap("MoreCoins");
  ok("key tap Escape");  // the keys reach its 3D BACK
  ok("step 3");
  EXPECT_TRUE(shown("GaragePanel"));
}

TEST_F(MenuServicesTest, TheResultScreenSendsTheBestScoreToTheLeaderboard) {
  // Stored before the ride, and high enough that a ride of a few seconds cannot beat it.
  ok("pref set int BestScore 4321");
  ok("load highWayGameplay");
  ok("wait scene highWayGameplay max 5");
  ok("step 30");
  // An empty tank ends the ride at the next fuel check; the end menu follows after a delay and
  // perhaps an interstitial, which is closed below if it came.
  ok("set playerBIKEControl.bikeFuel 0");
  ok("run 12");
  if (sdk()["ads"]["showing"] == "interstitial") ok("sdk ads close");
  ok("wait active gameEndMenu max 10");
  ok("run 3");
  tap("FbButton");
  ok("run 1.5");
  const json games = sdk()["games"];
  EXPECT_EQ(games["showing"], "leaderboard");
  // Stops the test here when nothing was sent, since taking the last element of an empty array is
  // undefined.
  ASSERT_FALSE(games["scores"].empty());
  EXPECT_EQ(games["scores"].back()["score"], 4321) << "the stored best: this short ride did not beat it";
  EXPECT_TRUE(logged(ok("log")["lines"], "leaderboard successTrue"));
}

}  // namespace
