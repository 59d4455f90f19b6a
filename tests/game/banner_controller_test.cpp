// The banner controller: its request, the minimum display times that hold a
// hide back, the waiting overlay's bar and percentage, and what happens when
// no banner or no answer comes.
#include "game/services/banner_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui.h"
#include "game/services/ads_manager.h"
#include "services_fixture.h"

namespace {

// Fixture that builds the smallest scene the controller needs: an ads manager on test units, a
// canvas with the banner slot, and the waiting overlay with its slider and text. Each test then
// drives the controller by hand.
class BannerTest : public nwgtest::ServicesTest {
 protected:
  void SetUp() override {
    settings().ads.closeAfter = 0;
    nw::SceneObject& ads = world.create("AdsManager");
    // The manager stays inactive until its fields are filled in, so that it wakes with test mode
    // and the loading panel already set.
    ads.set_active(false);
    AdsManagerVantor& m = ads.add<AdsManagerVantor>();
    m.ThirdPary = true;
    m.TestModeEnabled = true;  // the test units: the game's own are not set here
    m.LoadingPanel = &world.create("LoadingPanel", &ads);
    ads.set_active(true);
    frames(3);
    network().close();  // the app-open ad
    nw::SceneObject& canvas = world.create("Canvas");
    canvas.add<nw::Canvas>();
    nw::SceneObject& slot = world.create("Banner1", &canvas);
    slot.add<nw::RectTransform>().set_size({400, 60});
    placeholder = &slot.add<nw::Image>();
    overlay = &world.create("AdLoader", &canvas);
    nw::SceneObject& c = world.create("Banner Controller");
    banner = &c.add<BannerConroller>();
    banner->Banner1 = slot.get<nw::RectTransform>();
    banner->AdLoader = overlay;
    banner->LoadingSlider = &world.create("LoadingSlider", overlay).add<nw::ProgressBar>();
    banner->SliderText = &world.create("SliderText", overlay).add<nw::Text>();
    frames();
    // A ride comes well after start-up: the controller's first stamps are long past.
    run(12);
  }
  bool banner_up() { return !network().visible_banners().empty(); }
  float bar() { return banner->LoadingSlider->value(); }
  // Hides and counts the real seconds until the callback runs (max 30 s).
  double hide_and_time(bool short_duration = false, const std::function<void()>& each_frame = {}) {
    // The callback captures this local by reference, which holds because the tests expect it to
    // run before the loop gives up.
    bool done = false;
    banner->HideAds([&] { done = true; }, short_duration);
    const double t0 = nw::real_time();
    // Zero means the callback ran inside HideAds itself, which is how the tests tell an immediate
    // hide from one that waits a frame or more.
    if (done) return 0;
    for (int i = 0; i < 30 * 60 && !done; ++i) {
      // The probe runs before the frame, so its first call sees the overlay and bar just as
      // HideAds left them.
      if (each_frame) each_frame();
      frames();
    }
    EXPECT_TRUE(done);
    return nw::real_time() - t0;
  }

  BannerConroller* banner = nullptr;
  nw::SceneObject* overlay = nullptr;
  nw::Image* placeholder = nullptr;
};

// The normal minimum is ten seconds counted from the banner's appearance. After three seconds
// seven remain, and the bar starts at 3 / 10 = 0.3 rather than at zero.
TEST_F(BannerTest, ABannerShownThreeSecondsBeforeAPauseWaitsAboutSeven) {
  EXPECT_FALSE(overlay->active_self()) << "hidden when the controller starts";
  banner->ShowAdsOnDemand();
  EXPECT_FALSE(placeholder->enabled()) << "the placeholder gives way";
  EXPECT_TRUE(banner->adsRequested);
  EXPECT_EQ(banner->SliderText->text(), "00%");
  frames();
  ASSERT_TRUE(banner_up());
  EXPECT_TRUE(banner->AnyRequestServed);
  run(3);
  float first = -1, last = 0;
  bool overlay_seen = false;
  const double waited = hide_and_time(false, [&] {
    // The bar is never below zero, so -1 marks that no sample has been taken yet.
    if (first < 0) first = bar();
    last = bar();
    overlay_seen = overlay_seen || overlay->active_self();
  });
  EXPECT_NEAR(waited, 7, 0.1);
  EXPECT_NEAR(first, 0.3f, 0.02f);
  EXPECT_GT(last, 0.98f);
  EXPECT_TRUE(overlay_seen);
  EXPECT_FALSE(overlay->active_self());
  EXPECT_EQ(bar(), 1);
  EXPECT_FALSE(banner_up()) << "hidden before the caller goes on";
  EXPECT_FALSE(banner->adsRequested);
  EXPECT_FALSE(banner->AnyRequestServed);
}

TEST_F(BannerTest, ABannerUpLongEnoughHidesInTheSameFrame) {
  banner->ShowAds();
  frames();
  ASSERT_TRUE(banner_up());
  run(15);
  EXPECT_EQ(hide_and_time(), 0);
  EXPECT_FALSE(banner_up());
}

// With no banner on screen the ten seconds count from the last hide instead. Four seconds and one
// frame have passed by then, so 10 - 4 - one frame is left.
TEST_F(BannerTest, AFailedBannerWaitsOnlyForWhatIsLeftSinceTheLastHide) {
  banner->ShowAds();
  frames();
  run(11);
  EXPECT_EQ(hide_and_time(), 0);
  settings().ads.fill = false;
  run(4);
  banner->ShowAds();
  frames();
  // A refusal counts as an answer: the request is served although no banner is up. That separates
  // this case from the one where no answer comes.
  EXPECT_TRUE(banner->AnyRequestServed);
  EXPECT_FALSE(banner_up());
  EXPECT_NEAR(hide_and_time(), 6 - nwgtest::ServicesTest::kFrame, 0.1);
}

TEST_F(BannerTest, AnAnswerThatNeverComesIsWaitedForTenSeconds) {
  // The latency is far longer than the loop in hide_and_time runs, so the answer cannot arrive and
  // end the wait early.
  settings().ads.latency = 1000;
  banner->ShowAds();
  frames();
  EXPECT_FALSE(banner->AnyRequestServed);
  EXPECT_NEAR(hide_and_time(), BannerConroller::kAnswerWait, 0.1);
}

// The short minimum is two seconds; one has passed, so about one is left. The small time spent on
// the first frames falls within the tolerance.
TEST_F(BannerTest, TheShortTimeHidesABannerAfterTwoSeconds) {
  banner->ShowAds();
  frames();
  ASSERT_TRUE(banner_up());
  run(1);
  EXPECT_NEAR(hide_and_time(/*short_duration=*/true), 1, 0.1);
}

// With no manager there is nobody to answer, so ShowAds has to mark the request served itself.
// Otherwise the hide would sit out the full answer wait.
TEST_F(BannerTest, WithoutAnAdvertisingManagerNothingIsWaitedFor) {
  AdsManagerVantor::Instance->Destroy();
  frames();
  banner->ShowAds();
  EXPECT_TRUE(banner->AnyRequestServed) << "answered at once: no banner";
  EXPECT_EQ(hide_and_time(), 0);
}

// The percentage is cut, not rounded: 0.999 gives 99%, so 100% appears only when the bar is really
// full. Values below ten get a leading zero.
TEST(BannerPercent, TwoDigitsAtLeast) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{0, "00%"}, Case{0.07f, "07%"}, Case{0.45f, "45%"}, Case{0.999f, "99%"}, Case{1, "100%"}})
    EXPECT_EQ(BannerConroller::percent_text(c.value), c.text) << c.value;
}

}  // namespace
