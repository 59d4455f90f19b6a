#pragma once
// The leaderboard: signs the player in to the games services once per
// process (from the menu scene, build index 1), submits the stored best
// score and opens the leaderboard screen.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/sdk/games_services.h"
#include "game/services/service_fields.h"

class LeaderBoardCounter : public nw::Behaviour {
  NW_COMPONENT(LeaderBoardCounter, nw::Behaviour)
 public:
  static constexpr int kSignInScene = 1;  // the menu scene

  std::string LEADERBOARD_ID;  // a setting of the build (nwg::Settings::leaderboardId)
  int score = 0;               // the score last submitted
  static inline bool auth = false;
  std::shared_ptr<nw::sdk::Leaderboard> mleaderBoard;

  LeaderBoardCounter();
  static void reflect(nw::ClassBuilder<LeaderBoardCounter>& b);

  void start() override;

  void SubmitleaderBoardScore();
  void ShowLeaderBoard();
  void ProcessAuthentication(bool success);
  static void leaderBoardCheck(bool success);
  nw::Routine InitLeaderboard();
};
