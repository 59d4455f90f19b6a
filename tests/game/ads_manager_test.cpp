// The advertising manager against the ad-network sandbox: every request ends
// in exactly one callback, the caps of 100 per process, the app-open phase,
// the loading panel, the banner's measurements, the update check.
#include "game/services/ads_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "services_fixture.h"

namespace {

// Plays the game's side and the network's side of each ad request at once, in a simulated world
// whose time moves only when a test steps it. A test gets its manager from make_manager, hands
// counting lambdas to a Show call, steps frames so that the ad can load and come up, then closes
// or watches it through network() and compares the counters. Outcomes such as a missing fill or a
// failed show are chosen through settings() before the request. Instance and OpenAppShownInSession
// belong to the class, so they are not tied to one manager object.
class AdsManagerTest : public nwgtest::ServicesTest {
 protected:
  // A manager as the start-up scene holds it, woken; with `settle` the
  // app-open phase is over (its ad closed) and the loading panel hidden.
  AdsManagerVantor& make_manager(bool settle = true, bool panel = true, bool third_party = true) {
    // The object stays inactive while the component is added and its fields are set, so that
    // waking finds ThirdPary, TestModeEnabled and LoadingPanel in place. Activating it has to come
    // last.
    nw::SceneObject& o = world.create("AdsManager");
    o.set_active(false);
    AdsManagerVantor& m = o.add<AdsManagerVantor>();
    m.ThirdPary = third_party;
    m.TestModeEnabled = true;
    if (panel) m.LoadingPanel = &world.create("LoadingPanel", &o);
    o.set_active(true);
    if (settle) {
      frames(3);
      // With nothing on screen the expression falls back to Interstitial, so a missing app-open ad
      // fails the comparison instead of dereferencing null.
      EXPECT_EQ(network().on_screen() ? network().on_screen()->kind() : nw::sdk::AdKind::Interstitial,
                nw::sdk::AdKind::AppOpen);
      network().close();
      frames(2);
      EXPECT_TRUE(AdsManagerVantor::OpenAppShownInSession);
      EXPECT_FALSE(panel_shown(m));
    }
    return m;
  }
  // A manager without a panel counts as hidden. The panel's own flag is read, so the state of its
  // parent plays no part.
  static bool panel_shown(const AdsManagerVantor& m) { return m.LoadingPanel && m.LoadingPanel->active_self(); }

  // Shows one interstitial to its end; returns the callbacks run.
  int interstitial_round(AdsManagerVantor& m) {
    // The lambda holds a reference to this local, so the callback has to arrive within the frames
    // stepped here. The ad is closed only if one is up, since a request may also end without
    // showing.
    int calls = 0;
    m.ShowInterstitial([&] { ++calls; });
    frames(2);
    if (network().on_screen()) network().close();
    frames(2);
    return calls;
  }
};

// Takes the start unsettled, to check each stage on its own: Instance and the panel directly after
// waking, IsInitialized after the first step, the ad on screen after the next two, and the session
// flag once the ad is closed.
TEST_F(AdsManagerTest, WakesKeptAcrossScenesAndEndsTheAppOpenPhase) {
  AdsManagerVantor& m = make_manager(false);
  EXPECT_EQ(AdsManagerVantor::Instance.get(), &m);
  EXPECT_TRUE(m.object().kept_across_scenes());
  EXPECT_EQ(nw::AppServices::sleep_timeout(), -1);
  EXPECT_TRUE(panel_shown(m));
  EXPECT_FALSE(m.IsInitialized);
  frames();
  EXPECT_TRUE(m.IsInitialized);
  EXPECT_TRUE(network().events_on_main_thread);
  frames(2);
  ASSERT_NE(network().on_screen(), nullptr);
  EXPECT_EQ(network().on_screen()->unit(), nw::sdk::kTestAppOpenUnit) << "test mode picks the test unit";
  EXPECT_TRUE(m.isOpenAppShowingAd);
  EXPECT_FALSE(AdsManagerVantor::OpenAppShownInSession);
  network().close();
  frames();
  EXPECT_TRUE(AdsManagerVantor::OpenAppShownInSession);
  EXPECT_FALSE(m.isOpenAppShowingAd);
  EXPECT_FALSE(m.appOpenAd);
  EXPECT_FALSE(panel_shown(m));

  // Later calls only hide the panel and raise the event again.
  m.LoadingPanel->set_active(true);
  // Counted after the first app-open ad has come and gone, so a load started by the call below
  // would show as a difference.
  const int loads = network().loads();
  m.LoadOpenAppAd();
  EXPECT_FALSE(panel_shown(m));
  EXPECT_EQ(network().loads(), loads) << "no second app-open ad";
}

// Goes offline after the manager has settled. Each counter is checked before a frame is stepped,
// which proves the callback ran inside the call; the five frames afterwards prove that it does not
// come a second time.
TEST_F(AdsManagerTest, WithoutNetworkEveryRequestEndsInTheSameCall) {
  AdsManagerVantor& m = make_manager();
  auto& canvas = world.create("Canvas");
  canvas.add<nw::Canvas>();
  auto& rect = world.create("Banner1", &canvas).add<nw::RectTransform>();
  offline();
  // Raised by hand because a settled manager has hidden it already; otherwise the check that the
  // request hides it would prove nothing.
  m.LoadingPanel->set_active(true);
  int closed = 0, failed = 0, rewarded = 0, banner_false = 0;
  m.ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(panel_shown(m)) << "hidden before the callback";
  m.ShowRewarded([&] { ++failed; }, [&] { ++rewarded; });
  EXPECT_EQ(failed, 1);
  m.ShowAdaptiveBanner(&rect, [&](bool shown) { banner_false += shown ? 0 : 1; });
  EXPECT_EQ(banner_false, 1);
  frames(5);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(banner_false, 1);
}

TEST_F(AdsManagerTest, EveryInterstitialEndsInOneCallback) {
  struct Case {
    const char* name;
    bool fill, load_error, show_fails;
    // Whether the ad reaches the screen. If it does, the callback waits for the close; if not, it
    // has already run after the first two frames.
    bool shows;
  };
  const Case cases[] = {
      {"shown and closed", true, false, false, true},
      {"no fill", false, false, false, false},
      {"load error", true, true, false, false},
      {"fails to show", true, false, true, false},
  };
  AdsManagerVantor& m = make_manager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings().ads.fill = c.fill;
    settings().ads.loadError = c.load_error;
    settings().ads.showFails = c.show_fails;
    // One manager serves all the cases, so its counter is compared with its value before the
    // request.
    const int shown = m.interstitialShown;
    int calls = 0;
    m.ShowInterstitial([&] { ++calls; });
    EXPECT_TRUE(panel_shown(m)) << "the loading panel while it loads";
    frames(2);
    EXPECT_EQ(network().on_screen() != nullptr, c.shows);
    EXPECT_EQ(calls, c.shows ? 0 : 1);
    if (c.shows) network().close();
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(panel_shown(m));
    EXPECT_FALSE(m.interstitialAd) << "forgotten";
    // A failed show is counted like a successful one, while a missing fill or a load error is not.
    // Starting from n, the four cases leave n+1, n+1, n+1 and n+2.
    EXPECT_EQ(m.interstitialShown, shown + (c.shows || c.show_fails ? 1 : 0));
  }
}

TEST_F(AdsManagerTest, TheLoadingPanelGoesTwoSecondsAfterTheAdComesUp) {
  AdsManagerVantor& m = make_manager();
  int calls = 0;
  m.ShowInterstitial([&] { ++calls; });
  frames();
  ASSERT_NE(network().on_screen(), nullptr);
  EXPECT_TRUE(panel_shown(m));
  // Brackets the two-second delay: the panel is still up at 1.95 s and gone at 2.05 s.
  run(1.95);
  EXPECT_TRUE(panel_shown(m));
  run(0.1);
  EXPECT_FALSE(panel_shown(m)) << "hidden while the ad still shows";
  EXPECT_NE(network().on_screen(), nullptr);
  EXPECT_EQ(calls, 0) << "the callback waits for the close";
  // Five more seconds with the ad left open, so the callback is seen to follow the close and not a
  // timer.
  run(5);
  network().close();
  frames();
  EXPECT_EQ(calls, 1);
}

TEST_F(AdsManagerTest, WithoutALoadingPanelTheInterstitialCallbackRunsAtOnce) {
  AdsManagerVantor& m = make_manager(true, /*panel=*/false);
  // Taken after the settled start, so the app-open ad's own load is not mistaken for one made by
  // this request.
  const int loads = network().loads();
  int calls = 0;
  m.ShowInterstitial([&] { ++calls; });
  EXPECT_EQ(calls, 1) << "nobody waits for ever";
  frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(network().loads(), loads) << "no ad is loaded";
}

TEST_F(AdsManagerTest, RewardedVideosPayOnlyWhenWatched) {
  AdsManagerVantor& m = make_manager();
  struct Case {
    const char* name;
    bool watch;
    int failed, rewarded;
  };
  // The counters are fresh for each case but the manager is shared, so the second video also shows
  // that the first left nothing behind to block it.
  for (const Case& c : {Case{"closed early", false, 1, 0}, Case{"watched, then closed", true, 0, 1}}) {
    SCOPED_TRACE(c.name);
    int failed = 0, rewarded = 0;
    m.ShowRewarded([&] { ++failed; }, [&] { ++rewarded; });
    EXPECT_FALSE(panel_shown(m)) << "rewarded videos bring no loading panel";
    frames(2);
    ASSERT_NE(network().on_screen(), nullptr);
    if (c.watch) {
      // The reward is paid while the video is still up. The close that follows must then add
      // neither a failure nor a second reward.
      network().watch_to_reward();
      frames();
      EXPECT_EQ(rewarded, 1);
      EXPECT_TRUE(m.IsRewarded);
    }
    network().close();
    frames(3);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(rewarded, c.rewarded);
    EXPECT_FALSE(m.rewardedAd);
  }
  // A video closed early uses up the cap just as a watched one does.
  EXPECT_EQ(m.rewardedShownCount, 2);
}

TEST_F(AdsManagerTest, CapsOfOneHundredPerProcess) {
  settings().ads.closeAfter = 0;
  AdsManagerVantor& m = make_manager();
  // Each round must return exactly 1, and the assertion stops at the first that does not, so a
  // lost callback is reported with its round number.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(interstitial_round(m), 1) << i;
  EXPECT_EQ(m.interstitialShown, 100);
  const int loads = network().loads();
  int calls = 0;
  m.ShowInterstitial([&] { ++calls; });
  EXPECT_EQ(calls, 1) << "the 101st ends at once";
  EXPECT_EQ(network().loads(), loads);

  // The reward and the close are sent with no frame between them, so both are waiting when the
  // manager next runs.
  for (int i = 0; i < 100; ++i) {
    m.ShowRewarded([] {}, [] {});
    frames(2);
    network().watch_to_reward();
    network().close();
    frames(2);
  }
  EXPECT_EQ(m.rewardedShownCount, 100);
  int failed = 0;
  m.ShowRewarded([&] { ++failed; }, [] {});
  EXPECT_EQ(failed, 1);

  auto& canvas = world.create("Canvas");
  canvas.add<nw::Canvas>();
  auto& rect = world.create("Banner1", &canvas).add<nw::RectTransform>();
  // No banner is hidden between rounds, so a request must also succeed when the one before it was
  // left up.
  for (int i = 0; i < 100; ++i) {
    bool shown = false;
    m.ShowAdaptiveBanner(&rect, [&](bool s) { shown = s; });
    frames(2);
    ASSERT_TRUE(shown) << i;
  }
  // Starts as true, so a false answer can only have come from the callback, and within the call,
  // as no frame is stepped.
  bool answer = true;
  m.ShowAdaptiveBanner(&rect, [&](bool s) { answer = s; });
  EXPECT_FALSE(answer) << "the 101st banner fails at once";
}

TEST_F(AdsManagerTest, TheBannerIsPlacedOverTheMeasuredRectangle) {
  AdsManagerVantor& m = make_manager();
  auto& canvas = world.create("Canvas");
  canvas.add<nw::Canvas>().scale_mode = nw::CanvasScaleMode::ConstantPixelSize;
  auto& o = world.create("Banner1", &canvas);
  auto& rect = o.add<nw::RectTransform>();
  // With the anchor at the bottom left and the pivot in the middle of the top edge, the position
  // (640, 700) gives x from 440 to 840 and y from 640 to 700. The expected rectangles count y from
  // the bottom of the 720 px screen.
  rect.set_anchor({0, 0});
  rect.set_pivot({0.5f, 1});
  rect.set_size({400, 60});
  rect.set_anchored_position({640, 700});  // the top edge 20 px below the screen's

  struct Case {
    const char* name;
    float dpi;
    float width;  // of the rectangle
    nw::ScreenRect expect;
  };
  const Case cases[] = {
      {"160 dpi", 160, 400, {440, 640, 400, 60}},
      {"320 dpi", 320, 400, {440, 640, 400, 60}},
      {"below 1 dpi: pixel values unchanged", 0.5f, 400, {440, 640, 400, 60}},
      {"no width: full width", 160, 0, {0, 640, 1280, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nw::Screen::set(1280, 720, c.dpi);
    rect.set_size({c.width, 60});
    bool shown = false;
    // Empties the log, so the lines read further down come from this request.
    nw::drain_log();
    m.ShowAdaptiveBanner(&rect, [&](bool s) { shown = s; });
    ASSERT_TRUE(m.AdaptiveBannerView);
    if (c.width <= 0) { EXPECT_EQ(m.AdaptiveBannerView->size().width, nw::sdk::AdSize::kFullWidth); }
    frames(2);
    EXPECT_TRUE(shown);
    const nw::ScreenRect r = m.AdaptiveBannerView->pixels();
    // Two pixels of tolerance equal one density-independent unit at 320 dpi, the coarsest step
    // among these cases.
    EXPECT_NEAR(r.x, c.expect.x, 2.0f);
    EXPECT_NEAR(r.y, c.expect.y, 2.0f);
    EXPECT_NEAR(r.w, c.expect.w, 2.0f);
    EXPECT_NEAR(r.h, c.expect.h, 2.0f);
    const auto lines = log_lines();
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 tests for a prefix, so the height that follows it may be any number.
    EXPECT_EQ(lines.back().rfind("Ad Height: ", 0), 0u) << lines.back();
    m.HideAdaptiveBanner();
    EXPECT_FALSE(m.AdaptiveBannerView);
  }
}

TEST_F(AdsManagerTest, PixelsBecomeDensityIndependentUnits) {
  struct Case {
    float dpi, px, dp;
  };
  // The result is px * 160 / dpi, so 300 px at 480 dpi give 100. Below 1 dpi the pixels come back
  // unchanged, which also keeps a dpi of 0 out of the division.
  for (const Case& c :
       {Case{160, 100, 100}, Case{320, 100, 50}, Case{480, 300, 100}, Case{0, 77, 77}, Case{0.5f, 77, 77}}) {
    EXPECT_FLOAT_EQ(AdsManagerVantor::convertPixelsToDp(c.px, c.dpi), c.dp) << c.dpi;
  }
  nw::Screen::set(1280, 720, 320);
  EXPECT_FLOAT_EQ(AdsManagerVantor::convertPixelsToDp(100), 50) << "the screen's own dpi";
}

TEST_F(AdsManagerTest, ASecondManagerDestroysItself) {
  AdsManagerVantor& first = make_manager();
  const int loads = network().loads();
  nw::SceneObject& o = world.create("AdsManager 2");
  // The new component is written to straight after add, so a duplicate has to stay alive until the
  // frames that follow.
  o.add<AdsManagerVantor>().ThirdPary = true;
  frames(3);
  EXPECT_EQ(AdsManagerVantor::Instance.get(), &first);
  EXPECT_EQ(world.find_by_name("AdsManager 2"), nullptr);
  EXPECT_EQ(network().loads(), loads) << "and did nothing else";

  // The reference must not be used after the next frame, because the object goes with the
  // component.
  first.Destroy();
  frames();
  EXPECT_FALSE(AdsManagerVantor::Instance);
  EXPECT_EQ(world.find_by_name("AdsManager"), nullptr);
}

TEST_F(AdsManagerTest, AnUpdateThatRunsKeepsTheAdsOffForTheRun) {
  settings().update.available = true;
  settings().update.installSeconds = 1;
  // Without third_party the start goes through the update check. It is not settled, because no
  // app-open ad comes up in this run for make_manager to close.
  AdsManagerVantor& m = make_manager(false, true, /*third_party=*/false);
  frames(2);
  ASSERT_TRUE(sandbox->update().updating()) << "the immediate update's screen";
  // Longer than the one-second install, so the button that finishes the update is there to press.
  run(1.1);
  ASSERT_TRUE(press("Update OK"));
  run(2);
  EXPECT_FALSE(m.IsInitialized);
  int calls = 0;
  m.ShowInterstitial([&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST_F(AdsManagerTest, AFailedUpdateCheckGoesStraightToInitialisation) {
  for (bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "request fails" : "no update");
    // A world of its own for each round, since both outcomes need a manager starting from nothing.
    // Instance is shared by the whole process and is reset below, or the new manager would take
    // itself for a second one and go.
    nw::World w;
    install_interface_modules(w);
    nw::sdk::Sandbox& s = nw::sdk::Sandbox::install(w);
    s.settings().update.requestFails = fails;
    s.settings().update.latency = 0.2;
    AdsManagerVantor::Instance.reset();
    w.create("AdsManager").add<AdsManagerVantor>();
    // These five steps together must stay shorter than the 0.2 s latency, and the sixty further
    // down must carry the time past it. Changing kFrame or the latency means checking both counts.
    for (int i = 0; i < 5; ++i) w.step_frame(kFrame);
    EXPECT_EQ(s.update().requests(), 1);
    EXPECT_FALSE(AdsManagerVantor::Instance->IsInitialized) << "waits for the check";
    for (int i = 0; i < 60; ++i) w.step_frame(kFrame);
    EXPECT_TRUE(AdsManagerVantor::Instance->IsInitialized);
  }
}

}  // namespace
