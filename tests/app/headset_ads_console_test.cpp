// A headset ride shows no advertising: no banner during the ride, no
// interstitial at its pause or its end (the headset's end step takes the
// place of the flat ride's interstitial and result screen). The game booted
// as the console boots it, with ads that fill at once; the flat ride next to
// it shows them.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/world.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/traffic/traffic_vehicle.h"
#include "tests/app/booted_game.h"

namespace {

using json = nlohmann::json;

class HeadsetAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ok("sdk consent status notrequired");
    ok("wait scene MainMenu max 20");
  }
  static nwa::Options options() {
    nwa::Options o;
    o.automation = o.fresh = true;
    return o;
  }
  json ok(const std::string& line) { return game.ok(line); }
  json value(const std::string& name) { return ok("get " + name)["value"]; }
  json ads() { return ok("sdk state")["ads"]; }
  bool shown(const std::string& name) { return ok("object " + name)["activeInScene"].get<bool>(); }
  void ride() {
    ok("load highWayGameplay");
    ok("wait scene highWayGameplay max 5");
  }

  nwatest::BootedGame game{options(), "nw_headset_ads"};
};

TEST_F(HeadsetAdsTest, TheFlatRideShowsItsBannerAndInterstitials) {
  ride();
  ok("run 12");  // past the banner's minimum time
  EXPECT_FALSE(ads()["banners"].empty()) << "the flat ride's banner";
  ok("set playerBIKEControl.bikeFuel 0");
  ok("run 6");
  EXPECT_EQ(ads()["showing"], "interstitial");
}

TEST_F(HeadsetAdsTest, AHeadsetRideShowsNone) {
  ok("pref set int VR 1");
  ride();
  ok("run 12");  // long past the time a banner would come
  json a = ads();
  EXPECT_TRUE(a["banners"].empty()) << a.dump();
  EXPECT_EQ(a["showing"], "none");

  ok("key tap Escape");
  ok("step 2");
  EXPECT_EQ(value("UIControl.pauseflag"), true);
  EXPECT_TRUE(shown("pauseMenuVR")) << "at once, without an interstitial first";
  EXPECT_EQ(ads()["showing"], "none");
  ok("press Resume");
  ok("step 2");

  const int shown_before = ads()["shown"].get<int>();
  ok("set playerBIKEControl.bikeFuel 0");
  ok("run 3");  // the next fuel check, then the end step 1.5 s later
  EXPECT_TRUE(shown("vrLevelFail"));
  a = ads();
  EXPECT_EQ(a["showing"], "none");
  EXPECT_EQ(a["shown"], shown_before) << "no interstitial at the end";
  EXPECT_TRUE(a["banners"].empty());
  EXPECT_FALSE(shown("gameEndMenu"));
  EXPECT_EQ(value("time.scale"), 1);

  ok("run 3.2");  // the next ride, in the headset again
  EXPECT_FALSE(shown("vrLevelFail"));
  EXPECT_TRUE(shown("vrCamera"));
  ok("run 5");
  EXPECT_TRUE(ads()["banners"].empty());
}

TEST_F(HeadsetAdsTest, ACrashInTheHeadsetShowsNoneEither) {
  ok("pref set int VR 1");
  ride();
  ok("run 12");
  const int shown_before = ads()["shown"].get<int>();
  game.crash_into_a_stopped_vehicle();
  if (HasFatalFailure()) return;

  ok("run 3.1");  // 1.5 s of game time at half speed
  EXPECT_TRUE(shown("vrLevelFail"));
  EXPECT_EQ(value("time.scale"), 1);
  json a = ads();
  EXPECT_EQ(a["showing"], "none");
  EXPECT_EQ(a["shown"], shown_before) << "no interstitial at the end";
  EXPECT_TRUE(a["banners"].empty());
  EXPECT_FALSE(shown("gameEndMenu"));
  ok("run 3.2");
  EXPECT_FALSE(shown("vrLevelFail")) << "the ride reloaded";
  EXPECT_TRUE(shown("vrCamera"));
  EXPECT_EQ(ads()["showing"], "none");
}

}  // namespace
