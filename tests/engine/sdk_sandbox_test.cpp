// The outside-service sandboxes as the game meets them: answers that come
// later on the main thread, the outcomes the settings pick, the screens a
// person sees (and presses), and the input they hold while up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/appsvc/app_services.h"
#include "engine/core/world.h"
#include "engine/input/input_module.h"
#include "engine/render/screen.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/app_update.h"
#include "engine/sdk/games_services.h"
#include "engine/sdk/mobile_ads.h"
#include "engine/sdk/sandbox.h"
#include "engine/sdk/screen_kit.h"
#include "engine/sdk/user_consent.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"

namespace {

using namespace nw::sdk;
constexpr double kFrame = 1.0 / 60;

// Gives a test its own world with input, UI and the sandbox installed, and moves time only by
// stepping that world. A test changes settings(), calls a service through its public interface,
// steps past the latency and then reads the outcome from callbacks or from scene objects looked up
// by name.
class SandboxTest : public ::testing::Test {
 protected:
  SandboxTest() {
    nw::InputModule::install(world);
    world.add_module<nw::UiModule>();
    // The world is a member and sandbox a plain pointer to what install returned, so it is set
    // here once and used by the tests without a null check.
    sandbox = &Sandbox::install(world);
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.step_frame(kFrame);
  }
  // Rounds to the nearest whole frame, because s / kFrame may land just under an integer and a
  // plain cast would then drop a frame: 0.1 gives 6 and 1.1 gives 66.
  void seconds(double s) { frames(int(s / kFrame + 0.5)); }
  SandboxSettings& settings() { return sandbox->settings(); }
  // A press on the object's button as a player's tap would make it.
  bool press(const char* name) {
    nw::SceneObject* o = world.find_by_name(name);
    // False has two meanings: no object has that name, or the button did not take the press. A
    // test that expects false should therefore show by other means that the control exists, as the
    // countdown test does by reading its text first.
    return o && nw::UiModule::press(*o);
  }
  // Returns a marker instead of failing when the object or its text is missing, so the failed
  // comparison in a test prints which of the two it was. The object's own Text is preferred to its
  // caption.
  std::string text_of(const char* name) {
    nw::SceneObject* o = world.find_by_name(name);
    if (!o) return "<none>";
    if (auto* t = o->get<nw::Text>()) return t->text();
    if (auto* ch = nw::sdk::kit::caption(*o)) return ch->text();
    return "<no text>";
  }
  // Loads one ad of the kind and returns it once the answer has come.
  std::shared_ptr<FullScreenAd> load(AdKind kind, std::optional<AdError>* error = nullptr) {
    std::shared_ptr<FullScreenAd> got;
    bool answered = false;
    MobileAds::load(kind, "unit", [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
      got = ad;
      answered = true;
      if (error) *error = e;
    });
    // Steps only until the answer comes, so little more time passes than the latency. The limit is
    // 120 frames, or two seconds: a test that sets a longer ad latency fails here and gets a null
    // ad.
    for (int i = 0; i < 120 && !answered; ++i) frames();
    EXPECT_TRUE(answered);
    return got;
  }
  // Needed before a load that should succeed, since an uninitialised load answers with
  // kAdInternalError. The extra 0.1 s covers rounding of the latency to frames. The assertion,
  // being in a helper, leaves only this function when it fails and not the test that called it.
  void initialise() {
    bool done = false;
    MobileAds::initialize([&] { done = true; });
    seconds(settings().ads.latency + 0.1);
    ASSERT_TRUE(done);
  }

  nw::World world;
  Sandbox* sandbox = nullptr;
};

TEST_F(SandboxTest, AnswersComeLaterOnTheMainThreadInDueOrder) {
  std::vector<std::string> order;
  sandbox->post(0, [&] { order.push_back("now"); });
  // Posted before the shorter delay on purpose, so that running the callbacks in posting order
  // would fail the test.
  sandbox->post(0.5, [&] { order.push_back("half"); });
  sandbox->post(0.1, [&] { order.push_back("tenth"); });
  EXPECT_TRUE(order.empty()) << "never inside the call that asked";
  frames();
  EXPECT_EQ(order, (std::vector<std::string>{"now"}));
  sandbox->post(0, [&] {
    order.push_back("chained");
    // A post made from inside a running callback. With zero delay it still comes well before
    // "tenth", which was posted at the start and falls due around the sixth frame.
    sandbox->post(0, [&] { order.push_back("next frame"); });
  });
  // Six more frames make seven in all, about 0.117 s since the first posts: past the 0.1 s delay
  // and far short of the 0.5 s one.
  seconds(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"now", "chained", "next frame", "tenth"}));
  seconds(0.5);
  EXPECT_EQ(order.back(), "half");
  EXPECT_EQ(sandbox->pending(), 0u);
}

TEST_F(SandboxTest, LoadsAnswerAfterTheLatencyWithTheSetOutcome) {
  struct Case {
    const char* name;
    bool initialise, reachable, fill, load_error;
    std::optional<int> code;  // empty: an ad comes back
  };
  // The first row is the one that succeeds, and the others change a single condition from it, so a
  // wrong code points at that condition. Two different causes share kAdInternalError.
  const Case cases[] = {
      {"filled", true, true, true, false, std::nullopt},
      {"not initialised", false, true, true, false, kAdInternalError},
      {"offline", true, false, true, false, kAdNetworkError},
      {"no fill", true, true, false, false, kAdNoFill},
      {"load error", true, true, true, true, kAdInternalError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world and sandbox per case, so initialisation does not carry over from the case
    // before. MobileAds is called statically, and this test counts on those calls reaching the
    // sandbox installed here, because only w is stepped and only its settings are changed.
    nw::World w;
    nw::InputModule::install(w);
    Sandbox& s = Sandbox::install(w);
    s.settings().ads.latency = 0.5;
    s.settings().ads.fill = c.fill;
    s.settings().ads.loadError = c.load_error;
    if (c.initialise) {
      MobileAds::initialize({});
      // 40 frames are about 0.67 s, enough for the 0.5 s latency to pass before the load is asked
      // for.
      for (int i = 0; i < 40; ++i) w.step_frame(kFrame);
    }
    // Set after the initialisation, so that being offline can affect only the load.
    nw::AppServices::set_reachability(c.reachable ? nw::Reachability::ViaLocalNetwork : nw::Reachability::NotReachable);
    bool answered = false;
    std::shared_ptr<FullScreenAd> ad;
    std::optional<AdError> err;
    MobileAds::load(AdKind::Interstitial, "unit", [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError> e) {
      answered = true;
      ad = a;
      err = e;
    });
    // The latency is 30 frames long. After 29 (0.483 s) no answer may have come; after 31 (0.517
    // s) it must have. Frame 30 itself is not checked, as the summed frame times may fall on
    // either side of 0.5.
    for (int i = 0; i < 29; ++i) w.step_frame(kFrame);
    EXPECT_FALSE(answered) << "before the latency";
    for (int i = 0; i < 2; ++i) w.step_frame(kFrame);
    EXPECT_TRUE(answered);
    // Exactly one of ad and error is expected: an empty code means an ad and no error, a set code
    // means a null ad and that error.
    EXPECT_EQ(bool(ad), !c.code);
    EXPECT_EQ(err ? std::optional<int>(err->code) : std::nullopt, c.code);
    // Reachability is static state that outlives w, so it is put back for the next case's
    // initialisation and for later tests.
    nw::AppServices::reset();
  }
}

TEST_F(SandboxTest, AnInterstitialClosesOnlyAfterItsCountdown) {
  settings().ads.closeAfter = 3;
  initialise();
  auto ad = load(AdKind::Interstitial);
  ASSERT_TRUE(ad && ad->can_show());
  int opened = 0, closed = 0;
  ad->on_opened = [&] { ++opened; };
  ad->on_closed = [&] { ++closed; };
  ad->show();
  EXPECT_TRUE(ad->on_screen());
  EXPECT_FALSE(ad->can_show()) << "shown once";
  EXPECT_TRUE(nw::Input::current().captured()) << "the ad holds the input";
  frames();
  EXPECT_EQ(opened, 1);
  // The label shows the seconds left, rounded up. One frame in, 2.98 s are left and it reads 3;
  // after two more seconds 0.98 s are left and it reads 1; 66 frames later about 3.1 s have passed
  // and the close label replaces the number.
  EXPECT_EQ(text_of("Ad Close"), "3");
  EXPECT_FALSE(press("Ad Close")) << "not before the countdown";
  seconds(2);
  EXPECT_EQ(text_of("Ad Close"), "1");
  seconds(1.1);
  EXPECT_EQ(text_of("Ad Close"), "Close \u2715");
  EXPECT_TRUE(press("Ad Close"));
  EXPECT_FALSE(ad->on_screen());
  EXPECT_EQ(world.find_by_name("SDK Full-screen Ad"), nullptr);
  // Closing takes the ad off the screen inside the press, but on_closed goes through a later frame
  // like the other answers. Game code must not expect it before press returns.
  EXPECT_EQ(closed, 0) << "the notification comes next frame";
  frames();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(nw::Input::current().captured());
}

TEST_F(SandboxTest, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
  settings().ads.rewardAfter = 4;
  initialise();
  struct Case {
    const char* name;
    double watch;
    bool rewarded;
  };
  // With the single frame stepped before it, watching for 2 s ends near 2.02 s, short of the 4 s
  // needed, while 4.2 s goes past it. Initialisation is done once, outside the loop, and serves
  // both ads.
  for (const Case& c : {Case{"closed early", 2, false}, Case{"watched", 4.2, true}}) {
    SCOPED_TRACE(c.name);
    auto ad = load(AdKind::Rewarded);
    ASSERT_TRUE(ad);
    int rewards = 0, closed = 0;
    ad->on_closed = [&] { ++closed; };
    ad->show([&](const Reward&) { ++rewards; });
    frames();
    EXPECT_EQ(text_of("Ad Countdown"), "Reward in 4 s");
    seconds(c.watch);
    // Checked before the close as well as after it, to show that the reward comes from the
    // watching and not from the closing.
    EXPECT_EQ(rewards, c.rewarded ? 1 : 0);
    EXPECT_TRUE(press("Ad Close")) << "a video can be closed at any time";
    frames();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, c.rewarded ? 1 : 0) << "closing adds nothing";
  }
}

TEST_F(SandboxTest, WatchToRewardGrantsOnceAndDestroyedAdsStaySilent) {
  initialise();
  auto ad = load(AdKind::Rewarded);
  int rewards = 0, closed = 0;
  ad->on_closed = [&] { ++closed; };
  ad->show([&](const Reward& r) {
    ++rewards;
    EXPECT_EQ(r.type, "coins");
  });
  // Reaches the reward at once without stepping through the countdown. The return value tells
  // whether this call earned it, so the second call gives false and the callback still runs once.
  EXPECT_TRUE(sandbox->ads().watch_to_reward());
  EXPECT_FALSE(sandbox->ads().watch_to_reward()) << "already rewarded";
  frames();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(text_of("Ad Countdown"), "Reward granted");
  // Unlike a close by the player, destroy takes the ad down without on_closed. Three frames are
  // stepped afterwards so that a late notification would be caught.
  ad->destroy();
  EXPECT_FALSE(ad->on_screen());
  EXPECT_FALSE(sandbox->ads().close()) << "nothing on screen";
  frames(3);
  EXPECT_EQ(closed, 0) << "a destroyed ad notifies nothing";

  // Affects the show and not the load: the ad still arrives, show leaves nothing on screen, and
  // the reason comes through on_failed_to_show a frame later.
  settings().ads.showFails = true;
  auto failing = load(AdKind::Interstitial);
  std::string why;
  failing->on_failed_to_show = [&](const AdError& e) { why = e.message; };
  failing->show();
  EXPECT_FALSE(failing->on_screen());
  frames();
  EXPECT_EQ(why, "the ad failed to show");
}

TEST_F(SandboxTest, BannersAreDrawnInTheRectangleTheGameGave) {
  nw::Screen::set(1280, 720, 320);  // two pixels per dp
  initialise();
  struct Case {
    AdSize size;
    int x, y;
    nw::ScreenRect expect;  // pixels from the bottom-left
  };
  // Size and position are in dp from the top left, the result in pixels from the bottom left. In
  // the first row 200x25 dp becomes 400x50 px and y is 720 - 20 - 50 = 650. In the second, full
  // width ignores the x of 30: the banner starts at 0 and spans all 1280 px.
  const Case cases[] = {
      {{200, 25}, 100, 10, {200, 720 - 20 - 50, 400, 50}},
      {{AdSize::kFullWidth, 50}, 30, 0, {0, 720 - 100, 1280, 100}},
  };
  for (const Case& c : cases) {
    auto view = BannerView::create("banner", c.size, c.x, c.y);
    int loaded = 0;
    view->on_loaded = [&] { ++loaded; };
    view->load();
    EXPECT_FALSE(view->visible());
    seconds(settings().ads.latency + 0.05);
    EXPECT_EQ(loaded, 1);
    ASSERT_TRUE(view->visible());
    const nw::ScreenRect r = view->pixels();
    EXPECT_FLOAT_EQ(r.x, c.expect.x);
    EXPECT_FLOAT_EQ(r.y, c.expect.y);
    EXPECT_FLOAT_EQ(r.w, c.expect.w);
    EXPECT_FLOAT_EQ(r.h, c.expect.h);
    frames();
    nw::SceneObject* drawn = world.find_by_name("SDK Banner");
    ASSERT_NE(drawn, nullptr);
    // The rectangle the view reports and the one really laid out in the scene are compared
    // separately. Layout gets half a pixel of tolerance.
    const nw::ScreenRect on = drawn->get<nw::RectTransform>()->screen_rect();
    EXPECT_NEAR(on.x, c.expect.x, 0.5f);
    EXPECT_NEAR(on.y, c.expect.y, 0.5f);
    EXPECT_NEAR(on.w, c.expect.w, 0.5f);
    // The drawn object must be gone before the next case, which looks its own banner up by the
    // same name.
    view->hide();
    frames();
    EXPECT_EQ(world.find_by_name("SDK Banner"), nullptr);
    view->destroy();
  }
  EXPECT_FALSE(nw::Input::current().captured()) << "banners hold no input";
}

TEST_F(SandboxTest, TheConsentFormTurnsTheStatusObtained) {
  settings().consent.status = ConsentStatus::Required;
  EXPECT_EQ(ConsentInformation::consent_status(), ConsentStatus::Undetermined) << "until updated";
  // Starts out holding an error, so an empty value afterwards proves both that the callback ran
  // and that it reported none.
  std::optional<FormError> update_error{FormError{}};
  ConsentInformation::update([&](std::optional<FormError> e) { update_error = e; });
  seconds(settings().consent.latency + 0.05);
  EXPECT_FALSE(update_error);
  EXPECT_EQ(ConsentInformation::consent_status(), ConsentStatus::Required);
  EXPECT_TRUE(ConsentInformation::is_consent_form_available());
  std::shared_ptr<ConsentForm> form;
  ConsentForm::load([&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = f; });
  seconds(settings().consent.latency + 0.05);
  ASSERT_TRUE(form);
  bool answered = false;
  form->show([&](std::optional<FormError> e) { answered = !e; });
  EXPECT_NE(world.find_by_name("SDK Consent Form"), nullptr);
  EXPECT_TRUE(nw::Input::current().captured());
  EXPECT_TRUE(press("Consent Decline"));
  frames();
  EXPECT_TRUE(answered);
  EXPECT_EQ(ConsentInformation::consent_status(), ConsentStatus::Obtained) << "a decision either way";
  EXPECT_EQ(sandbox->consent().choice(), "doNotConsent");
  EXPECT_EQ(world.find_by_name("SDK Consent Form"), nullptr);
  EXPECT_FALSE(nw::Input::current().captured());
}

TEST_F(SandboxTest, ConsentErrorsLeaveTheStatusUndetermined) {
  struct Case {
    const char* name;
    bool update_error, offline, form_available, load_error, show_error;
    bool update_fails, load_fails, show_fails;
  };
  // In the first two rows the failed update makes the load fail as well, although a form is
  // available and loadError is off. The load therefore depends on an update that succeeded.
  const Case cases[] = {
      {"update error", true, false, true, false, false, true, true, false},
      {"offline", false, true, true, false, false, true, true, false},
      {"no form", false, false, false, false, false, false, true, false},
      {"load error", false, false, true, true, false, false, true, false},
      {"show error", false, false, true, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the offline setting left by the case before. It stands at the top because the
    // continue below would skip a reset at the end of the loop.
    nw::AppServices::reset();
    nw::World w;
    nw::InputModule::install(w);
    Sandbox& s = Sandbox::install(w);
    ConsentSettings& cs = s.settings().consent;
    cs.status = ConsentStatus::Required;
    cs.updateError = c.update_error;
    cs.formAvailable = c.form_available;
    cs.loadError = c.load_error;
    cs.showError = c.show_error;
    if (c.offline) nw::AppServices::set_reachability(nw::Reachability::NotReachable);
    // The two extra frames cover the cut-off fraction and let run(0) deliver an answer that needs
    // only the next frame. The parameter s hides the Sandbox s inside this lambda.
    auto run = [&](double s) {
      for (int i = 0; i < int(s / kFrame) + 2; ++i) w.step_frame(kFrame);
    };
    std::optional<FormError> e{FormError{}};
    ConsentInformation::update([&](std::optional<FormError> x) { e = x; });
    run(cs.latency);
    EXPECT_EQ(bool(e), c.update_fails);
    EXPECT_EQ(ConsentInformation::consent_status(),
              c.update_fails ? ConsentStatus::Undetermined : ConsentStatus::Required);
    std::shared_ptr<ConsentForm> form;
    std::optional<FormError> le;
    ConsentForm::load([&](std::shared_ptr<ConsentForm> f, std::optional<FormError> x) {
      form = f;
      le = x;
    });
    run(cs.latency);
    EXPECT_EQ(bool(le), c.load_fails);
    if (!form) continue;
    std::optional<FormError> se;
    form->show([&](std::optional<FormError> x) { se = x; });
    run(0);
    EXPECT_EQ(bool(se), c.show_fails);
    // Nobody presses a button here, so a form that was shown without error must still be up.
    EXPECT_EQ(s.consent().form_on_screen(), !c.show_fails);
  }
}

TEST_F(SandboxTest, AnImmediateUpdateTakesTheScreenUntilConfirmed) {
  settings().update.available = true;
  settings().update.installSeconds = 2;
  AppUpdateManager manager;
  auto info = manager.request_app_update_info();
  EXPECT_FALSE(info->done);
  seconds(settings().update.latency + 0.05);
  ASSERT_TRUE(info->done);
  EXPECT_TRUE(info->success);
  EXPECT_EQ(info->result.availability, UpdateAvailability::UpdateAvailable);
  auto update = manager.start_update(info->result, {});
  EXPECT_TRUE(sandbox->update().updating());
  EXPECT_TRUE(nw::Input::current().captured());
  seconds(1);
  // About half of the two-second install has passed, so the progress should be near 0.5; the lower
  // bound leaves room for frame rounding.
  EXPECT_GT(update->progress, 0.4f);
  EXPECT_FALSE(press("Update OK")) << "hidden while it downloads";
  seconds(1.1);
  EXPECT_EQ(text_of("Update Status"),
            "The update is installed. The new version starts the next time you open the game.");
  EXPECT_TRUE(press("Update OK"));
  frames();
  EXPECT_TRUE(update->done);
  EXPECT_TRUE(update->success);
  EXPECT_FALSE(nw::Input::current().captured());
  // Installed: none is offered any more in this run.
  auto again = manager.request_app_update_info();
  seconds(settings().update.latency + 0.05);
  EXPECT_EQ(again->result.availability, UpdateAvailability::UpdateNotAvailable);

  settings().update.requestFails = true;
  auto failed = manager.request_app_update_info();
  seconds(settings().update.latency + 0.05);
  // A failed request still finishes: callers wait for done and then look at success.
  EXPECT_TRUE(failed->done);
  EXPECT_FALSE(failed->success);
}

TEST_F(SandboxTest, GamesServicesKeepScoresOnlyWhenSignedIn) {
  std::vector<bool> reports;
  // Steps past the latency before returning, so the answers land in reports in the order of the
  // calls.
  auto report = [&](int64_t score) {
    GamesServices::report_score(score, "board", [&](bool ok) { reports.push_back(ok); });
    seconds(settings().games.latency + 0.05);
  };
  report(10);
  EXPECT_EQ(reports, std::vector<bool>{false}) << "signed out";
  GamesServices::show_leaderboard_ui();
  EXPECT_EQ(text_of("Leaderboard Subtitle"), "Not signed in");
  EXPECT_TRUE(press("Leaderboard Sign In")) << "the screen offers a sign-in";
  seconds(settings().games.latency + 0.05);
  EXPECT_EQ(text_of("Leaderboard Subtitle"), "Signed in as Player");
  EXPECT_EQ(world.find_by_name("Leaderboard Sign In"), nullptr);
  EXPECT_TRUE(press("Leaderboard Close"));
  // Undoes the sign-in made from the leaderboard, so that the failing authenticate below starts
  // signed out.
  sandbox->games().sign_out();

  settings().games.signIn = false;
  std::optional<bool> signed_in;
  GamesServices::authenticate([&](bool ok) { signed_in = ok; });
  EXPECT_EQ(text_of("Sign-in Text"), "Signing in to Games Services\u2026");
  seconds(settings().games.latency + 0.05);
  // The optional separates a refusal (false) from a callback that never ran (empty).
  EXPECT_EQ(signed_in, false);
  EXPECT_EQ(text_of("Sign-in Text"), "Could not sign in to Games Services");
  seconds(GamesService::kToastSeconds + 0.1);
  EXPECT_EQ(world.find_by_name("SDK Games Sign-in"), nullptr);

  settings().games.signIn = true;
  GamesServices::authenticate([&](bool ok) { signed_in = ok; });
  seconds(settings().games.latency + 0.05);
  EXPECT_EQ(signed_in, true);
  EXPECT_TRUE(GamesServices::authenticated());
  report(1234);
  report(99999);
  report(1234);
  settings().games.reportFails = true;
  report(5);
  EXPECT_EQ(reports, (std::vector<bool>{false, true, true, true, false}));
  // Kept are 1234, 99999 and the second 1234. The 10 sent while signed out and the failed 5 are
  // not stored. Duplicates are merged only for display, which is why the rows below number two.
  ASSERT_EQ(sandbox->games().scores().size(), 3u);

  GamesServices::show_leaderboard_ui();
  EXPECT_TRUE(nw::Input::current().captured());
  std::vector<std::string> rows;
  world.each_object([&](nw::SceneObject& o) {
    // Several rows share the name "Score", so they are gathered by walking the scene; the active
    // check leaves out hidden ones.
    if (o.name == "Score" && o.active_in_hierarchy()) rows.push_back(o.get<nw::Text>()->text());
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"99,999", "1,234"})) << "best first, a score sent twice once";
  EXPECT_TRUE(press("Leaderboard Close"));
  EXPECT_FALSE(sandbox->games().leaderboard_on_screen());
  EXPECT_FALSE(nw::Input::current().captured());
}

// A desktop player without a touch screen: the keys and the pad work the
// screens, and the key that closes one is not also the game's.
TEST_F(SandboxTest, TheKeysAndThePadWorkTheScreens) {
  nw::Input& in = nw::Input::current();
  auto tap = [&](nw::Key k) {
    in.scripted().tap(k);
    frames(2);
  };
  GamesServices::authenticate([](bool) {});
  seconds(settings().games.latency + 0.05);
  GamesServices::show_leaderboard_ui();
  frames();
  // Held down and not tapped, so the frames after the close can show that the key still being down
  // does not reach the game as a new press.
  in.scripted().key_down(nw::Key::Escape);
  frames();
  EXPECT_FALSE(sandbox->games().leaderboard_on_screen()) << "the back key closes the leaderboard";
  EXPECT_TRUE(in.captured()) << "to the end of the frame that closed it";
  EXPECT_FALSE(in.key_down(nw::Key::Escape));
  frames();
  EXPECT_FALSE(in.captured());
  EXPECT_FALSE(in.key_down(nw::Key::Escape)) << "the game never sees that press go down";
  // Released here so that the later Escape taps count as fresh presses.
  in.scripted().key_up(nw::Key::Escape);
  frames();

  // An interstitial: the back key waits for the countdown; pad button 1 is the back key too.
  settings().ads.closeAfter = 2;
  initialise();
  auto ad = load(AdKind::Interstitial);
  ad->show();
  frames();
  tap(nw::Key::Escape);
  EXPECT_TRUE(ad->on_screen()) << "not before the countdown";
  seconds(2.1);
  in.scripted().gamepad_connect("Pad");
  in.scripted().gamepad_button(nw::kPadEast, true);
  frames();
  in.scripted().gamepad_button(nw::kPadEast, false);
  frames();
  EXPECT_FALSE(ad->on_screen());

  // The consent form has no close: the arrows choose, Return answers.
  settings().consent.status = ConsentStatus::Required;
  ConsentInformation::update([](std::optional<FormError>) {});
  seconds(settings().consent.latency + 0.05);
  std::shared_ptr<ConsentForm> form;
  ConsentForm::load([&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = f; });
  seconds(settings().consent.latency + 0.05);
  ASSERT_TRUE(form);
  form->show([](std::optional<FormError>) {});
  frames();
  tap(nw::Key::Escape);
  EXPECT_TRUE(sandbox->consent().form_on_screen()) << "the form waits for an answer";
  EXPECT_FALSE(sandbox->keys().showing());
  // With no focus showing, an arrow only reveals it and does not move it. The three Right taps
  // therefore go: reveal on Decline, move to Accept, stay on Accept.
  tap(nw::Key::Right);
  ASSERT_TRUE(sandbox->keys().showing()) << "the first key shows the focus";
  EXPECT_EQ(sandbox->keys().focused()->name, "Consent Decline") << "left first";
  EXPECT_NE(world.find_by_name("Key Focus"), nullptr);
  tap(nw::Key::Right);
  EXPECT_EQ(sandbox->keys().focused()->name, "Consent Accept");
  tap(nw::Key::Right);
  EXPECT_EQ(sandbox->keys().focused()->name, "Consent Accept") << "no further right";
  in.scripted().pointer_move({10, 10});
  frames();
  EXPECT_FALSE(sandbox->keys().showing()) << "the pointer moved: the focus hides";
  EXPECT_EQ(world.find_by_name("Key Focus"), nullptr);
  // Again only a reveal: had Left also moved, the focus would be on Decline and the Return below
  // would give the other choice.
  tap(nw::Key::Left);
  EXPECT_EQ(sandbox->keys().focused()->name, "Consent Accept") << "shown again where it was";
  tap(nw::Key::Return);
  frames();
  EXPECT_FALSE(sandbox->consent().form_on_screen());
  EXPECT_EQ(sandbox->consent().choice(), "consent");
}

TEST_F(SandboxTest, ACapturedInputReadsAtRestButTheScreensControlsStillWork) {
  nw::Input& in = nw::Input::current();
  // The key and the axis are held before the ad opens and never released, so reading them at rest
  // shows that the capture masks them, and reading the key again at the end shows that the held
  // state was kept.
  in.scripted().key_down(nw::Key::Space);
  in.scripted().hold_axis("Vertical", 1);
  frames();
  ASSERT_TRUE(in.key(nw::Key::Space));
  initialise();
  // A rewarded ad is used because its close control works from the start, with no countdown to
  // wait for.
  auto ad = load(AdKind::Rewarded);
  ad->show([](const Reward&) {});
  frames();
  EXPECT_FALSE(in.key(nw::Key::Space));
  EXPECT_EQ(in.axis("Vertical"), 0);
  // The close control under the pointer, pressed and released.
  const nw::ScreenRect r = world.find_by_name("Ad Close")->get<nw::RectTransform>()->screen_rect();
  const glm::vec2 at{r.x + r.w / 2, r.y + r.h / 2};
  in.scripted().pointer_down(at);
  frames();
  EXPECT_FALSE(in.pointer_held()) << "the game sees no pointer";
  in.scripted().pointer_up(at);
  frames();
  EXPECT_FALSE(ad->on_screen()) << "the screen's own control was pressed";
  // One more frame, since the capture lasts to the end of the frame in which the screen closed.
  frames();
  EXPECT_TRUE(in.key(nw::Key::Space)) << "given back once the ad has gone";
}

}  // namespace
