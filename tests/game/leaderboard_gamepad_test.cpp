// The leaderboard's sign-in once per process and its log lines, the score it
// submits, its screen; the gamepad status line and its log lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/process_values.h"
#include "engine/input/input.h"
#include "engine/store/pref_store.h"
#include "engine/ui/text.h"
#include "game/common/settings.h"
#include "game/services/gamepad_status.h"
#include "game/services/leaderboard.h"
#include "services_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Tests enter scenes by index: 1 is the menu and 2 another scene, both with a counter, while 0 has
// none.
class LeaderboardTest : public nwgtest::ServicesTest {
 protected:
  void SetUp() override {
    auto with_counter = [](nw::World& w) { w.create("Leaderboard").add<LeaderBoardCounter>(); };
    world.add_scene({"Startup", {}, {}});
    world.add_scene({"MainMenu", {}, with_counter});
    world.add_scene({"Other", {}, with_counter});
    // Drops what the setup logged, so a test's first look at the log holds only its own lines.
    nw::drain_log();
  }
  // The frames after the load leave room for the counter to start and for the sign-in to be
  // answered before a test looks at the result.
  void enter(int scene) {
    world.load_scene_now(scene);
    frames(3);
  }
  // Looked up anew on each call, so it follows a scene load. It needs a scene that has a counter.
  LeaderBoardCounter& counter() { return *world.find_of_type<LeaderBoardCounter>(); }
  nw::sdk::GamesService& games() { return sandbox->games(); }
};

TEST_F(LeaderboardTest, SignsInOnceInTheMenuScene) {
  // This scene has a counter too, so what is shown here is that the scene decides, not the
  // presence of the counter.
  enter(2);
  EXPECT_FALSE(LeaderBoardCounter::auth) << "no sign-in outside the menu scene";
  EXPECT_EQ(games().sign_ins(), 0);
  enter(1);
  EXPECT_TRUE(LeaderBoardCounter::auth);
  EXPECT_EQ(games().sign_ins(), 1);
  EXPECT_TRUE(games().active());
  EXPECT_TRUE(games().debug_log());
  // Reading the log also empties it, so the empty check at the end covers the second visit alone.
  EXPECT_EQ(log_lines(), Lines{"AuthenticationTrue"});
  ASSERT_TRUE(counter().mleaderBoard);
  EXPECT_EQ(counter().mleaderBoard->id, nwg::Settings::leaderboardId);
  enter(1);
  EXPECT_EQ(games().sign_ins(), 1) << "not again in this process";
  EXPECT_TRUE(log_lines().empty());
}

TEST_F(LeaderboardTest, AFailedSignInIsNotRetriedInTheProcess) {
  settings().games.signIn = false;
  enter(1);
  EXPECT_EQ(log_lines(), Lines{"AuthenticationFalse"});
  // `auth` records that a sign-in was tried, not that it succeeded; that is why the second visit
  // makes no new attempt even though it would now work.
  EXPECT_TRUE(LeaderBoardCounter::auth);
  EXPECT_FALSE(counter().mleaderBoard);
  settings().games.signIn = true;
  enter(1);
  EXPECT_EQ(games().sign_ins(), 1);
  // The next process tries again.
  nw::ProcessValues::reset_all();
  // The service's own count is not a process value, so it goes on to 2 instead of starting over.
  enter(1);
  EXPECT_EQ(games().sign_ins(), 2);
  EXPECT_EQ(log_lines(), Lines{"AuthenticationTrue"});
}

TEST_F(LeaderboardTest, SubmitsTheStoredBestScore) {
  enter(1);
  // Throws away the sign-in's line, which would otherwise turn up in the first case's log.
  log_lines();
  struct Case {
    const char* name;
    std::optional<int> best;
    bool fails;
    Lines logs;
  };
  // The order matters: a stored score stays for the rows after it, so the row with nothing stored
  // must come first. The success and failure lines are spelled differently, and the comparison is
  // exact.
  const Case cases[] = {
      {"nothing stored", std::nullopt, false, {"Submit LB Score", "leaderboard successTrue"}},
      {"1234", 1234, false, {"Submit LB Score", "leaderboard successTrue"}},
      {"report fails", 77, true, {"Submit LB Score", "leader board successFalse"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.best) nw::PrefStore::current().set_int("BestScore", *c.best);
    settings().games.reportFails = c.fails;
    // The service keeps the scores of earlier rows, so each row compares with the count before it:
    // one more on success, none on failure.
    const size_t before = games().scores().size();
    counter().SubmitleaderBoardScore();
    // The stored score is read within the call itself, 0 when there is none; the outcome is looked
    // for only after two more frames.
    EXPECT_EQ(counter().score, c.best.value_or(0));
    frames(2);
    EXPECT_EQ(log_lines(), c.logs);
    EXPECT_EQ(games().scores().size(), before + (c.fails ? 0 : 1));
    if (!c.fails) {
      EXPECT_EQ(games().scores().back().score, c.best.value_or(0));
      EXPECT_EQ(games().scores().back().leaderboard, counter().LEADERBOARD_ID);
    }
  }
  counter().ShowLeaderBoard();
  EXPECT_TRUE(games().leaderboard_on_screen());
  EXPECT_TRUE(press("Leaderboard Close"));
}

// Never enters the menu, so no sign-in has happened. The added counter is fetched by name because
// the scene already has one of its own.
TEST_F(LeaderboardTest, AReportWhileSignedOutFails) {
  enter(2);
  world.create("Board").add<LeaderBoardCounter>();
  frames();
  log_lines();
  world.find_by_name("Board")->get<LeaderBoardCounter>()->SubmitleaderBoardScore();
  frames(2);
  EXPECT_EQ(log_lines(), (Lines{"Submit LB Score", "leader board successFalse"}));
}

// ---------------------------------------------------------------- gamepad

class GamepadTest : public nwgtest::ServicesTest {
 protected:
  void SetUp() override {
    auto& o = world.create("Gamepad Status");
    label = &o.add<nw::Text>();
    o.add<GamepadConnectivity>().gamepadStatusText = label;
    nw::drain_log();
  }
  nw::Text* label = nullptr;
};

TEST_F(GamepadTest, TheStatusLineFollowsThePadOnceASecond) {
  run(0.99);
  EXPECT_EQ(label->text(), "");
  EXPECT_TRUE(log_lines().empty());
  run(0.03);
  EXPECT_EQ(label->text(), "No Gamepad Connected!");
  EXPECT_EQ(log_lines(), (Lines{"Gamepad disconnected", "Gamepad disconnected"})) << "twice with no named joystick";

  nw::Input::current().scripted().gamepad_connect("Pad");
  run(1.02);
  EXPECT_EQ(label->text(), "Gamepad Connected");
  EXPECT_EQ(log_lines(), Lines{"Gamepad connected"});

  // Three seconds at scale 0 would have held several checks, so the unchanged label shows that
  // they follow game time. The lost pad is noticed only once the scale is back at 1.
  nw::set_time_scale(0);
  nw::Input::current().scripted().gamepad_disconnect();
  run(3);
  EXPECT_EQ(label->text(), "Gamepad Connected") << "no checks while the game is paused";
  EXPECT_TRUE(log_lines().empty());
  nw::set_time_scale(1);
  run(1.02);
  EXPECT_EQ(label->text(), "No Gamepad Connected!");
}

}  // namespace
