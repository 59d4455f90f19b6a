#pragma once
// The games services as the game calls them through the engine's social
// facade (served by the sandbox): make them the active platform, sign the
// local player in, create leaderboard objects, report scores, show the
// leaderboard screen. Answers run on the main thread at the start of a later
// frame. Score reports are kept by the sandbox and listed on its screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace nw {
class SceneObject;
class Text;
}  // namespace nw

namespace nw::sdk {

class Sandbox;

struct Leaderboard {
  std::string id;
};

struct ScoreReport {
  std::string leaderboard;
  int64_t score = 0;
  std::string player;
};

class GamesServices {
 public:
  static void activate();
  static void set_debug_log(bool on);
  static void authenticate(std::function<void(bool)> done);
  static bool authenticated();
  static std::shared_ptr<Leaderboard> create_leaderboard();
  static void report_score(int64_t score, const std::string& leaderboard, std::function<void(bool)> done);
  static void show_leaderboard_ui();
};

// The sandbox side.
class GamesService {
 public:
  static constexpr const char* kPlayerName = "Player";
  static constexpr double kToastSeconds = 2;

  explicit GamesService(Sandbox& sandbox) : sandbox_(sandbox) {}
  ~GamesService();

  void activate() { active_ = true; }
  bool active() const { return active_; }
  void set_debug_log(bool on) { debug_log_ = on; }
  bool debug_log() const { return debug_log_; }

  void authenticate(std::function<void(bool)> done);
  bool signed_in() const { return signed_in_; }
  void sign_out() { signed_in_ = false; }
  bool signing_in() const { return !waiting_.empty(); }
  int sign_ins() const { return sign_ins_; }
  void report(int64_t score, const std::string& leaderboard, std::function<void(bool)> done);
  const std::vector<ScoreReport>& scores() const { return scores_; }
  void show_leaderboard();
  bool leaderboard_on_screen() const { return bool(board_); }
  bool close_leaderboard();

  void tick();
  // The leaderboard takes the whole screen; the sign-in card is a small one.
  bool screen_up() const { return leaderboard_on_screen(); }
  SceneObject* screen() const { return board_.get(); }

 private:
  void log(const std::string& line) const;
  void open_card(const std::string& text);
  void close_card();

  Sandbox& sandbox_;
  bool active_ = false, debug_log_ = false, signed_in_ = false;
  int sign_ins_ = 0;
  std::vector<std::function<void(bool)>> waiting_;
  std::vector<ScoreReport> scores_;
  Ref<SceneObject> card_, board_;
  Ref<Text> card_text_;
  double card_until_ = 0;  // a result card goes at this real time
};

}  // namespace nw::sdk
