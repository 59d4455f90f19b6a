// The menu scene played through the automation console on the real scene
// table and frame loop: the main menu, the garage (browsing, buying,
// upgrades), the power-up shop (3D buttons found by the ray), the control
// and traffic selection with its loading panels, and the keys and pad.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/boot.h"
#include "app/console/console.h"
#include "content/scenes/scene_table.h"
#include "engine/appsvc/app_services.h"
#include "engine/core/process_values.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "engine/ui/animation_player.h"
#include "engine/ui/slider.h"
#include "game/common/settings.h"
#include "game/frontend/mode_selection.h"
#include "game/frontend/ride_loading.h"
#include "game/progression/power_up_shop.h"
#include "tests/app/game_launch.h"

namespace {

using Launch = nwatest::GameLaunch;

// Each test boots a whole game, sends it console lines and reads the answers back as JSON, so that
// buttons, panels and stored values are checked from the outside. The helpers build on each other:
// tap, play, open_garage and open_shop move the game along, while shown, text, pref and value read
// its state. Nothing happens between two requests unless one of them runs frames, which is why the
// helpers end their presses with a step. The preference store is not erased by SetUp or by a
// relaunch, so a test that depends on a stored value sets or clears it itself.
class MenuConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { relaunch(); }
  void relaunch() {
    // The old game has to be gone before the new one is built: assigning a new Launch alone would
    // construct the second world while the first still lives. The process values are reset between
    // the two, because the constructor already loads the start-up scene and that scene must find
    // them fresh. Preferences stay, as they do when a player restarts the game.
    game.reset();
    nw::ProcessValues::reset_all();  // a new process
    game = std::make_unique<Launch>();
    // No ads unless a case asks for one: "Play" then opens the garage at
    // once, as it does when no interstitial can be shown.
    ok("sdk ads fill " + std::string(ads_fill ? "1" : "0"));
    // The launch begins at the start-up scene, so the menu's objects can only be pressed once its
    // own scene is there.
    ok("wait scene MainMenu");
    ok("step 2");
  }
  nlohmann::json ask(const std::string& line) { return game->ask(line); }
  nlohmann::json ok(const std::string& line) { return game->ok(line); }
  nlohmann::json value(const std::string& name) { return ok("get " + name)["value"]; }
  // Object names may hold spaces, such as "sound Label" or "GarageCoins Count"; the quotes keep
  // such a name together as one argument.
  static std::string quoted(const std::string& name) { return "\"" + name + "\""; }
  bool shown(const std::string& object) { return ok("object " + quoted(object))["activeInScene"].get<bool>(); }
  std::string text(const std::string& object) { return ok("object " + quoted(object))["text"].get<std::string>(); }
  int pref(const std::string& key) { return ok("pref get int " + key)["value"].get<int>(); }
  // A tap, then the frames for what it starts to happen.
  void tap(const std::string& object, int frames = 2) {
    ok("press " + quoted(object));
    ok("step " + std::to_string(frames));
  }
  // Counts the "click" sounds since the last reading: asking for the audio events also uses them
  // up, so two presses with a call after each give 1 and 1, not 1 and 2. A call whose result is
  // dropped therefore clears what came before.
  int clicks() {
    int n = 0;
    const nlohmann::json events = ok("audio")["events"];
    for (const auto& e : events) n += e["clip"] == "click";
    return n;
  }
  // "Play" asks the advertising manager for an interstitial first: the
  // garage opens when it ends (here, when none could be loaded).
  void play() {
    ok("press Play");
    ok("wait active GaragePanel max 10");
    ok("step 2");
  }
  // The coins are stored before the garage opens, so its label shows them from the start. Call it
  // from the main menu, where "Play" is. A failed ASSERT in here leaves only this helper; the
  // calling test carries on with its next line.
  void open_garage(int coins) {
    ok("pref set int TotalCoins " + std::to_string(coins));
    play();
    ASSERT_TRUE(shown("GaragePanel"));
  }
  void open_shop(int coins) {
    ok("pref set int TotalCoins " + std::to_string(coins));
    // "Store" is a main menu button, so this too starts from the main menu.
    tap("Store");
    ASSERT_TRUE(shown("StoreMenu"));
  }

  std::unique_ptr<Launch> game;
  // Read only by relaunch(), so a test that changes it must relaunch before the new value counts.
  bool ads_fill = false;
};

// ---------------------------------------------------------------- main menu

TEST_F(MenuConsoleTest, PlayOpensTheGarageWhenNoInterstitialCanBeShown) {
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_FALSE(shown("GaragePanel"));
  play();
  EXPECT_TRUE(shown("GaragePanel"));
  EXPECT_TRUE(shown("Showcase"));
  EXPECT_FALSE(shown("MainMenuPanel"));
  // Tells this path from the one where an ad was shown and closed before the garage opened.
  EXPECT_EQ(ok("sdk state")["ads"]["shown"], 0);
  EXPECT_EQ(ok("object GaragePanel")["clip"], "powerUp") << "the garage's opening sound";
  tap("Back");
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_FALSE(shown("GaragePanel"));
  EXPECT_FALSE(shown("Showcase"));
}

TEST_F(MenuConsoleTest, PlayOpensTheGarageWhenTheInterstitialCloses) {
  ads_fill = true;
  // SetUp has already booted a game with ads that do not fill; only a second launch picks up the
  // new setting.
  relaunch();
  ok("run 6");  // the start-up's app-open ad closes by itself
  // With the start-up ad still up, the check after "Play" could not tell which ad it sees.
  ASSERT_EQ(ok("sdk state")["ads"]["showing"], "none");
  ok("press Play");
  ok("run 3");  // the interstitial loads and shows
  EXPECT_EQ(ok("sdk state")["ads"]["showing"], "interstitial");
  EXPECT_FALSE(shown("GaragePanel")) << "the garage waits for the close";
  ok("sdk ads close");
  ok("step 2");
  EXPECT_TRUE(shown("GaragePanel"));
  EXPECT_FALSE(shown("MainMenuPanel"));
}

// The caption names what the next tap will do, not the present state: it reads "Sound Off" while
// the volume is 1. The stored value and the volume go together on each tap, but not across a
// launch, which starts at full volume whatever is stored.
TEST_F(MenuConsoleTest, SoundToggleCaptionsAndStoredValueAcrossARelaunch) {
  struct Step {
    const char* caption;
    int stored;
    double volume;
  };
  EXPECT_EQ(text("sound Label"), "Sound Off");
  for (const Step& s : {Step{"Sound On", 0, 0}, Step{"Sound Off", 1, 1}, Step{"Sound On", 0, 0}}) {
    tap("sound");
    EXPECT_EQ(text("sound Label"), s.caption);
    EXPECT_EQ(pref("sound"), s.stored);
    EXPECT_EQ(value("audio.listenerVolume"), s.volume);
  }
  relaunch();  // "sound" is stored as 0
  EXPECT_EQ(value("audio.listenerVolume"), 1) << "every launch starts at full volume";
  EXPECT_EQ(text("sound Label"), "Sound Off");
  // The tap flips the stored value, not the volume heard: the stored 0 becomes 1. As the volume
  // was already 1 and the caption already "Sound Off", neither changes on this first tap after the
  // relaunch.
  tap("sound");
  EXPECT_EQ(pref("sound"), 1);
  EXPECT_EQ(text("sound Label"), "Sound Off");
  EXPECT_EQ(value("audio.listenerVolume"), 1);
}

TEST_F(MenuConsoleTest, RateUsDoesNothingAndMoreOpensOnlyAWebAddress) {
  tap("RateUs");
  EXPECT_TRUE(shown("MainMenuPanel"));
  struct Case {
    const char* address;
    bool opened;
  };
  // A plain https address is opened. A file address is refused, and an https start is not enough
  // either: the third address carries a semicolon and spaces and is refused as well.
  for (const Case& c : {Case{"https://nitroway.example/more-games", true}, Case{"file:///etc/passwd", false},
                        Case{"https://x.example/; rm -rf ~", false}, Case{"", false}}) {
    ok(std::string("set MainMenu.storePageAddress \"") + c.address + "\"");
    // Forgets the address opened by the case before. Without it the refused file address would
    // still read back the https one of the first case, and the check would fail for the wrong
    // reason.
    nw::AppServices::reset();
    tap("more");
    EXPECT_EQ(nw::AppServices::last_opened_url(), c.opened ? c.address : "") << c.address;
  }
}

// ---------------------------------------------------------------- garage

TEST_F(MenuConsoleTest, BrowsingWrapsAroundBothWays) {
  open_garage(0);
  struct Case {
    int from;
    const char* button;
    int to;
  };
  // The six bikes are numbered 0 to 5 and form a ring: one on from 5 is 0, and one back from 0 is
  // 5. The two middle cases check the plain step in each direction.
  for (const Case& c :
       {Case{5, "NextArrow", 0}, Case{0, "BackArrow", 5}, Case{2, "NextArrow", 3}, Case{3, "BackArrow", 2}}) {
    // This sets the index alone; it is the arrow tap after it that has to bring the shown model in
    // line.
    ok("set BIKESelection.BIKEIndex " + std::to_string(c.from));
    tap(c.button);
    EXPECT_EQ(value("BIKESelection.BIKEIndex"), c.to) << c.button << " from " << c.from;
    // Only the selected model stands in the showcase.
    for (int i = 0; i < 6; ++i) {
      const nlohmann::json models = value("BIKESelection.BIKEMeshObjs");
      EXPECT_EQ(models[size_t(i)]["activeInScene"], i == c.to) << i;
    }
  }
}

TEST_F(MenuConsoleTest, EachBikeShowsItsNameSpeedAndPrice) {
  open_garage(0);
  struct Case {
    int index;
    const char *name, *speed, *price;
    bool buy;
  };
  // Bike 0 belongs to the player without any stored purchase, so it has a blank price and no buy
  // button. The others are for sale here because no purchase of them is stored. The trailing space
  // in "3000 " is part of the text the game writes.
  const Case cases[] = {
      {0, "Devorerivad", "120 kmh", " ", false},      {1, "ZoziduVizov", "130 kmh", "3000 ", true},
      {2, "Zededovuvo", "130 kmh", "4500 ", true},    {3, "DeruzaVovuz", "140 kmh", "5000 ", true},
      {4, "DovedaZurezuv", "160 kmh", "5500 ", true}, {5, "RuvazaZizudud", "180 kmh", "6500 ", true},
  };
  for (const Case& c : cases) {
    // Starts one bike before the wanted one, so that the arrow lands on it and draws its card: for
    // index 0 that is (0 + 5) % 6 = 5, and the next bike wraps to 0. Adding 5 instead of taking 1
    // away keeps the remainder from going negative.
    ok("set BIKESelection.BIKEIndex " + std::to_string((c.index + 5) % 6));
    tap("NextArrow");
    EXPECT_EQ(text("BikeNameText"), c.name);
    EXPECT_EQ(text("BikeSpeedText"), c.speed);
    EXPECT_EQ(text("BikePriceText"), c.price);
    // Buying excludes riding and upgrading: a bike shows either the buy button or both of the
    // others.
    EXPECT_EQ(shown("BuyBike"), c.buy) << c.name;
    EXPECT_EQ(shown("Next"), !c.buy) << c.name;
    EXPECT_EQ(shown("Upgrade"), !c.buy) << c.name;
    // The card says "OWNED" where a price would be pointless.
    EXPECT_EQ(shown("BikePriceText"), c.buy) << c.name;
    EXPECT_EQ(shown("PriceCoin"), c.buy) << c.name;
    EXPECT_EQ(shown("OwnedText"), !c.buy) << c.name;
  }
}

TEST_F(MenuConsoleTest, BuyingTheSecondBikeWithEnoughCoinsAndWithOneTooFew) {
  struct Case {
    int coins;
    bool bought;
  };
  // The second bike costs 3000, so the two cases stand on either side of the limit: exactly the
  // price is enough and leaves 0, one coin less is refused.
  for (const Case& c : {Case{3000, true}, Case{2999, false}}) {
    // The first case stores a purchase that a relaunch would keep. If it were not cleared, the
    // bike would already be owned in the second case and there would be no buy button to press.
    ok("pref clear");
    relaunch();
    open_garage(c.coins);
    EXPECT_EQ(text("GarageCoins Count"), std::to_string(c.coins));
    tap("NextArrow");
    tap("BuyBike");
    EXPECT_EQ(shown("InsufficientDialog"), !c.bought) << c.coins;
    EXPECT_EQ(shown("buyPopUp"), c.bought) << c.coins;
    if (!c.bought) {
      tap("OK");
      EXPECT_FALSE(shown("InsufficientDialog"));
      EXPECT_EQ(pref("TotalCoins"), 2999) << "nothing charged";
      EXPECT_FALSE(ok("pref has isBIKE1Purchased")["value"].get<bool>());
      // A refused purchase never reaches the confirmation, so the steps below do not apply to it.
      continue;
    }
    EXPECT_EQ(text("costText"), " 3000");
    EXPECT_EQ(value("buyPopUP.BIKECost"), 3000);
    // Asking for the price does not buy yet; ownership and coins change only with "Yes".
    EXPECT_FALSE(shown("OwnedText"));
    tap("Yes");
    EXPECT_TRUE(shown("OwnedText")) << "bought";
    EXPECT_EQ(pref("isBIKE1Purchased"), 1);
    EXPECT_EQ(pref("TotalCoins"), 0);
    EXPECT_EQ(text("GarageCoins Count"), "0");
    EXPECT_FALSE(shown("buyPopUp"));
    EXPECT_TRUE(shown("PurchaseAcknowledgeDialog"));
    EXPECT_TRUE(shown("BuyBike")) << "the buttons wait for OK";
    tap("OK");
    EXPECT_FALSE(shown("PurchaseAcknowledgeDialog"));
    EXPECT_FALSE(shown("BuyBike"));
    EXPECT_TRUE(shown("Next"));
  }
}

TEST_F(MenuConsoleTest, NoCancelsAPurchase) {
  // 9000 covers the price of 3000, so the confirmation does open and "No" has something to cancel.
  // The full balance afterwards also shows that pressing the buy button takes no coins in advance.
  open_garage(9000);
  tap("NextArrow");
  tap("BuyBike");
  tap("No");
  EXPECT_FALSE(shown("buyPopUp"));
  EXPECT_EQ(pref("TotalCoins"), 9000);
  EXPECT_TRUE(shown("BuyBike"));
}

TEST_F(MenuConsoleTest, UpgradesChargeRedrawTheBarsAndThePriceLabels) {
  open_garage(3500);
  tap("Upgrade");
  ASSERT_TRUE(shown("UpgradePanel"));
  // Joins the three prices in the fixed order speed, brake, handling, so one comparison also
  // catches an upgrade that changes the price of another stat.
  auto labels = [&] {
    return text("SPEED Price Text") + "," + text("BRAKE Price Text") + "," + text("HANDLING Price Text");
  };
  // The bars' length is their horizontal scale.
  auto bar = [&](const std::string& name) {
    const nw::SceneObject* o = game->world.find_any_by_name(name);
    // A bar that is missing gives -1, a length no expectation here uses, so the check fails with a
    // number instead of following a null pointer.
    return o ? double(o->transform().local_scale().x) : -1.0;
  };
  auto green = [&](const char* stat) { return bar(std::string(stat) + " green"); };
  EXPECT_EQ(labels(), "1000,1000,1000");
  EXPECT_NEAR(green("SPEED"), 0.3, 1e-6);
  struct Step {
    const char* button;
    const char* labels;
    int coins;
    double speed, brake;
    bool insufficient;
  };
  // Each purchase raises only its own stat's price by 1000 and its green bar by 0.1. From 3500
  // coins, the first speed upgrade leaves 2500 and the brake upgrade 1500. The second speed
  // upgrade now costs 2000, more than the 1500 left, so coins, prices and bars all stay as they
  // were and the dialog opens.
  const Step steps[] = {
      {"UpdateSpeed", "2000,1000,1000", 2500, 0.4, 0.2, false},
      {"UpdateWheel", "2000,2000,1000", 1500, 0.4, 0.3, false},
      {"UpdateSpeed", "2000,2000,1000", 1500, 0.4, 0.3, true},  // 2000 needed
  };
  for (const Step& s : steps) {
    tap(s.button);
    EXPECT_EQ(labels(), s.labels) << s.button;
    EXPECT_EQ(pref("TotalCoins"), s.coins) << s.button;
    EXPECT_EQ(text("GarageCoins Count"), std::to_string(s.coins));
    EXPECT_NEAR(green("SPEED"), s.speed, 1e-6);
    EXPECT_NEAR(green("BRAKE"), s.brake, 1e-6);
    EXPECT_EQ(shown("InsufficientDialog"), s.insufficient) << s.button;
  }
  // The green speed bar is at 0.4 after one upgrade; both other bars end at 0.5, one step of 0.1
  // further.
  EXPECT_NEAR(bar("SPEED yellow"), 0.5, 1e-6);
  EXPECT_NEAR(bar("SPEED red"), 0.5, 1e-6);
}

// A full stat (two upgrades) still "succeeds" on a press, without charging:
// its row says so instead of offering a price that is never asked.
TEST_F(MenuConsoleTest, AFullStatsRowSaysMaxedAndAPressChargesNothing) {
  open_garage(4000);
  tap("Upgrade");
  struct Step {
    int coins;
    const char* caption;
    bool price_shown;
  };
  // Two upgrades cost 1000 and 2000: 4000 becomes 3000, then 1000. The third press finds the stat
  // full before any price matters: the stored price of 3000 is more than the 1000 left, yet no
  // dialog about missing coins opens.
  for (const Step& s : {Step{3000, "UPGRADE", true}, Step{1000, "MAXED", false}, Step{1000, "MAXED", false}}) {
    tap("UpdateSpeed");
    EXPECT_EQ(pref("TotalCoins"), s.coins);
    EXPECT_EQ(text("UpdateSpeed Label"), s.caption) << s.coins;
    EXPECT_EQ(shown("SPEED Price"), s.price_shown) << s.coins;
    EXPECT_FALSE(shown("InsufficientDialog"));
  }
  EXPECT_EQ(text("SPEED Price Text"), "3000") << "the label keeps the stored price";
  EXPECT_EQ(text("UpdateWheel Label"), "UPGRADE");
  EXPECT_TRUE(shown("BRAKE Price"));
  // Another bike's rows are drawn afresh.
  tap("CloseUpgrade");
  // Storing the purchase directly makes the second bike owned, without which it would offer no
  // upgrade button.
  ok("pref set int isBIKE1Purchased 1");
  tap("NextArrow");
  tap("Upgrade");
  EXPECT_EQ(text("UpdateSpeed Label"), "UPGRADE");
  EXPECT_TRUE(shown("SPEED Price"));
}

TEST_F(MenuConsoleTest, ReopeningWithAnOwnedBikeSelectedHidesTheUpgradeButtonUntilBrowsing) {
  ok("pref set int isBIKE2Purchased 1");
  open_garage(0);
  // Set to 1 and then moved on by the arrow, bike 2 is drawn by browsing, the way that does show
  // the upgrade button.
  ok("set BIKESelection.BIKEIndex 1");
  tap("NextArrow");
  EXPECT_TRUE(shown("Next"));
  EXPECT_TRUE(shown("Upgrade"));
  tap("Back");
  play();
  // The selected index outlives the closing of the garage, so it reopens on the same bike.
  EXPECT_EQ(value("BIKESelection.BIKEIndex"), 2);
  EXPECT_TRUE(shown("Next"));
  EXPECT_FALSE(shown("BuyBike"));
  EXPECT_FALSE(shown("Upgrade"));
  // One step on and one back ends at the same bike, but drawn by browsing this time, which brings
  // the upgrade button back.
  tap("NextArrow");
  tap("BackArrow");
  EXPECT_TRUE(shown("Upgrade"));
}

TEST_F(MenuConsoleTest, TheDriveInRollsTheShownBikeToItsParkingPlace) {
  open_garage(0);
  // Both places are read from the scene before the bike has rolled anywhere, so the test holds
  // wherever the scene puts them.
  const nlohmann::json park = ok("object LastParkPostion")["position"];
  const nlohmann::json first = ok("object FirstPosition")["position"];
  auto bike = [&] { return value("BIKESelection.BIKEMeshObjs")[0]["position"]; };
  // Straight-line distance between two positions, each given as an array of x, y and z.
  auto dist = [](const nlohmann::json& a, const nlohmann::json& b) {
    double s = 0;
    for (int i = 0; i < 3; ++i)
      s += (a[i].get<double>() - b[i].get<double>()) * (a[i].get<double>() - b[i].get<double>());
    return std::sqrt(s);
  };
  EXPECT_GT(dist(bike(), park), 20) << "it starts out at the door";
  ok("run 3");
  EXPECT_LT(dist(bike(), park), 1e-3);
  EXPECT_EQ(value("BikeMove.Movespeed"), 30);
  EXPECT_EQ(value("WheleRotation.Roatespeed"), 0) << "stopped within 2 units of the last parking point";
  tap("Back");
  EXPECT_LT(dist(bike(), first), 1e-3) << "hidden, it goes back to the start";
  // The arrival set the wheels' speed to 0; hiding the garage restores 600, so they turn again at
  // the next drive-in.
  EXPECT_EQ(value("WheleRotation.Roatespeed"), 600);
}

// ---------------------------------------------------------------- power-up shop

TEST_F(MenuConsoleTest, MagnetLevels) {
  struct Case {
    int coins, level;
    int coins_after, level_after;
  };
  // A level costs 1000 and 4 is the highest. The cases are a purchase with the exact price, one
  // stopped by the top level despite 5000 coins, one stopped by a single missing coin, and the
  // step onto the top level: 2500 - 1000 = 1500, level 3 to 4.
  for (const Case& c : {Case{1000, 0, 0, 1}, Case{5000, 4, 5000, 4}, Case{999, 2, 999, 2}, Case{2500, 3, 1500, 4}}) {
    relaunch();
    // The relaunch keeps what the case before has stored, so each case writes both its level and
    // its coins, and does so before the shop opens.
    ok("pref set int MagnetCount " + std::to_string(c.level));
    open_shop(c.coins);
    tap("BuyMagnet");
    EXPECT_EQ(pref("MagnetCount"), c.level_after) << c.coins << " coins, level " << c.level;
    EXPECT_EQ(pref("TotalCoins"), c.coins_after);
    EXPECT_EQ(text("Shop Coins"), std::to_string(c.coins_after));
    // The level is shown as a row filled from the left number up: at level 2, markers 1 and 2 are
    // on and 3 and 4 are off.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(shown("MagnetPower" + std::to_string(i)), i <= c.level_after) << i;
    // At the top level the price gives way: a press buys nothing more.
    EXPECT_EQ(text("Magnet Price"), c.level_after == 4 ? "MAX LEVEL" : "1000 COINS");
  }
}

TEST_F(MenuConsoleTest, NitrousStock) {
  struct Case {
    int coins, stock;
    int coins_after, stock_after;
  };
  for (const Case& c :
       {Case{200, 0, 0, 1}, Case{199, 5, 199, 5}, Case{1000, 100, 1000, 100}, Case{450, 99, 250, 100}}) {
    relaunch();
    ok("pref set int NitrousCount " + std::to_string(c.stock));
    open_shop(c.coins);
    // Checked before the tap as well, so the shop is known to show the stored stock when it opens
    // and not only after a purchase.
    EXPECT_EQ(text("NitrousCountTxt"), std::to_string(c.stock));
    tap("BuyNitrous");
    EXPECT_EQ(pref("NitrousCount"), c.stock_after) << c.coins << " coins, stock " << c.stock;
    EXPECT_EQ(pref("TotalCoins"), c.coins_after);
    EXPECT_EQ(text("NitrousCountTxt"), std::to_string(c.stock_after));
    // 100 is the most that can be held. The last case reaches it by buying (99 + 1, with 450 - 200
    // = 250 coins left), the one before it starts there and is charged nothing.
    EXPECT_EQ(text("Nitrous Price"), c.stock_after == 100 ? "STOCK FULL" : "200 COINS");
  }
}

TEST_F(MenuConsoleTest, ShopButtonsPressedPicturesAndSounds) {
  open_shop(0);
  // Clears the sounds made on the way into the shop, so that the first count in the loop covers
  // only the first button.
  clicks();
  PurchaseItems* shop = game->world.find_of_type<PurchaseItems>();
  ASSERT_NE(shop, nullptr);
  // Which of its two pictures (0 normal, 1 pressed) a button shows.
  auto picture = [](const nw::Ref<nw::Renderer>& r, const std::vector<nw::TextureRef>& tex) {
    // The picture is told by comparing the texture now on the material with the button's own two;
    // -1 means it is neither, which fails both expectations.
    const nw::TextureRef shown = r.get()->material_instance(0)->main_texture();
    return shown == tex.at(0) ? 0 : shown == tex.at(1) ? 1 : -1;
  };
  // Pointers to members let one loop read the renderer and the textures of a different button from
  // the same shop object.
  struct Case {
    const char* button;
    int clicks;
    nw::Ref<nw::Renderer> PurchaseItems::*render;
    std::vector<nw::TextureRef> PurchaseItems::*textures;
  };
  for (const Case& c : {Case{"BuyNitrous", 1, &PurchaseItems::BuyNitrousRender, &PurchaseItems::BuyNitrousTexture},
                        Case{"BuyMagnet", 1, &PurchaseItems::BuyMagnetRender, &PurchaseItems::BuyMagnetTexture},
                        Case{"BackBtn", 0, &PurchaseItems::BackRender, &PurchaseItems::BackTexture}}) {
    EXPECT_EQ(picture(shop->*c.render, shop->*c.textures), 0) << c.button;
    // Holding and releasing are separate requests here, since a complete press would be over
    // before the pressed picture could be looked at.
    ok("hold " + std::string(c.button));
    ok("step 1");
    EXPECT_EQ(clicks(), c.clicks) << c.button << (c.clicks ? "" : ": the back button presses silently");
    EXPECT_EQ(value("PurchaseItems.hitObjName"), c.button);
    EXPECT_EQ(picture(shop->*c.render, shop->*c.textures), 1) << c.button << " held";
    if (std::string(c.button) == "BackBtn") break;  // its release leaves the shop, below
    ok("release " + std::string(c.button));
    ok("step 1");
    EXPECT_EQ(picture(shop->*c.render, shop->*c.textures), 0) << c.button << " released";
  }
  EXPECT_TRUE(shown("StoreMenu")) << "it acts on the release";
  ok("release BackBtn");
  ok("step 2");
  EXPECT_FALSE(shown("StoreMenu"));
  EXPECT_TRUE(shown("MainMenuPanel"));
  tap("Store");
  tap("OkayBtn");
  EXPECT_TRUE(shown("MainMenuPanel")) << "DONE leaves the shop too";
}

// ---------------------------------------------------------------- selection

TEST_F(MenuConsoleTest, ControlTypeOnlyOneOrTwo) {
  open_garage(0);
  tap("Next");
  ASSERT_TRUE(shown("SelectionPanel"));
  ASSERT_TRUE(shown("ControlPanel"));
  auto* sel = game->world.find_of_type<levelSelection>();
  ASSERT_NE(sel, nullptr);
  // None of the buttons pressed here sends a 3, so the method is called directly. A value other
  // than 1 or 2 must neither be stored nor close the panel, or the player would move on without a
  // control type.
  sel->SetControlType(3);
  ok("step 1");
  EXPECT_TRUE(shown("ControlPanel"));
  EXPECT_FALSE(ok("pref has ControlType")["value"].get<bool>());
  struct Case {
    const char* button;
    int stored;
  };
  for (const Case& c : {Case{"tilt", 1}, Case{"touch", 2}}) {
    // Leaving and reopening the panel shows that a stored control type does not skip the question:
    // the second case finds 1 already stored and is asked again.
    tap("back");
    tap("Next");
    ASSERT_TRUE(shown("ControlPanel")) << "the choice comes back each time";
    tap(c.button);
    EXPECT_EQ(pref("ControlType"), c.stored);
    EXPECT_FALSE(shown("ControlPanel"));
    // The traffic choice appears only once the control type has been taken.
    EXPECT_TRUE(shown("oneway"));
  }
}

TEST_F(MenuConsoleTest, TrafficChoiceShowsTheLoadingPanelOfThePresentation) {
  struct Case {
    int vr;
    const char* button;
    int mode;
    const char *dial, *panel;
  };
  const Case cases[] = {
      {0, "oneway", 0, "SelectionPanel", "RideLoadingPanel"},
      {1, "twoway", 1, "VRSelectionPanel", "vrLoadingPanel"},
      {0, "twoway", 1, "SelectionPanel", "RideLoadingPanel"},
  };
  for (const Case& c : cases) {
    // The case before ended in the ride scene, so a new launch is needed to get back to the menu;
    // it also resets the traffic mode, which lets the check below see what this case's button set.
    relaunch();
    // The choice is stored before "Next" is pressed, as that is the point where one of the two
    // selection panels opens.
    ok("pref set int VR " + std::to_string(c.vr));
    open_garage(0);
    tap("Next");
    EXPECT_TRUE(shown(c.dial));
    EXPECT_FALSE(shown(c.vr ? "SelectionPanel" : "VRSelectionPanel")) << "one dial at a time";
    tap("touch");
    // A bare press instead of tap(): the frames that tap() runs could already finish the load, and
    // the loading panel has to be seen before the ride's scene replaces it.
    ok("press " + std::string(c.button));
    EXPECT_EQ(value("levelSelection.trafficMode"), c.mode);
    EXPECT_TRUE(shown(c.panel));
    EXPECT_FALSE(shown(c.vr ? "RideLoadingPanel" : "vrLoadingPanel"));
    EXPECT_FALSE(shown(c.dial));
    ok("wait scene highWayGameplay max 2");
    EXPECT_EQ(value("levelSelection.trafficMode"), c.mode) << "kept for the ride";
  }
}

// The headset loading panel has a bar per eye; its LoadingSpin fills the
// left one and the right one follows. (Here the spin is held back, so the
// panel shows without starting a load.)
TEST_F(MenuConsoleTest, BothEyesOfTheHeadsetLoadingPanelShowTheProgress) {
  nw::SceneObject* panel = game->world.find_any_by_name("vrLoadingPanel");
  ASSERT_NE(panel, nullptr);
  // The order matters: the spin is switched off while the panel is still hidden, because showing
  // the panel with it on would start the load.
  panel->get<LoadingSpin>()->set_enabled(false);
  panel->set_active(true);
  auto* left = game->world.find_any_by_name("vrLoadingPanel Bar L")->get<nw::Slider>();
  // The last value goes from full back to empty, so the right bar has to follow downwards too and
  // not only grow.
  for (float v : {0.4f, 1.0f, 0.0f}) {
    left->set_value(v);
    ok("step 1");
    EXPECT_FLOAT_EQ(ok("object \"vrLoadingPanel Bar R\"")["value"].get<float>(), v);
  }
}

TEST_F(MenuConsoleTest, SelectionBackAndTheBackKeyReturnToTheGarage) {
  open_garage(0);
  tap("Next");
  // It cross-fades to its "Run" clip as it opens: the panel slides up into place.
  const auto* run = game->world.find_any_by_name("SelectionPanel")->get<nw::AnimationPlayer>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->current(), "Run");
  tap("back");
  EXPECT_TRUE(shown("GaragePanel"));
  EXPECT_FALSE(shown("SelectionPanel"));
  tap("Next");
  // The key goes down and stays down over two frames. Garage and selection both listen to it, so a
  // key acting on each frame it is held would carry the player through the garage to the main
  // menu.
  ok("key down Escape");
  ok("step 2");
  EXPECT_TRUE(shown("GaragePanel")) << "held, the back key returns to the garage";
  EXPECT_FALSE(shown("SelectionPanel"));
  ok("key up Escape");
  ok("step 2");
  EXPECT_TRUE(shown("GaragePanel")) << "and only one panel back for one press";
  // Only a new press takes the second step back.
  ok("key tap Escape");
  ok("step 3");
  EXPECT_TRUE(shown("MainMenuPanel"));
}

TEST_F(MenuConsoleTest, LevelSelectionOpensAtTheChoiceOfTheSelectedBike) {
  ok("pref set int isBIKE3Purchased 1");
  // The selected index is not tied to the menu scene: set here, it survives the load of the next
  // scene and decides which bike the garage shows there.
  ok("set BIKESelection.BIKEIndex 3");
  ok("load LevelSelection");
  ok("wait scene LevelSelection");
  ok("step 2");
  EXPECT_TRUE(shown("SelectionPanel"));
  EXPECT_FALSE(shown("MainMenuPanel"));
  tap("back");
  EXPECT_TRUE(shown("GaragePanel"));
  EXPECT_EQ(text("BikeNameText"), "DeruzaVovuz");
  EXPECT_TRUE(shown("Next"));
  tap("Next");
  tap("tilt");
  tap("oneway", 1);
  ok("wait scene highWayGameplay max 2");
  // The index is still 3 after one more scene change, so the ride gets the bike chosen before.
  EXPECT_EQ(value("BIKESelection.BIKEIndex"), 3);
}

// ---------------------------------------------------------------- coins on every panel

TEST_F(MenuConsoleTest, EveryPanelThatSpendsShowsTheBalanceItSpends) {
  open_shop(1600);
  EXPECT_EQ(text("Shop Coins"), "1600");
  tap("BuyMagnet");
  EXPECT_EQ(text("Shop Coins"), "600");
  tap("BackBtn");
  // play() and not open_garage(), which would store a new balance and hide whether the garage
  // picks up the one the shop has left: 1600 - 1000 = 600.
  play();
  EXPECT_EQ(text("GarageCoins Count"), "600") << "the garage's label is not left behind";
  ok("set BIKESelection.BIKEIndex 0");
  tap("Upgrade");
  tap("UpdateSpeed");
  EXPECT_EQ(pref("TotalCoins"), 600) << "1000 needed";
  EXPECT_TRUE(shown("InsufficientDialog"));
}

TEST_F(MenuConsoleTest, GarageDeveloperKeysNeedTheSetting) {
  // This is 647 below the largest 32-bit int, 2147483647. With the setting on, P must stop at that
  // limit and not wrap round to a negative balance.
  open_garage(2147483000);
  struct Case {
    bool dev;
    const char* key;
    // Wider than the stored int, so the largest balance and the -1 marker fit beside each other.
    int64_t coins;  // afterwards; -1: the store is empty
  };
  for (const Case& c :
       {Case{false, "P", 2147483000}, Case{false, "Q", 2147483000}, Case{true, "P", 2147483647}, Case{true, "Q", -1}}) {
    nwg::Settings::devKeys = c.dev;
    // Gives Q something besides the coins to erase, so that a reset of the balance alone would not
    // pass.
    ok("pref set int isBIKE4Purchased 1");
    ok(std::string("key tap ") + c.key);
    ok("step 3");
    if (c.coins < 0) {
      EXPECT_FALSE(ok("pref has TotalCoins")["value"].get<bool>());
      EXPECT_FALSE(ok("pref has isBIKE4Purchased")["value"].get<bool>()) << "Q erases the whole store";
      EXPECT_EQ(text("GarageCoins Count"), "0");
    } else {
      EXPECT_EQ(pref("TotalCoins"), c.coins) << c.key << (c.dev ? " with" : " without") << " --dev-keys";
    }
  }
}

// ---------------------------------------------------------------- keys and pad

TEST_F(MenuConsoleTest, KeysMoveAVisibleFocusAndPressWhatATapPresses) {
  EXPECT_FALSE(shown("FocusFrame")) << "hidden until a key asks for it";
  ok("key tap Down");
  ok("step 2");
  EXPECT_TRUE(shown("FocusFrame"));
  EXPECT_EQ(value("MenuNavigation.focused")["name"], "Play") << "the first key only shows the focus";
  struct Move {
    const char* key;
    const char* to;
  };
  // LEADERBOARD sits at the lower right, the last control that way.
  for (const Move& m : {Move{"Down", "Store"}, Move{"Down", "more"}, Move{"Left", "RateUs"}, Move{"Right", "more"},
                        Move{"Right", "sound"}, Move{"Right", "LeaderboardButton"}, Move{"Right", "LeaderboardButton"},
                        Move{"Up", "Store"}, Move{"Up", "Play"}}) {
    ok(std::string("key tap ") + m.key);
    ok("step 2");
    EXPECT_EQ(value("MenuNavigation.focused")["name"].get<std::string>(), m.to) << m.key;
  }
  // The pointer is put at two different places with a frame run after each, so that the game sees
  // it move.
  ok("pointer move 640 360");
  ok("step 1");
  ok("pointer move 700 300");
  ok("step 1");
  EXPECT_FALSE(shown("FocusFrame")) << "the pointer takes over";
  // The hidden focus has not been lost: it is still on Play, where the last Up left it, and Return
  // presses it.
  ok("key tap Return");
  ok("wait active GaragePanel max 10");  // after the interstitial's try
  ok("step 2");
  EXPECT_EQ(value("MenuNavigation.focused")["name"], "Next") << "each panel starts on its own default";
}

TEST_F(MenuConsoleTest, KeysPressTheShopsThreeDButtonsAndEscapeLeavesIt) {
  ok("pref set int TotalCoins 1000");
  // Two presses are needed to reach the shop's button: the first only shows the focus on Play, the
  // second moves it down to Store.
  ok("key tap Down");
  ok("step 2");
  ok("key tap Down");
  ok("step 2");
  ok("key tap Return");
  ok("step 3");
  ASSERT_TRUE(shown("StoreMenu"));
  EXPECT_EQ(value("MenuNavigation.focused")["name"], "BuyNitrous");
  ok("key tap Right");
  ok("step 2");
  EXPECT_EQ(value("MenuNavigation.focused")["name"], "BuyMagnet");
  clicks();
  // Down and up are sent apart, because the click belongs to the one and the purchase to the
  // other.
  ok("key down Return");
  ok("step 2");
  EXPECT_EQ(clicks(), 1) << "the press plays the click, as a touch does";
  EXPECT_EQ(pref("MagnetCount"), 0) << "the purchase waits for the release";
  ok("key up Return");
  ok("step 2");
  EXPECT_EQ(pref("MagnetCount"), 1);
  EXPECT_EQ(pref("TotalCoins"), 0);
  EXPECT_TRUE(shown("MagnetPower1"));
  ok("key tap Escape");
  ok("step 3");
  EXPECT_EQ(clicks(), 0);
  EXPECT_TRUE(shown("MainMenuPanel"));
  // The extra frames give an unwanted quit time to show; the key that closed the shop must not be
  // taken a second time by the menu that appears under it.
  ok("step 5");
  EXPECT_EQ(ok("scene")["name"], "MainMenu") << "the same press does not also quit from the main menu";
}

TEST_F(MenuConsoleTest, APadWalksFromTheMenuToTheLoadingPanelAndBack) {
  ok("gamepad connect Pad");
  // One full press of a pad button. Frames run after the release too, so the next press is seen as
  // a new one.
  auto button = [&](int n) {
    ok("gamepad button " + std::to_string(n) + " down");
    ok("step 2");
    ok("gamepad button " + std::to_string(n) + " up");
    ok("step 2");
  };
  button(0);                             // Play
  ok("wait active GaragePanel max 10");  // after the interstitial's try
  ok("step 2");
  button(1);  // the garage's back key
  ASSERT_TRUE(shown("MainMenuPanel"));
  button(0);
  ok("wait active GaragePanel max 10");
  ok("step 2");
  button(0);  // Next
  ASSERT_TRUE(shown("ControlPanel"));
  // The control panel starts on touch, so it takes one move to the left to choose tilt, which is
  // stored as 1.
  EXPECT_EQ(value("MenuNavigation.focused")["name"], "touch");
  button(14);  // d-pad left
  EXPECT_EQ(value("MenuNavigation.focused")["name"], "tilt");
  button(0);
  EXPECT_EQ(pref("ControlType"), 1);
  EXPECT_EQ(value("MenuNavigation.focused")["name"], "oneway");
  button(12);  // d-pad right
  button(0);
  EXPECT_EQ(value("levelSelection.trafficMode"), 1);
  EXPECT_TRUE(shown("RideLoadingPanel"));
}

TEST_F(MenuConsoleTest, EscapeInADialogGoesBackAsTheGaragesBackKeyAndTheDialogCloses) {
  open_garage(5000);
  tap("NextArrow");
  tap("BuyBike");
  ASSERT_TRUE(shown("buyPopUp"));
  // With the dialog open the key does not just close the dialog: it leaves the garage altogether,
  // and the purchase is dropped without a charge.
  ok("key tap Escape");
  ok("step 3");
  EXPECT_TRUE(shown("MainMenuPanel"));
  play();
  EXPECT_FALSE(shown("buyPopUp")) << "the garage comes back without the old dialog";
  EXPECT_EQ(pref("TotalCoins"), 5000);
}

// ---------------------------------------------------------------- the whole loop

// A player's evening, as a script of console requests: from the main menu
// to the garage, buy the third bike and upgrade its speed, choose touch
// steering and two-way traffic, ride it, pause and go back to the menu.
TEST_F(MenuConsoleTest, ScriptedRunFromTheMenuThroughAPurchaseToARideAndBack) {
  // The coins are exactly what the evening costs, 4500 + 1000, so a wrong price or a double charge
  // would stop the script or leave a balance other than 0. A frame runs after most presses so that
  // the next button is there to be pressed.
  const std::vector<std::string> script = {
      "pref set int TotalCoins 5500",
      "press Play",
      "wait active GaragePanel max 10",
      "press NextArrow",
      "step 1",
      "press NextArrow",
      "step 1",
      "press BuyBike",
      "step 1",
      "press Yes",
      "step 1",
      "press OK",
      "step 1",
      "press NextArrow",  // the upgrade button shows once the garage shows the bike as owned
      "step 1",
      "press BackArrow",
      "step 1",
      "press Upgrade",
      "step 1",
      "press UpdateSpeed",
      "step 1",
      "press CloseUpgrade",
      "step 1",
      "press Next",
      "step 1",
      "press touch",
      "step 1",
      "press twoway",
      "wait scene highWayGameplay max 2",
      "step 30",
  };
  for (const std::string& line : script) ok(line);
  EXPECT_EQ(value("BIKESelection.BIKEIndex"), 2);
  EXPECT_EQ(value("levelSelection.trafficMode"), 1);
  EXPECT_EQ(pref("ControlType"), 2);
  EXPECT_EQ(pref("isBIKE2Purchased"), 1);
  EXPECT_EQ(pref("TotalCoins"), 0) << "4500 for the bike, 1000 for the upgrade";
  // Current and maximum are rounded to hundredths, the next value is not.
  EXPECT_EQ(ok("pref get string BikeSpeed3")["value"].get<std::string>(), "0.6|0.70000005|0.7");
  // The upgraded speed (0.6) gives the bike the next top-speed figure: 5.2 where 0.5 gives 5.
  EXPECT_NEAR(value("playerBIKEControl.bikeSpeedMax").get<double>(), 5.2, 1e-5);
  // The race button keeps its own copy of the top speed, which has to agree with the bike's.
  EXPECT_NEAR(value("btnRace.bikeSpeedMax").get<double>(), 5.2, 1e-5);
  EXPECT_TRUE(shown("controlButtons")) << "touch steering shows the on-screen controls";

  // The pause menu is waited for, not expected at once, before its button is pressed.
  for (const char* line :
       {"press btnPause", "wait active pauseMenu max 10", "press MainMenu", "wait scene MainMenu max 2", "step 2"})
    ok(line);
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_FALSE(shown("GaragePanel"));
  // The ride was left from its pause menu; time and sound must run normally again in the menu, or
  // the pause would go on there.
  EXPECT_EQ(value("time.scale"), 1);
  EXPECT_EQ(value("audio.listenerVolume"), 1);
  play();
  EXPECT_EQ(text("BikeNameText"), "Zededovuvo") << "the garage opens on the bike just ridden";
  EXPECT_TRUE(shown("Next"));
}

}  // namespace
