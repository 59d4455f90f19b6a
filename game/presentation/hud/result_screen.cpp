/*
 * Turns the static counters of GamePlayController into label texts, a coin payment and a stored
 * best score, all at once when the screen is enabled. A separate animation replays two of the
 * figures: startDistanceCount runs a tween whose end starts totalOverTakes, whose end calls
 * BestDistance again. showButtons moves the buttons to the positions that on_enable recorded, so
 * it depends on on_enable having run first. Tween callbacks are given as strings and must match
 * the operation names registered in reflect.
 */
#include "game/presentation/hud/result_screen.h"

#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tween.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/coin_math.h"
#include "game/ride/gameplay_controller.h"

namespace {

// An unassigned label is skipped, so a partly wired screen still fills the rest and pays the
// reward.
void set(const nw::Ref<nw::TextBase>& label, const std::string& s) {
  if (auto* t = label.get()) t->set_text(s);
}

SoundController* sounds() { return SoundController::Static.get(); }

}  // namespace

void EndScoreDisplayer::reflect(nw::ClassBuilder<EndScoreDisplayer>& b) {
  b.field("coinsText", &EndScoreDisplayer::coinsText)
      .field("distancetext", &EndScoreDisplayer::distancetext)
      .field("bestScoreText", &EndScoreDisplayer::bestScoreText)
      .field("overTakesText", &EndScoreDisplayer::overTakesText)
      .field("totalcash", &EndScoreDisplayer::totalcash)
      .field("overTakeCashText", &EndScoreDisplayer::overTakeCashText)
      .field("distanceCashText", &EndScoreDisplayer::distanceCashText)
      .field("coinCashText", &EndScoreDisplayer::coinCashText)
      .field("scoreText", &EndScoreDisplayer::scoreText)
      .field("coins", &EndScoreDisplayer::coins)
      .field("distance", &EndScoreDisplayer::distance)
      .field("totalCash", &EndScoreDisplayer::totalCash)
      .field("playAgainButton", &EndScoreDisplayer::playAgainButton)
      .field("mainMenuButton", &EndScoreDisplayer::mainMenuButton)
      .field("newBestDistance", &EndScoreDisplayer::newBestDistance)
      .field("FbButton", &EndScoreDisplayer::FbButton)
      .field("NewSticker", &EndScoreDisplayer::NewSticker)
      .field("originalPositions", &EndScoreDisplayer::originalPositions);
  // The tweens below name four of these as callbacks: changeDistanceText, totalOverTakes,
  // changeOverTakeText and BestDistance. Renaming one means changing its string in both places.
  b.op("BestDistance", &EndScoreDisplayer::BestDistance)
      .op("startDistanceCount", &EndScoreDisplayer::startDistanceCount)
      .op("changeDistanceText", &EndScoreDisplayer::changeDistanceText)
      .op("totalOverTakes", &EndScoreDisplayer::totalOverTakes)
      .op("changeOverTakeText", &EndScoreDisplayer::changeOverTakeText)
      .op("showButtons", &EndScoreDisplayer::showButtons);
}

void EndScoreDisplayer::on_enable() {
  const nw::SceneObject* buttons[3] = {playAgainButton.get(), mainMenuButton.get(), FbButton.get()};
  // Three fixed slots in the order play again, main menu, FbButton; showButtons uses the same
  // order. A missing button leaves its slot unwritten rather than moving the others up.
  originalPositions.resize(3);
  for (int i = 0; i < 3; ++i)
    if (buttons[i]) originalPositions[size_t(i)] = buttons[i]->transform().local_position();
  // Comes after the capture above, so the recorded position is the one before this shift and
  // showButtons can bring the button back to it.
  if (auto* fb = FbButton.get()) fb->transform().translate({kFbButtonAway, 0, 0}, nw::Space::Self);

  // The cash parts use integer division, which drops remainders. With 1234 metres, 57 coins and 3
  // overtakes the labels read 123, 5 and 60, and the reward is 188; the distance label reads
  // "1.23km".
  const int32_t coinsCount = GamePlayController::collectedCoinsCounts;
  const int32_t metres = GamePlayController::distanceTravelled;
  const int32_t overtakes = GamePlayController::overTakes;
  set(coinsText, "0");
  set(distancetext, "0");
  set(coinsText, nw::int_text(coinsCount));
  set(coinCashText, nw::int_text(coinsCount / 10));
  set(distancetext, nwg::kilometre_text(metres) + "km");
  set(distanceCashText, nw::int_text(metres / 10));
  set(overTakesText, nw::int_text(overtakes));
  set(overTakeCashText, nw::int_text(int64_t(overtakes) * 20));
  // Figures written from the console can be anything: add them up wide and
  // saturate, as the balance itself does.
  totalCash = nwg::saturating_add(0, int64_t(metres / 10) + int64_t(coinsCount / 10) + int64_t(overtakes) * 20);
  set(totalcash, nw::int_text(totalCash));
  set(scoreText, nw::int_text(GamePlayController::score));
  // Run here as well as at the end of the count-up, so the record is stored even if the animation
  // is never started.
  BestDistance();

  // The ride's reward is paid once per showing of the screen.
  nwg::add_to_stored_coins(totalCash);
  if (auto* s = sounds())
    if (auto* bg = s->BgSoundsObj.get()) bg->set_active(false);
}

// Compares strictly, so equalling the record shows no badge, and with nothing stored a score of 0
// is no record either. Calling it again is harmless: with 500 stored and a score of 620, the first
// call stores 620 and shows the badge, while the second finds 620 < 620 false and only rewrites
// the label.
void EndScoreDisplayer::BestDistance() {
  nw::PrefStore& prefs = nw::PrefStore::current();
  if (prefs.get_int("BestScore", 0) < GamePlayController::score) {
    if (auto* badge = NewSticker.get()) badge->set_active(true);
    prefs.set_int("BestScore", GamePlayController::score);
  }
  set(bestScoreText, nw::int_text(prefs.get_int("BestScore", 0)));
}

// The screen comes up with the game frozen (time scale 0), so the count-up
// and the slide-in run on real time: the player sees them happen.
void EndScoreDisplayer::startDistanceCount() {
  // First link of the chain: one second of distance, then one second of overtakes, then
  // BestDistance.
  nw::tween::value_to(object(), {{"from", 0.0f},
                                 {"to", float(GamePlayController::distanceTravelled)},
                                 {"time", 1.0f},
                                 {"easetype", nw::Ease::InOutCubic},
                                 {"onupdate", "changeDistanceText"},
                                 {"oncomplete", "totalOverTakes"},
                                 {"ignoretimescale", true}});
  if (auto* s = sounds()) s->PlayPowerPickUp();
}

// Called on tween updates with a fractional value, which is rounded to whole metres. It overwrites
// the kilometre text from on_enable, so the label ends in metres, such as "1234m".
void EndScoreDisplayer::changeDistanceText(float newValue) {
  if (auto* s = sounds()) s->playCoinHit();
  set(distancetext, nw::int_text(nw::round_to_int(double(newValue))) + "m");
}

void EndScoreDisplayer::totalOverTakes() {
  nw::tween::value_to(object(), {{"from", 0.0f},
                                 {"to", float(GamePlayController::overTakes)},
                                 {"time", 1.0f},
                                 {"easetype", nw::Ease::InOutCubic},
                                 {"onupdate", "changeOverTakeText"},
                                 {"oncomplete", "BestDistance"},
                                 {"ignoretimescale", true}});
}

// Replaces the plain count that on_enable wrote with the "100 x" form, for example "100 x3" for a
// value of 2.6.
void EndScoreDisplayer::changeOverTakeText(float newValue) {
  set(overTakesText, "100 x" + nw::int_text(nw::round_to_int(double(newValue))));
  if (auto* s = sounds()) s->playCoinHit();
}

void EndScoreDisplayer::showButtons() {
  if (auto* s = sounds()) s->PlaySlider();
  // The positions are reflected and can have another size before on_enable has run; indexing them
  // would then go out of range.
  if (originalPositions.size() < 3) return;
  const nw::Ref<nw::SceneObject>* buttons[3] = {&playAgainButton, &mainMenuButton, &FbButton};
  // Each slide lasts half a second, so the buttons arrive at 0.5, 1.1 and 1.8 seconds.
  const float delays[3] = {0.0f, 0.6f, 1.3f};
  for (int i = 0; i < 3; ++i) {
    nw::TweenArgs args{{"position", originalPositions[size_t(i)]},
                       {"time", 0.5f},
                       {"easetype", nw::Ease::InOutBounce},
                       {"islocal", true},
                       {"ignoretimescale", true}};
    if (delays[i] > 0) args.set("delay", delays[i]);
    nw::tween::move_to(*buttons[i], args);
  }
}

// Lists every unset reference among those the screen uses, in a fixed order, with entries such as
// "EndScoreDisplayer: no coinsText". newBestDistance is left out because the screen does not read
// it.
std::vector<std::string> EndScoreDisplayer::missing_parts(const EndScoreDisplayer& s) {
  std::vector<std::string> out;
  auto need = [&out](bool present, const char* what) {
    if (!present) out.push_back(std::string("EndScoreDisplayer: no ") + what);
  };
  need(bool(s.coinsText), "coinsText");
  need(bool(s.distancetext), "distancetext");
  need(bool(s.bestScoreText), "bestScoreText");
  need(bool(s.overTakesText), "overTakesText");
  need(bool(s.totalcash), "totalcash");
  need(bool(s.overTakeCashText), "overTakeCashText");
  need(bool(s.distanceCashText), "distanceCashText");
  need(bool(s.coinCashText), "coinCashText");
  need(bool(s.scoreText), "scoreText");
  need(bool(s.playAgainButton), "playAgainButton");
  need(bool(s.mainMenuButton), "mainMenuButton");
  need(bool(s.FbButton), "FbButton");
  need(bool(s.NewSticker), "NewSticker");
  return out;
}
