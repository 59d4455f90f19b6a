/*
 * Signs the player in, records score reports and draws the leaderboard screen, behind static calls
 * that pass to the current sandbox's service. Sign-in and reports post their outcome to the
 * sandbox queue, so success is decided when the answer falls due, not when the game asks. Accepted
 * scores collect in scores_, and an open leaderboard is rebuilt from that list when one arrives.
 * Opening or closing it has to be followed by refresh_capture, since the sandbox reads board_ to
 * decide whether the input is held.
 */
#include "engine/sdk/games_services.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/sandbox.h"
#include "engine/sdk/screen_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace nw::sdk {
namespace {

// Looked up afresh on each call, so the facade keeps no pointer that could outlive a change of
// world.
GamesService* service() {
  Sandbox* s = Sandbox::current();
  return s ? &s->games() : nullptr;
}

// 1234567 -> "1,234,567"
std::string grouped(int64_t v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: in 1234567 that
    // is before the 2 (six left) and the 5 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return v < 0 ? "-" + out : out;
}

}  // namespace

// ---------------------------------------------------------------- the facade

void GamesServices::activate() {
  if (GamesService* g = service()) g->activate();
}
void GamesServices::set_debug_log(bool on) {
  if (GamesService* g = service()) g->set_debug_log(on);
}
void GamesServices::authenticate(std::function<void(bool)> done) {
  if (GamesService* g = service()) g->authenticate(std::move(done));
}
bool GamesServices::authenticated() {
  GamesService* g = service();
  return g && g->signed_in();
}
// Needs no sandbox, unlike the other calls here: the object is not registered with the service.
std::shared_ptr<Leaderboard> GamesServices::create_leaderboard() { return std::make_shared<Leaderboard>(); }
void GamesServices::report_score(int64_t score, const std::string& leaderboard, std::function<void(bool)> done) {
  if (GamesService* g = service()) g->report(score, leaderboard, std::move(done));
}
void GamesServices::show_leaderboard_ui() {
  if (GamesService* g = service()) g->show_leaderboard();
}

// ---------------------------------------------------------------- the service

GamesService::~GamesService() = default;

void GamesService::log(const std::string& line) const {
  if (debug_log_) log_line("games services: " + line);
}

void GamesService::authenticate(std::function<void(bool)> done) {
  // An empty callback becomes a do-nothing one, so the request still counts in waiting_ and the
  // answer can call each entry unchecked.
  waiting_.push_back(done ? std::move(done) : [](bool) {});
  if (waiting_.size() > 1) return;  // one sign-in answers everyone who asked meanwhile
  ++sign_ins_;
  log("signing in");
  open_card("Signing in to Games Services\u2026");
  sandbox_.refresh_capture();
  sandbox_.post(sandbox_.settings().games.latency, [this] {
    const bool ok = sandbox_.settings().games.signIn && Sandbox::network_reachable();
    // A failed attempt leaves an earlier sign-in standing.
    signed_in_ = signed_in_ || ok;
    log(ok ? std::string("signed in as ") + kPlayerName : "sign-in failed");
    std::vector<std::function<void(bool)>> done;
    // Emptied before the callbacks run: one that calls authenticate again then starts a new
    // sign-in instead of joining the finished one, and does not change the list being walked.
    done.swap(waiting_);
    open_card(ok ? std::string("Signed in as ") + kPlayerName : "Could not sign in to Games Services");
    card_until_ = Sandbox::now() + kToastSeconds;
    sandbox_.refresh_capture();
    for (auto& d : done) d(ok);
  });
}

void GamesService::report(int64_t score, const std::string& leaderboard, std::function<void(bool)> done) {
  sandbox_.post(sandbox_.settings().games.latency, [this, score, leaderboard, done = std::move(done)] {
    // Read when the answer is due. With the same latency, a report sent right after authenticate
    // is answered after it, so it succeeds if that sign-in did. A failed report is dropped, not
    // retried.
    const bool ok = signed_in_ && !sandbox_.settings().games.reportFails && Sandbox::network_reachable();
    if (ok) scores_.push_back({leaderboard, score, kPlayerName});
    if (ok && board_) show_leaderboard();  // an open leaderboard lists the new score
    log((ok ? "score reported: " : "score report failed: ") + std::to_string(score) + " to " + leaderboard);
    if (done) done(ok);
  });
}

void GamesService::show_leaderboard() {
  close_leaderboard();
  SceneObject& root = kit::overlay("SDK Leaderboard", kScreenSortOrder);
  board_ = root;
  kit::box(kit::fill(root, "Leaderboard Shade"), kit::kShade);
  SceneObject& card = kit::rect(root, "Leaderboard Card", {0.5f, 0.5f}, {0, 0}, {760, 640});
  kit::box(card, kit::kCard);
  kit::label(kit::rect(card, "Leaderboard Title", {0.5f, 1}, {0, -30}, {700, 60}), "Leaderboard", 42, kit::kInk);

  // Best first; the same score sent again is one row.
  std::vector<ScoreReport> best = scores_;
  // Equal scores stay in the order they were reported. The sort has to come before unique, which
  // compares neighbours only.
  std::stable_sort(best.begin(), best.end(),
                   [](const ScoreReport& a, const ScoreReport& b) { return a.score > b.score; });
  best.erase(std::unique(best.begin(), best.end(),
                         [](const ScoreReport& a, const ScoreReport& b) {
                           return a.score == b.score && a.player == b.player && a.leaderboard == b.leaderboard;
                         }),
             best.end());
  // Cut after the repeats are removed, so they take up none of the ten places.
  if (best.size() > 10) best.resize(10);
  std::string subtitle = signed_in_ ? std::string("Signed in as ") + kPlayerName : "Not signed in";
  // The rows mix the scores of all leaderboards; the subtitle names just the one holding the top
  // score.
  if (!best.empty()) subtitle += " \u00b7 " + best.front().leaderboard;
  kit::label(kit::rect(card, "Leaderboard Subtitle", {0.5f, 1}, {0, -88}, {700, 36}), subtitle, 22, kit::kMuted);
  if (best.empty()) {
    kit::label(kit::rect(card, "Leaderboard Empty", {0.5f, 0.5f}, {0, 20}, {640, 120}),
               signed_in_ ? "No scores yet. Finish a ride and submit your best score."
                          : "Sign in to Games Services to keep your scores here. Scores sent while signed out "
                            "are not kept.",
               26, kit::kInk);
  }
  for (size_t i = 0; i < best.size(); ++i) {
    // Offsets step by 40 for rows 36 high: -140 for the first, -140 - 9 * 40 = -500 for the tenth.
    // The card is 640 high, so a longer list needs a new layout.
    const float y = -140 - float(i) * 40;
    SceneObject& row = kit::rect(card, "Leaderboard Row", {0.5f, 1}, {0, y}, {640, 36});
    if (i % 2 == 0) kit::box(row, kit::kRow);
    kit::label(kit::rect(row, "Rank", {0, 0.5f}, {16, 0}, {60, 36}), std::to_string(i + 1) + ".", 24, kit::kInk,
               TextAlign::MiddleLeft);
    kit::label(kit::rect(row, "Name", {0, 0.5f}, {90, 0}, {300, 36}), best[i].player, 24, kit::kInk,
               TextAlign::MiddleLeft);
    kit::label(kit::rect(row, "Score", {1, 0.5f}, {-16, 0}, {240, 36}), grouped(best[i].score), 24, kit::kInk,
               TextAlign::MiddleRight);
  }
  if (signed_in_) {
    // The object's name has to end in "Close": ScreenKeys::close_of finds the back key's button by
    // that ending.
    kit::button(kit::rect(card, "Leaderboard Close", {0.5f, 0}, {0, 30}, {280, 70}), "Close", kit::kBlue, kit::kWhite,
                [this] { close_leaderboard(); });
  } else {
    // As the platform's own screen offers: sign in from here.
    kit::button(kit::rect(card, "Leaderboard Sign In", {0.5f, 0}, {-150, 30}, {280, 70}), "Sign in", kit::kBlue,
                kit::kWhite, [this] {
                  authenticate([this](bool) {
                    // The player may have closed the board while the sign-in ran; without this
                    // test the answer would bring it back.
                    if (board_) show_leaderboard();
                  });
                });
    kit::button(kit::rect(card, "Leaderboard Close", {0.5f, 0}, {150, 30}, {280, 70}), "Close", kit::kGrey, kit::kWhite,
                [this] { close_leaderboard(); });
  }
  // The close at the top may have freed the input, so a rebuild has to capture it again here.
  sandbox_.refresh_capture();
}

bool GamesService::close_leaderboard() {
  SceneObject* b = board_.get();
  // Cleared before refresh_capture, which would otherwise still count the board as up.
  board_.reset();
  if (!b) return false;
  world().destroy(*b);
  sandbox_.refresh_capture();
  return true;
}

void GamesService::tick() {
  // The waiting_ test keeps the card up during a new sign-in, when card_until_ may still hold the
  // past time of an earlier result.
  if (card_ && waiting_.empty() && Sandbox::now() >= card_until_) close_card();
}

void GamesService::open_card(const std::string& text) {
  // The result replaces the text on the card that announced the sign-in. If either reference is
  // gone, the rest is removed and a new card built.
  if (card_ && card_text_) {
    card_text_->set_text(text);
    return;
  }
  close_card();
  SceneObject& root = kit::overlay("SDK Games Sign-in", kScreenSortOrder);
  card_ = root;
  SceneObject& card = kit::rect(root, "Sign-in Card", {0.5f, 1}, {0, -40}, {620, 110});
  kit::box(card, kit::kCard);
  SceneObject& badge = kit::rect(card, "Sign-in Badge", {0, 0.5f}, {20, 0}, {70, 70});
  kit::box(badge, {0.2f, 0.7f, 0.35f, 1});
  kit::label(kit::fill(badge, "Label"), "\u25b6", 34, kit::kWhite);
  card_text_ = kit::label(kit::rect(card, "Sign-in Text", {0, 0.5f}, {110, 0}, {490, 90}), text, 26, kit::kInk,
                          TextAlign::MiddleLeft);
}

void GamesService::close_card() {
  // No refresh_capture is needed, as screen_up() does not count the card.
  if (SceneObject* c = card_.get()) world().destroy(*c);
  card_.reset();
  card_text_.reset();
}

}  // namespace nw::sdk
