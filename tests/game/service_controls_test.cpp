// The services' parts as the scenes build them: the rewarded-video dialog
// and the free-coins promotion work when a player taps their controls, and
// the gamepad line shows.
#include "content/scenes/service_controls.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui.h"
#include "game/progression/garage.h"
#include "game/services/ads_manager.h"
#include "game/services/free_coins_promotion.h"
#include "game/services/gamepad_status.h"
#include "game/services/rewarded_offer.h"
#include "services_fixture.h"

namespace {

// Builds the real panels on a canvas and works them through scripted pointer input, so a part that
// is not wired up or cannot be reached by a tap fails the test. The fixture supplies the world,
// the ad sandbox and the frame stepping; the canvas is made first because the panels are built on
// it. A tap finds a control by name, presses its centre and steps frames, after which the tests
// read texts, stored coins and which objects are active.
class ServiceControlsTest : public nwgtest::ServicesTest {
 protected:
  void SetUp() override {
    canvas = &world.create("Canvas");
    canvas->add<nw::Canvas>();
    canvas->add<nw::RectTransform>();
  }
  // A tap at the centre of the object's rectangle, as a finger makes it.
  void tap(const char* name) {
    nw::SceneObject* o = world.find_by_name(name);
    // A failed assertion leaves this helper but not the test that called it, so the name is
    // printed to show which tap went missing.
    ASSERT_NE(o, nullptr) << name;
    const nw::ScreenRect r = o->get<nw::RectTransform>()->screen_rect();
    const glm::vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    nw::Input::current().scripted().pointer_down(at);
    // Press and release each get a frame of their own, so the interface sees the pointer go down
    // before it comes up.
    frames();
    nw::Input::current().scripted().pointer_up(at);
    frames();
  }
  nw::SceneObject* canvas = nullptr;
};

TEST_F(ServiceControlsTest, TheRewardedDialogPaysForAWatchedVideo) {
  // The manager's own start-up ad is shown and closed in here, so the ad seen on screen later is
  // the one the dialog asked for.
  started_ads_manager();

  RewardVideoPanel& offer = nwc::build_reward_video_panel(world, *canvas, nullptr);
  // The wiring is checked before any tap, so an unset part is reported here and not as a null
  // access further down.
  for (bool set : {bool(offer.BtnClose), bool(offer.BtnVideo), bool(offer.text), bool(offer.infotext),
                   bool(offer.closeButton), bool(offer.animator)})
    EXPECT_TRUE(set);
  offer.object().set_active(true);
  frames();
  tap("BtnVideo");
  EXPECT_EQ(offer.text->text(), "Wait.. Loading Ad for you!");
  frames();
  // An assertion, since the steps that follow need an ad on screen to watch and close.
  ASSERT_NE(network().on_screen(), nullptr);
  network().watch_to_reward();
  frames();
  tap("Ad Close");
  frames();
  EXPECT_EQ(offer.text->text(), "Congratulations!! You Got 1000 Coins.");
  // The fallback is 0 and no coins were stored before, so 1000 is the whole payment, made once.
  EXPECT_EQ(nw::PrefStore::current().get_int("TotalCoins", 0), 1000);
  EXPECT_EQ(offer.closeButton->text(), "Done");
  tap("BtnClose");
  EXPECT_FALSE(offer.object().active_self());
}

TEST_F(ServiceControlsTest, ThePromotionsBackLeadsToTheGarage) {
  nw::SceneObject& garage = world.create("Garage", canvas);
  garage.add<nw::RectTransform>();
  nw::SceneObject& tag = world.create("PriceTag", canvas);
  // The tag and the garage both start switched off, so finding them active at the end shows that
  // the back button switched them on.
  tag.set_active(false);
  freeCoinsADpromotion& promo = nwc::build_free_coins_panel(world, *canvas, garage, &tag);
  BIKESelection::BIKEIndex = 2;
  garage.set_active(false);
  promo.object().set_active(true);
  frames();
  tap("Download Face");
  EXPECT_TRUE(promo.object().active_self()) << "Download does nothing more";
  tap("BACK Face");
  EXPECT_FALSE(promo.object().active_self());
  EXPECT_TRUE(garage.active_self());
  EXPECT_TRUE(tag.active_self()) << "bike 2 is for sale";
}

TEST_F(ServiceControlsTest, TheGamepadLineShows) {
  GamepadConnectivity& g = nwc::add_gamepad_status(world, *canvas, {0, 0}, {20, 20});
  // 66 frames of 1/60 s, a little over a second, with no gamepad scripted.
  run(1.1);
  EXPECT_EQ(g.gamepadStatusText->text(), "No Gamepad Connected!");
}

}  // namespace
