// The rewarded-video panel and the free-coins promotion: the texts of each
// state, the 1000 coins of a watched video, the buttons while the ad loads,
// and the way back to the garage.
#include "game/services/rewarded_offer.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/coin_wallet.h"
#include "game/progression/garage.h"
#include "game/services/ads_manager.h"
#include "game/services/banner_controller.h"
#include "game/services/free_coins_promotion.h"
#include "services_fixture.h"

namespace {

// Drives the reward panel and the promotion through clicks, taps and stepped frames, and plays the
// ad network's part by rewarding or closing the video on screen. Each load of a panel scene builds
// the objects anew and repoints the fixture's members, so pointers taken before enter() must not
// be used after it. A request, its reward and its closing take effect over the following frames,
// hence the frames() between steps. The promotion has its own fixture, where input goes through
// the pointer and a camera instead of direct button clicks.
class RewardedOfferTest : public nwgtest::ServicesTest {
 protected:
  // Scene numbers follow the order of the add_scene calls, so 0 is Startup, 1 MainMenu, 2 Other
  // and 3 LevelSelection. The panel picks its texts by scene, so moving a call would change what
  // the tests see.
  void SetUp() override {
    // Scene 1 holds the garage; scene 2 is any other.
    world.add_scene({"Startup", {}, {}});
    world.add_scene({"MainMenu", {}, [this](nw::World& w) { build_panel(w); }});
    world.add_scene({"Other", {}, [this](nw::World& w) { build_panel(w); }});
    world.add_scene({"LevelSelection", {}, {}});
    world.load_scene_now(0);
    started_ads_manager();
    enter(1);
  }
  void enter(int scene) {
    world.load_scene_now(scene);
    frames();
  }
  void build_panel(nw::World& w) {
    nw::SceneObject& canvas = w.create("Canvas");
    canvas.add<nw::Canvas>();
    auto& wallet_obj = w.create("Wallet", &canvas);
    wallet = &wallet_obj.add<TotalCoins>();
    wallet->coinsTxt = &w.create("coins", &canvas).add<nw::Text>();
    auto& slot = w.create("Banner1", &canvas);
    slot.add<nw::RectTransform>();
    banner = &w.create("Banner Controller").add<BannerConroller>();
    banner->Banner1 = slot.get<nw::RectTransform>();
    panel_obj = &w.create("RewardVideoPanel", &canvas);
    // The panel object is made inactive before its component is added, so the opening code runs
    // from open(), when the buttons and texts are all assigned.
    panel_obj->set_active(false);
    panel = &panel_obj->add<RewardVideoPanel>();
    panel->BtnClose = &w.create("BtnClose", panel_obj).add<nw::Button>();
    panel->BtnVideo = &w.create("BtnVideo", panel_obj).add<nw::Button>();
    panel->text = &w.create("text", panel_obj).add<nw::Text>();
    panel->infotext = &w.create("infotext", panel_obj).add<nw::Text>();
    panel->closeButton = &w.create("closeButton", panel_obj).add<nw::Text>();
    panel->animator = &w.create("animator", panel_obj);
    panel->bannerConroller = banner;
  }
  std::string text() { return panel->text->text(); }
  std::string info() { return panel->infotext->text(); }
  bool info_shown() { return panel->infotext->object().active_self(); }
  // Opening means activating the object, so a panel that is already showing has to be closed
  // before this does anything.
  void open() {
    panel_obj->set_active(true);
    frames();
  }

  TotalCoins* wallet = nullptr;
  BannerConroller* banner = nullptr;
  nw::SceneObject* panel_obj = nullptr;
  RewardVideoPanel* panel = nullptr;
};

TEST_F(RewardedOfferTest, AWatchedVideoPaysAThousandCoins) {
  nw::PrefStore::current().set_int("TotalCoins", 250);
  // The wallet started with the scene, before the 250 was stored, so its label has to be refreshed
  // by hand.
  wallet->UpdateCoins();
  open();
  EXPECT_EQ(info(), "Not Enough Coins? No Problem. You can have some free.");
  EXPECT_FALSE(panel->animator->active_self());
  ASSERT_TRUE(panel->BtnVideo->click());
  EXPECT_EQ(text(), "Wait.. Loading Ad for you!");
  EXPECT_FALSE(info_shown());
  EXPECT_TRUE(panel->animator->active_self());
  frames(2);
  ASSERT_NE(network().on_screen(), nullptr);
  // Reaching the reward and closing the ad are separate events with a frame between them. The
  // result is read after the close: 250 + 1000 = 1250 in both the store and the label.
  network().watch_to_reward();
  frames();
  network().close();
  frames(2);
  EXPECT_EQ(nw::PrefStore::current().get_int("TotalCoins", 0), 1250);
  EXPECT_EQ(wallet->coinsTxt->text(), "1250");
  EXPECT_EQ(text(), "Congratulations!! You Got 1000 Coins.");
  EXPECT_EQ(panel->closeButton->text(), "Done");
  EXPECT_FALSE(panel->BtnVideo->interactable()) << "one reward per opening";
  EXPECT_TRUE(panel->BtnClose->interactable());
  EXPECT_FALSE(panel->animator->active_self());
}

// With a latency of 0.5 s the ad is still loading after 0.3 s and on screen after 0.6 s. The
// latency must be set before the click that sends the request. Both buttons refuse clicks at once,
// so a second request cannot start and the panel cannot be closed under a pending ad.
TEST_F(RewardedOfferTest, NeitherButtonWorksWhileTheAdLoads) {
  settings().ads.latency = 0.5;
  open();
  ASSERT_TRUE(panel->BtnVideo->click());
  EXPECT_FALSE(panel->BtnVideo->click());
  EXPECT_FALSE(panel->BtnClose->click());
  run(0.3);
  EXPECT_FALSE(panel->BtnVideo->interactable());
  EXPECT_FALSE(panel->BtnClose->interactable());
  run(0.3);
  EXPECT_NE(network().on_screen(), nullptr);
}

// A request that finds no ad and a video closed before its reward end in the same state: the same
// message, only the close button usable, and the balance still 10.
TEST_F(RewardedOfferTest, NoOfferAndAVideoClosedEarlyPayNothing) {
  struct Case {
    const char* name;
    bool offline;
  };
  for (const Case& c : {Case{"no network", true}, Case{"closed early", false}}) {
    SCOPED_TRACE(c.name);
    nw::PrefStore::current().set_int("TotalCoins", 10);
    // Called in both cases, so that the second one switches the network back on.
    offline(c.offline);
    open();
    panel->BtnVideo->click();
    frames(2);
    if (!c.offline) {
      ASSERT_NE(network().on_screen(), nullptr);
      network().close();
      frames(2);
    }
    EXPECT_EQ(text(), "No offer available right now, Try later.");
    EXPECT_EQ(info(), "");
    EXPECT_EQ(panel->closeButton->text(), "Done");
    EXPECT_TRUE(panel->BtnClose->interactable());
    EXPECT_FALSE(panel->BtnVideo->interactable());
    EXPECT_EQ(nw::PrefStore::current().get_int("TotalCoins", 0), 10);
    // Closes the panel so that open() in the next case activates it afresh.
    panel->BtnClose->click();
    frames();
  }
}

// Closing puts the line for the next opening back, and the text is read while the panel is already
// hidden. Scene 1 offers coins and scene 2 skipping a level; entering a scene builds a new panel,
// so no text carries over between the cases.
TEST_F(RewardedOfferTest, ClosingResetsTheLineByScene) {
  struct Case {
    int scene;
    const char* info;
    const char* closed;
  };
  const Case cases[] = {
      {1, "Not Enough Coins? No Problem. You can have some free.", "WATCH Short Video to Earn Free Coins"},
      {2, "Having Trouble in Clearing Level?", "WATCH a Short Video to Skip Level."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    enter(c.scene);
    open();
    EXPECT_EQ(info(), c.info);
    ASSERT_TRUE(panel->BtnClose->click());
    EXPECT_EQ(text(), c.closed);
    EXPECT_FALSE(panel_obj->active_self());
  }
}

// The click hides the info line, and reopening does not bring it back, whereas the video button
// becomes usable again.
TEST_F(RewardedOfferTest, ASecondOpeningAfterARequestShowsNoInfoLine) {
  offline();
  open();
  panel->BtnVideo->click();
  panel->BtnClose->click();
  open();
  EXPECT_FALSE(info_shown());
  EXPECT_TRUE(panel->BtnVideo->interactable()) << "back to the offer";
  EXPECT_TRUE(panel->BtnVideo->object().active_self());
}

// Done is tried with and without a banner controller. With one, the level selection loads after
// the banner has been hidden; without one, the panel closes within the call itself. Both ways end
// in LevelSelection.
TEST_F(RewardedOfferTest, ClosingAsksForTheBannerAndDoneLeavesForLevelSelection) {
  open();
  EXPECT_FALSE(banner->adsRequested);
  panel->BtnClose->click();
  EXPECT_TRUE(banner->adsRequested) << "the banner comes back when the panel closes";
  frames();
  run(11);
  open();
  panel->Done(panel_obj);
  frames(3);
  EXPECT_EQ(world.current_scene_name(), "LevelSelection") << "after the banner's hide";

  // The first half ended in LevelSelection, so the garage scene is loaded again to get a new
  // panel, whose banner reference is then cleared.
  enter(1);
  panel->bannerConroller.reset();
  open();
  panel->Done(panel_obj);
  EXPECT_FALSE(panel_obj->active_self());
  frames(3);
  EXPECT_EQ(world.current_scene_name(), "LevelSelection");
}

// ---------------------------------------------------------------- promotion

class PromotionTest : public nwgtest::ServicesTest {
 protected:
  void SetUp() override {
    garage = &world.create("BIKESelectionMenu");
    garage->set_active(false);
    pricetag = &world.create("pricetag");
    pricetag->set_active(false);
    auto& cam_obj = world.create("PromoCamera");
    auto& cam = cam_obj.add<nw::Camera>();
    cam.orthographic = true;
    // The size is half the view's height, so 5 world units lie between the centre and the top
    // edge; tap() relies on this number.
    cam.orthographic_size = 5;
    panel = &world.create("freeCoinsPanel");
    auto& promo = panel->add<freeCoinsADpromotion>();
    promo.BIKESelectionMenu = garage;
    promo.pricetag = pricetag;
    promo.uiCamera = &cam;
    // The panel's 3D buttons, in front of its camera: BACK on the left, Download on the right.
    for (auto [name, x] : {std::pair{"BACK", -3.0f}, std::pair{"Download", 3.0f}}) {
      auto& b = world.create(name);
      b.transform().set_position({x, 0, 5});
      b.add<nw::BoxCollider>().set_size({2, 2, 2});
    }
    frames();
  }
  // A tap at the pixel where a button is, as the touch-controls see it.
  void tap(float x_world) {
    // The 5 units of half height cover 360 pixels around a centre at (640, 360), which takes the
    // view as 1280 by 720. Download at x = 3 lands on 640 + 3 / 5 * 360 = 856 and BACK at x = -3
    // on 424.
    const glm::vec2 at{640 + x_world / 5 * 360, 360};
    nw::Input::current().scripted().pointer_down(at);
    frames();
    nw::Input::current().scripted().pointer_up(at);
    frames();
  }
  nw::SceneObject* garage = nullptr;
  nw::SceneObject* pricetag = nullptr;
  nw::SceneObject* panel = nullptr;
};

// No purchase is stored here, so bike 0 returns without a price tag and bike 3 with one. The panel
// is activated again in each case, because BACK closed it in the one before.
TEST_F(PromotionTest, BackReturnsToTheGarageWithThePriceTagForLockedBikes) {
  struct Case {
    int bike;
    bool pricetag;
  };
  for (const Case& c : {Case{0, false}, Case{3, true}}) {
    SCOPED_TRACE(c.bike);
    BIKESelection::BIKEIndex = c.bike;
    panel->set_active(true);
    garage->set_active(false);
    pricetag->set_active(false);
    // Empties the log first, because the comparisons below expect exactly one line per tap.
    nw::drain_log();
    tap(3);  // "Download" does nothing more
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(log_lines(), std::vector<std::string>{"freeCoinsPanel    Download"});
    tap(-3);
    EXPECT_FALSE(panel->active_self());
    EXPECT_TRUE(garage->active_self());
    EXPECT_EQ(pricetag->active_self(), c.pricetag);
    EXPECT_EQ(log_lines(), std::vector<std::string>{"freeCoinsPanel    BACK"});
  }
}

}  // namespace
