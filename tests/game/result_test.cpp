// The result screen in the ride interface's end menu: its figures and the
// coin reward, the best score and its badge, and the count-up and button
// slide-in, which must run while the game is frozen at time scale 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "content/scenes/ride_interface.h"
#include "engine/audio/audio_module.h"
#include "engine/core/world.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/ui_module.h"
#include "game/presentation/hud/result_screen.h"
#include "game/presentation/ride_sounds.h"
#include "game/ride/gameplay_controller.h"
#include "interface_modules.h"

namespace {

// Builds the ride interface, puts a ride's figures into the controller's statics and activates the
// end menu, then reads labels, buttons and the preference store. Activation is the trigger: it
// computes the figures, pays the reward and starts the animations, so a test that shows the menu
// again has to hide it first. Frames are stepped by hand at 60 per second, and once the menu has
// been shown the time scale stays at 0.
constexpr double kFrame = 1.0 / 60;

class ResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install_interface_modules(world);
    auto& so = world.create("Sound Controller");
    sound = &so.add<SoundController>();
    // Each clip is 40 samples at 8000 per second, 5 ms of constant signal. The names matter more
    // than the sound, because sounds() counts events by clip name.
    const auto clip = [](const char* n) { return nw::make_clip(n, 8000, std::vector<float>(40, 0.1f)); };
    sound->coinHitSound = clip("coin");
    sound->pickUpSound = clip("powerUp");
    for (int i = 0; i < 3; ++i) sound->audioSources.push_back(&world.create("fx", &so).add<nw::AudioSource>());
    sound->BgSoundsObj = &world.create("Background Sounds", &so);
    SoundController::Static = sound;
    nwc::build_ride_interface(world, refs);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step_frame(kFrame);
  }
  // The end menu takes these statics when it is activated, so this has to run before
  // show_end_menu().
  void ride(int32_t metres, int32_t coins, int32_t overtakes, int32_t score) {
    GamePlayController::distanceTravelled = metres;
    GamePlayController::collectedCoinsCounts = coins;
    GamePlayController::overTakes = overtakes;
    GamePlayController::score = score;
  }
  // As the gameplay controller's final step does it.
  void show_end_menu() {
    nw::set_time_scale(0);
    refs.game_end_menu->set_active(true);
  }
  EndScoreDisplayer& screen() { return *refs.result; }
  static std::string text(const nw::Ref<nw::TextBase>& t) { return t->text(); }
  // Draining empties the event queue, so a call counts what was played since the previous one, and
  // a call for one clip also discards the events of the others.
  int sounds(const std::string& clip) {
    int n = 0;
    for (const auto& e : nw::AudioModule::current()->drain_events()) n += e.clip == clip;
    return n;
  }

  nw::World world;
  nwc::RideInterfaceRefs refs;
  SoundController* sound = nullptr;
};

// Coins and metres pay a tenth, rounded down, and an overtake pays 20: 57 / 10 = 5, 1234 / 10 =
// 123 and 3 * 20 = 60, together 188. The balance goes from 12 to 200, and hiding and showing the
// menu pays the same 188 again, giving 388.
TEST_F(ResultTest, FiguresAndTheRewardArePaidOncePerShowing) {
  nw::PrefStore::current().set_int("TotalCoins", 12);
  ride(1234, 57, 3, 777);
  show_end_menu();
  EndScoreDisplayer& s = screen();
  EXPECT_EQ(text(s.coinsText), "57");
  EXPECT_EQ(text(s.coinCashText), "5");
  EXPECT_EQ(text(s.distancetext), "1.23km");  // kilometres until the count-up's first step
  EXPECT_EQ(text(s.distanceCashText), "123");
  EXPECT_EQ(text(s.overTakesText), "3");
  EXPECT_EQ(text(s.overTakeCashText), "60");
  EXPECT_EQ(text(s.totalcash), "188");
  EXPECT_EQ(s.totalCash, 188);
  EXPECT_EQ(text(s.scoreText), "777");
  EXPECT_EQ(nw::PrefStore::current().get_int("TotalCoins"), 200);
  EXPECT_FALSE(sound->BgSoundsObj->active_self());

  refs.game_end_menu->set_active(false);
  refs.game_end_menu->set_active(true);
  EXPECT_EQ(nw::PrefStore::current().get_int("TotalCoins"), 388);
}

// 9 / 10 is 0 in whole numbers for both coins and metres, while 0.009 km is still shown rounded as
// 0.01. The fallback of -1 tells a stored balance of 0 from an absent key.
TEST_F(ResultTest, SmallFiguresEarnNothing) {
  ride(9, 9, 0, 1);
  show_end_menu();
  EXPECT_EQ(text(screen().coinCashText), "0");
  EXPECT_EQ(text(screen().distanceCashText), "0");
  EXPECT_EQ(text(screen().distancetext), "0.01km");
  EXPECT_EQ(text(screen().totalcash), "0");
  EXPECT_EQ(nw::PrefStore::current().get_int("TotalCoins", -1), 0);
}

// The badge needs a score strictly above the stored best: 500 against 500 gets none, 501 does. An
// absent best counts as 0, so a first ride with score 0 earns no badge either.
TEST_F(ResultTest, BestScoreAndItsBadge) {
  struct Case {
    int stored;  // -1: never stored
    int32_t score;
    bool badge;
    const char* best;
  };
  for (const Case c : {Case{500, 500, false, "500"}, Case{500, 501, true, "501"}, Case{-1, 0, false, "0"},
                       Case{800, 20, false, "800"}}) {
    SCOPED_TRACE(c.score);
    nw::PrefStore::current().erase_all();
    if (c.stored >= 0) nw::PrefStore::current().set_int("BestScore", c.stored);
    refs.game_end_menu->set_active(false);
    // The sticker is hidden by hand so that the badge of the 501 case cannot carry over into the
    // next one.
    screen().NewSticker->set_active(false);
    ride(100, 0, 0, c.score);
    show_end_menu();
    EXPECT_EQ(screen().NewSticker->active_self(), c.badge);
    EXPECT_EQ(text(screen().bestScoreText), c.best);
    EXPECT_EQ(nw::PrefStore::current().get_int("BestScore"), std::stoi(c.best));
  }
}

TEST_F(ResultTest, CountUpAdvancesWhileTheGameIsFrozen) {
  ride(1234, 0, 7, 10);
  // Throws away the events queued so far, so that the final count covers the two count-ups alone.
  sounds("");
  show_end_menu();
  std::vector<int> metres;
  for (int i = 0; i < 70; ++i) {
    frames(1);
    const std::string t = text(screen().distancetext);
    ASSERT_EQ(t.back(), 'm') << t;
    ASSERT_NE(t.substr(t.size() - 2), "km") << t;
    // stoi stops at the "m", so the label yields whole metres.
    metres.push_back(std::stoi(t));
  }
  EXPECT_EQ(nw::time_scale(), 0);
  EXPECT_EQ(metres.back(), 1234);
  for (size_t i = 1; i < metres.size(); ++i) EXPECT_GE(metres[i], metres[i - 1]);
  // Frame 21 has to lie strictly between 0 and 1234, which rules out a count that jumps to its end
  // or waits at 0.
  EXPECT_GT(metres[20], 0);
  EXPECT_LT(metres[20], 1234);

  // Then the overtakes, from "100 x0" up.
  frames(1);
  const std::string first = text(screen().overTakesText);
  EXPECT_EQ(first.rfind("100 x", 0), 0u) << first;
  frames(70);
  EXPECT_EQ(text(screen().overTakesText), "100 x7");
  // One coin hit per update of either count, the power-up once at the start.
  EXPECT_GE(sounds("coin"), 120);
}

TEST_F(ResultTest, ButtonsSlideInWhileTheGameIsFrozen) {
  ride(100, 0, 0, 1);
  nw::SceneObject& fb = *screen().FbButton;
  nw::SceneObject& again = *screen().playAgainButton;
  // The home positions have to be read before the menu is shown, because showing it moves the
  // buttons aside: FbButton starts 40 units to the right. About 114 frames later both must be back
  // exactly, since the vectors are compared with ==.
  const glm::vec3 fb_home = fb.transform().local_position();
  const glm::vec3 again_home = again.transform().local_position();
  show_end_menu();
  ASSERT_EQ(screen().originalPositions.size(), 3u);
  EXPECT_EQ(screen().originalPositions[2], fb_home);
  EXPECT_FLOAT_EQ(fb.transform().local_position().x, fb_home.x + 40);
  frames(int(1.9 / kFrame));
  EXPECT_EQ(fb.transform().local_position(), fb_home);
  EXPECT_EQ(again.transform().local_position(), again_home);
  EXPECT_TRUE(nw::UiModule::press(fb));  // pressable once in place; it does nothing yet
}

// Reward and balance are clamped separately. In the first case 188 is shown in full, but
// 2147483600 + 188 exceeds 2147483647 and the balance stops there. In the last, 200000000
// overtakes at 20 coins are 4000000000, already too much for the reward itself.
TEST_F(ResultTest, TheRewardSaturatesTheBalanceInsteadOfWrappingIt) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* what;
    int32_t balance, metres, coins, overtakes;
    int32_t reward;  // shown and computed
  };
  const Case cases[] = {
      {"an ordinary ride on a nearly full balance", 2147483600, 1234, 57, 3, 188},
      {"figures whose sum passes the range", 0, kMax, kMax, kMax, kMax},
      {"both", kMax, kMax, 0, 200000000, kMax},
  };
  for (const Case& c : cases) {
    refs.game_end_menu->set_active(false);
    nw::PrefStore::current().set_int("TotalCoins", c.balance);
    ride(c.metres, c.coins, c.overtakes, 0);
    show_end_menu();
    EXPECT_EQ(screen().totalCash, c.reward) << c.what;
    EXPECT_EQ(text(screen().totalcash), std::to_string(c.reward)) << c.what;
    // The expected balance is added in 64 bits before the limit is applied, as a 32-bit sum would
    // overflow in the test itself.
    const int64_t want = std::min<int64_t>(int64_t(c.balance) + c.reward, kMax);
    EXPECT_EQ(nw::PrefStore::current().get_int("TotalCoins"), want) << c.what;
  }
}

}  // namespace
