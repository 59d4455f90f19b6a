// The game booted as the automation console boots it, driven through the
// console's `sdk` requests: a fresh launch reaches the menu by itself, every
// ad request ends in its callback without network, and the sandboxes'
// settings and state read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/booted_game.h"

namespace {

using json = nlohmann::json;

// Boots a fresh game for each test and leaves it on the startup scene, so a test can change the
// sandbox's network, consent or ad settings before the launch reaches the menu. Requests then
// advance the game and read back its state. The order matters: a setting made after the wait for
// the menu comes too late to shape the launch.
class SdkConsoleTest : public ::testing::Test {
 protected:
  // Static, since it supplies the constructor argument of the game member while the fixture itself
  // is still being built.
  static nwa::Options options() {
    nwa::Options o;
    o.automation = o.fresh = true;
    return o;
  }
  json ask(const std::string& line) { return game.ask(line); }
  json ok(const std::string& line) { return game.ok(line); }
  json value(const std::string& name) { return ok("get " + name)["value"]; }

  nwatest::BootedGame game{options(), "nw_sdk_console"};
};

TEST_F(SdkConsoleTest, AFreshLaunchReachesTheMenuByItself) {
  // Given while the game is still on the startup scene, as the next check confirms, so the launch
  // goes on under this status.
  ok("sdk consent status notrequired");
  EXPECT_EQ(ok("scene")["name"], "Startup");
  ok("wait scene MainMenu max 20");
  // The stored preference and the script's live value must agree. The tests here see 4 when
  // consent is not required, 3 when its update fails and 1 once the form is accepted.
  EXPECT_EQ(ok("pref get int consent")["value"], 4);
  EXPECT_EQ(value("GDPRScript.CONSENT_STATE"), 4);
  const json state = ok("sdk state");
  EXPECT_TRUE(state["ads"]["initialized"].get<bool>());
  EXPECT_EQ(state["consent"]["status"], "notrequired");
  EXPECT_EQ(state["ads"]["showing"], "none") << "the app-open phase is over";
  EXPECT_EQ(value("AdsManagerVantor.OpenAppShownInSession"), true);
  EXPECT_EQ(ok("object LoadingPanel")["active"], false);
}

TEST_F(SdkConsoleTest, WithoutNetworkEveryAdEndsInItsCallbackAndTheRideEnds) {
  // Switched off before the menu, so the launch's own consent update and ad requests meet the dead
  // network too.
  ok("sdk network reachable 0");
  ok("wait scene MainMenu max 20");
  EXPECT_EQ(value("GDPRScript.CONSENT_STATE"), 3) << "the consent update failed: go on";
  EXPECT_EQ(ok("sdk state")["network"]["reachable"], false);
  ok("load highWayGameplay");  // straight from the menu, as the garage would
  ok("wait scene highWayGameplay max 5");
  ok("step 30");
  ok("press btnPause");
  ok("step 2");
  // The pause menu waits for the interstitial's callback, so an ad request that never answered
  // offline would leave the player without a menu.
  EXPECT_EQ(ok("object pauseMenu")["active"], true) << "the pause's interstitial called back";
  ok("press Resume");
  ok("step 30");
  ok("set playerBIKEControl.bikeFuel 0");
  ok("wait active gameEndMenu max 10");
  EXPECT_EQ(value("time.scale"), 0);
  const json ads = ok("sdk state")["ads"];
  // Zero loads means the requests were answered before a load was even tried, not that loads were
  // tried and failed.
  EXPECT_EQ(ads["loads"], 0) << "nothing was asked of the network";
  EXPECT_EQ(ads["shown"], 0);
}

TEST_F(SdkConsoleTest, AnInterstitialAtTheEndOfARideWaitsForItsClose) {
  ok("sdk ads closeAfter 1");
  ok("wait scene MainMenu max 20");
  ok("load highWayGameplay");  // straight from the menu, as the garage would
  ok("wait scene highWayGameplay max 5");
  ok("run 12");  // past the banner's minimum time
  ok("set playerBIKEControl.bikeFuel 0");
  // Up to 1 s for the fuel check plus 1.5 s makes 2.5 s at most, which leaves at least 3.5 s of
  // the 6 for the ad to appear.
  ok("run 6");  // the next fuel check ends the ride; 1.5 s later the interstitial comes
  json s = ok("sdk state");
  EXPECT_EQ(s["ads"]["showing"], "interstitial");
  EXPECT_EQ(ok("object gameEndMenu")["active"], false) << "the end menu waits for the close";
  ok("sdk ads close");
  // Frames for the close to reach the game, which opens the end menu only then.
  ok("step 2");
  EXPECT_EQ(ok("object gameEndMenu")["active"], true);
  EXPECT_EQ(value("AdsManagerVantor.interstitialShown"), 1);
}

TEST_F(SdkConsoleTest, TheResultScreensLeaderboardButtonSubmitsAndShows) {
  // Offline, the score report must fail while the leaderboard still opens: the two are
  // independent.
  ok("sdk network reachable 0");
  ok("wait scene MainMenu max 20");
  ok("load highWayGameplay");  // straight from the menu, as the garage would
  ok("wait scene highWayGameplay max 5");
  ok("pref set int BestScore 4321");
  ok("step 30");
  ok("set playerBIKEControl.bikeFuel 0");
  ok("wait active gameEndMenu max 10");
  ok("run 3");  // the buttons slide in
  ok("log");
  ok("press FbButton");
  // Read without a frame in between: the leaderboard is up as soon as the button is pressed. The
  // report's answer needs the 1.5 s that follow.
  EXPECT_EQ(ok("sdk state")["games"]["showing"], "leaderboard");
  ok("run 1.5");
  const json lines = ok("log")["lines"];
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Submit LB Score"), lines.end()) << lines.dump();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "leader board successFalse"), lines.end()) << "offline";
  ok("press \"Leaderboard Close\"");
  EXPECT_EQ(ok("sdk state")["games"]["showing"], "none");
}

TEST_F(SdkConsoleTest, SettingsAndActionsAreCheckedBeforeTheyChangeAnything) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Each line is paired with the start of its expected error. The rows cover a missing value, a
  // wrong type, a number out of range, an unwanted value, an action with nothing on the screen,
  // and unknown services and settings.
  const Case cases[] = {
      {"sdk", "usage: sdk network reachable 0|1"},
      {"sdk ads fill", "sdk ads fill needs a value"},
      {"sdk ads fill yes", "sdk ads fill takes 0 or 1"},
      {"sdk ads latency -2", "sdk ads latency takes seconds from 0 to 3600"},
      {"sdk ads close now", "sdk ads close takes no value"},
      {"sdk ads close", "no ad is on the screen"},
      {"sdk ads reward", "no rewarded video waiting for its reward is on the screen"},
      {"sdk consent answer", "no consent form is on the screen"},
      {"sdk consent status maybe", "sdk consent status takes undetermined, notrequired, required or obtained"},
      {"sdk weather rain 1", "no service \"weather\": network, ads, consent, update or games"},
      {"sdk games colour 1", "no setting \"colour\" for games (see the usage with `sdk`)"},
  };
  // The whole state as text, so one comparison after the loop catches a change to any setting or
  // counter it holds.
  const std::string before = ok("sdk state").dump();
  for (const Case& c : cases) {
    const json a = ask(c.line);
    EXPECT_FALSE(a["ok"].get<bool>()) << c.line;
    // Searching backwards from position 0 can match only at the start, so 0 means the error begins
    // with the expected words; the rest may vary.
    EXPECT_EQ(a["error"].get<std::string>().rfind(c.error, 0), 0u) << c.line << " -> " << a.dump();
  }
  EXPECT_EQ(ok("sdk state").dump(), before) << "no bad request changed anything";

  // The same settings with good values: 0 and 1 read back as booleans, 2.5 as a number.
  ok("sdk ads fill 0");
  ok("sdk ads latency 2.5");
  ok("sdk consent formAvailable 0");
  ok("sdk update requestFails 1");
  ok("sdk games reportFails 1");
  const json s = ok("sdk state");
  EXPECT_EQ(s["ads"]["fill"], false);
  EXPECT_EQ(s["ads"]["latency"], 2.5);
  EXPECT_EQ(s["consent"]["formAvailable"], false);
  EXPECT_EQ(s["update"]["requestFails"], true);
  EXPECT_EQ(s["games"]["reportFails"], true);
}

TEST_F(SdkConsoleTest, TheConsentFormIsAnsweredFromTheConsole) {
  ok("sdk consent status required");
  ok("run 1");
  EXPECT_EQ(ok("sdk state")["consent"]["showing"], "form");
  EXPECT_EQ(ok("object \"Consent Accept\"")["active"], true);
  // Given without a value, the answer counts as consent, as the choice below shows.
  ok("sdk consent answer");
  ok("step 3");
  const json c = ok("sdk state")["consent"];
  EXPECT_EQ(c["status"], "obtained");
  EXPECT_EQ(c["choice"], "consent");
  EXPECT_EQ(ok("pref get int consent")["value"], 1);
}

}  // namespace
