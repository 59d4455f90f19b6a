/*
 * Signs in through a routine and passes scores on to the games services. start() launches
 * InitLeaderboard(), whose callback leads to ProcessAuthentication(), where a success creates the
 * leaderboard object. The static auth flag is shared by all instances and keeps a later one from
 * signing in again. A submission reads the best score from the preference store, so a new best has
 * to be stored before SubmitleaderBoardScore() is called.
 */
#include "game/services/leaderboard.h"

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/common/settings.h"

namespace {
const char* flag_text(bool b) { return b ? "True" : "False"; }
}  // namespace

LeaderBoardCounter::LeaderBoardCounter() : LEADERBOARD_ID(nwg::Settings::leaderboardId) {}

void LeaderBoardCounter::reflect(nw::ClassBuilder<LeaderBoardCounter>& b) {
  b.process_value("auth", &LeaderBoardCounter::auth);
  b.field("LEADERBOARD_ID", &LeaderBoardCounter::LEADERBOARD_ID)
      .field("score", &LeaderBoardCounter::score)
      .field("mleaderBoard", &LeaderBoardCounter::mleaderBoard);
  b.op("SubmitleaderBoardScore", &LeaderBoardCounter::SubmitleaderBoardScore)
      .op("ShowLeaderBoard", &LeaderBoardCounter::ShowLeaderBoard)
      .op("ProcessAuthentication", &LeaderBoardCounter::ProcessAuthentication);
}

void LeaderBoardCounter::start() {
  if (!auth && nw::world().current_scene() == kSignInScene) start_routine(InitLeaderboard());
}

nw::Routine LeaderBoardCounter::InitLeaderboard() {
  co_await nw::seconds(0);
  nw::sdk::GamesServices::activate();
  nw::sdk::GamesServices::set_debug_log(true);
  // The answer may come after this object is gone. The callback therefore holds a Ref, and without
  // a live instance it only writes the log line.
  nw::Ref<LeaderBoardCounter> self = this;
  nw::sdk::GamesServices::authenticate([self](bool success) {
    if (auto* l = self.get()) l->ProcessAuthentication(success);
    else nw::log_line(std::string("Authentication") + flag_text(success));
  });
  auth = true;  // set when sign-in starts: a failed one is not retried in this process
}

void LeaderBoardCounter::ProcessAuthentication(bool success) {
  if (success) {
    mleaderBoard = nw::sdk::GamesServices::create_leaderboard();
    mleaderBoard->id = LEADERBOARD_ID;
    auth = true;
  }
  nw::log_line(std::string("Authentication") + flag_text(success));
}

void LeaderBoardCounter::SubmitleaderBoardScore() {
  // With no best score stored this reads 0, and 0 is what gets reported.
  score = nw::PrefStore::current().get_int("BestScore", 0);
  // The callback is a static method, so it needs no live instance when the result arrives.
  nw::sdk::GamesServices::report_score(score, LEADERBOARD_ID, &LeaderBoardCounter::leaderBoardCheck);
  nw::log_line("Submit LB Score");
}

void LeaderBoardCounter::leaderBoardCheck(bool success) {
  nw::log_line(success ? "leaderboard successTrue" : "leader board successFalse");
}

void LeaderBoardCounter::ShowLeaderBoard() { nw::sdk::GamesServices::show_leaderboard_ui(); }
