// The wallet, stored arrays and the bike catalogue.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/process_values.h"
#include "engine/input/input.h"
#include "engine/store/pref_store.h"
#include "engine/ui/text.h"
#include "game/common/settings.h"
#include "game/progression/bike_catalogue.h"
#include "game/progression/coin_wallet.h"
#include "game/progression/garage.h"
#include "game/progression/stat_bars.h"
#include "game/progression/stored_arrays.h"

namespace {

// Exercises the coin balance, the arrays stored as "|"-joined text and the bike upgrade tables.
// Most tests write keys to the preference store, call the game code and read the same keys back,
// so the store is the state that links wallet, catalogue and panel. The fixtures only build a
// world with a started wallet; tests such as the fresh-install one need the store to be empty when
// they begin. The last test leaves the store and covers the registry of process-wide values and
// its reset.
nw::PrefStore& prefs() { return nw::PrefStore::current(); }

// A started wallet with a label to read back. The label has to be assigned before the frame is
// stepped, because that frame runs the start that writes the balance into it. Both raw pointers
// refer to components of an object in the world member and are valid only as long as it is.
class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& o = world.create("wallet");
    label = &o.add<nw::Text>();
    wallet = &o.add<TotalCoins>();
    wallet->coinsTxt = label;
    world.step_frame(1.0 / 60);  // start: registers itself and shows the balance
  }
  nw::World world;
  nw::Text* label = nullptr;
  TotalCoins* wallet = nullptr;
};

TEST_F(WalletTest, FreshInstallShowsZero) {
  EXPECT_EQ(TotalCoins::staticInstance.get(), wallet);
  EXPECT_EQ(wallet->totalCoins, 0);
  EXPECT_EQ(label->text(), "0");
}

// The 250 is written without telling the wallet, so 1250 comes out only if AddCoins begins from
// the stored balance. Deducting 300 from 200 then gives -100: the wallet refuses nothing, and
// affordability has to be checked before the call.
TEST_F(WalletTest, AddDeductAndDirectWrites) {
  prefs().set_int("TotalCoins", 250);
  wallet->AddCoins(1000);
  EXPECT_EQ(prefs().get_int("TotalCoins"), 1250);
  EXPECT_EQ(label->text(), "1250");
  prefs().set_int("TotalCoins", 200);
  EXPECT_EQ(wallet->getCoinCount(), 200) << "reads the store, not the cached copy";
  wallet->deductCoins(300);
  EXPECT_EQ(prefs().get_int("TotalCoins"), -100) << "callers check the balance, the wallet does not";
  EXPECT_EQ(label->text(), "-100");
}

// Results are clamped to the 32-bit range at both ends. In the last step 5 - (-2147483648) is
// 2147483653, six above the maximum, so it clamps to 2147483647. Negating that amount in 32 bits
// would itself overflow, so a deduction cannot be written as adding the negated int.
TEST_F(WalletTest, BalanceSaturatesInsteadOfWrapping) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  prefs().set_int("TotalCoins", kMax - 10);
  wallet->AddCoins(999999);
  EXPECT_EQ(prefs().get_int("TotalCoins"), kMax);
  prefs().set_int("TotalCoins", kMin + 5);
  wallet->deductCoins(100);
  EXPECT_EQ(prefs().get_int("TotalCoins"), kMin);
  prefs().set_int("TotalCoins", 5);
  wallet->deductCoins(std::numeric_limits<int>::min());
  EXPECT_EQ(prefs().get_int("TotalCoins"), kMax) << "subtracting the most negative number cannot overflow";
}

// Clearing empties the whole store, settings and consent included, not just the coins. ControlType
// was stored as 1 and is read back with a fallback of 2, so getting 2 proves that the key is gone.
TEST_F(WalletTest, ClearCoinsErasesEveryKey) {
  for (const char* k : {"isBIKE1Purchased", "VR", "ControlType", "consent", "TotalCoins"}) prefs().set_int(k, 1);
  StoredArrays::SetIntArray("bikeupdate0", {1, 1, 1});
  wallet->ClearCoins();
  EXPECT_EQ(prefs().size(), 0u);
  EXPECT_EQ(prefs().get_int("ControlType", 2), 2);
  EXPECT_EQ(label->text(), "0");
}

// A scripted key reaches the wallet only after sample(), so every step goes key change, sample,
// update. The previous key is released before the next one is pressed, so that one update never
// sees both G and D.
TEST_F(WalletTest, DeveloperKeysNeedTheSetting) {
  auto& in = nw::Input::current();
  in.scripted().key_down(nw::Key::G);
  in.sample(1.0f / 60);
  wallet->update();
  EXPECT_EQ(prefs().get_int("TotalCoins"), 0) << "G is an ordinary key without --dev-keys";
  prefs().set_int("VR", 1);
  in.scripted().key_up(nw::Key::G);
  in.scripted().key_down(nw::Key::D);
  in.sample(1.0f / 60);
  wallet->update();
  EXPECT_TRUE(prefs().has("VR")) << "D must not wipe a player's progress";

  nwg::Settings::devKeys = true;
  in.scripted().key_up(nw::Key::D);
  in.scripted().key_down(nw::Key::G);
  in.sample(1.0f / 60);
  wallet->update();
  // The earlier G press added nothing, so one press with the setting on takes the balance from 0
  // to 1000.
  EXPECT_EQ(prefs().get_int("TotalCoins"), 1000);
  in.scripted().key_up(nw::Key::G);
  in.scripted().key_down(nw::Key::D);
  in.sample(1.0f / 60);
  wallet->update();
  EXPECT_FALSE(prefs().has("TotalCoins"));
  // Releasing D and sampling once more leaves no scripted key held in the shared input.
  in.scripted().key_up(nw::Key::D);
  in.sample(1.0f / 60);
}

// Floats are stored as short decimal text, 0.3 and not 0.300000012, yet must parse back to exactly
// the same float, since the vectors are compared with ==. Storing an empty array returns false and
// writes nothing, so it cannot be used to clear a key.
TEST(StoredArraysTest, EncodingAndRoundTrip) {
  EXPECT_TRUE(StoredArrays::SetFloatArray("f", {0.3f, 0.4f, 0.5f}));
  EXPECT_EQ(prefs().get_string("f"), "0.3|0.4|0.5");
  EXPECT_EQ(StoredArrays::GetFloatArray("f"), (std::vector<float>{0.3f, 0.4f, 0.5f}));
  EXPECT_TRUE(StoredArrays::SetIntArray("i", {1000, 1000, 1000}));
  EXPECT_EQ(prefs().get_string("i"), "1000|1000|1000");
  EXPECT_EQ(StoredArrays::GetIntArray("i"), (std::vector<int>{1000, 1000, 1000}));
  EXPECT_TRUE(StoredArrays::GetIntArray("never").empty());
  EXPECT_FALSE(StoredArrays::SetIntArray("i", {}));
  EXPECT_EQ(prefs().get_string("i"), "1000|1000|1000") << "an empty array leaves the key as it was";
}

TEST(StoredArraysTest, TamperedTextReadsAsAbsent) {
  // Reading is all or nothing: "1|x|3" gives an empty vector, not {1, 3}. Empty elements, a stray
  // space, a number beyond the float range and nan spoil the array just as letters do.
  for (const char* bad : {"", "1||2", "1|2|", "|1", "1|x|3", "0.5|abc", "1 |2", "1e999|1", "nan|1"}) {
    prefs().set_string("t", bad);
    EXPECT_TRUE(StoredArrays::GetFloatArray("t").empty()) << '"' << bad << '"';
    EXPECT_TRUE(StoredArrays::GetIntArray("t").empty()) << '"' << bad << '"';
  }
  prefs().set_string("t", "1.5|2");
  EXPECT_TRUE(StoredArrays::GetIntArray("t").empty()) << "not integers";
  // This replaces the text under the same key with an integer, which reads as empty and not as a
  // one-element array {5}.
  prefs().set_int("t", 5);
  EXPECT_TRUE(StoredArrays::GetIntArray("t").empty()) << "an integer key is not an array";
}

// Here the wallet gets no label, so balance changes in these tests also run with coinsTxt unset.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& o = world.create("wallet");
    wallet = &o.add<TotalCoins>();
    world.step_frame(1.0 / 60);
  }
  nw::World world;
  TotalCoins* wallet = nullptr;
};

// The first construction stores the default tables and sets "startup"; the second finds them and
// must leave the edited speeds alone. Stat keys count bikes from 1 while getters and the upgrade
// keys count from 0, so GetBikeSpeed(0) reads BikeSpeed1. Indices outside 0 to 4 give three zeros,
// so a caller can still index the triple.
TEST_F(CatalogueTest, FirstRunStoresDefaultsOnce) {
  BikeConfiguration first;
  EXPECT_EQ(prefs().get_int("startup"), 1);
  EXPECT_EQ(prefs().get_string("BikeSpeed1"), "0.3|0.4|0.5");
  EXPECT_EQ(prefs().get_string("BikeHandling5"), "0.7|0.8|0.9");
  EXPECT_EQ(prefs().get_string("bikeupdateprice4"), "1000|1000|1000");
  EXPECT_EQ(first.handling, (std::vector<float>{0.7f, 0.8f, 0.9f})) << "fields end on garage index 4";
  StoredArrays::SetFloatArray("BikeSpeed1", {0.5f, 0.5f, 0.5f});
  BikeConfiguration second;
  EXPECT_EQ(second.GetBikeSpeed(0), (std::vector<float>{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(second.GetBikeHandling(5), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(second.GetBikeBrake(-1), (std::vector<float>{0, 0, 0}));
}

// A stat triple is current, next and maximum. One upgrade moves 0.3|0.4|0.5 to 0.4|0.5|0.5, and
// the next value stops at the maximum. With n upgrades done the next one costs (n + 1) * 1000:
// 1500 - 1000 leaves 500, and after adding 2000 the second costs 2000 and leaves 500 again. A
// refused upgrade changes neither stats nor balance.
TEST_F(CatalogueTest, SpeedUpgradesOfTheFirstBike) {
  BikeConfiguration cfg;
  prefs().set_int("TotalCoins", 1500);
  EXPECT_TRUE(cfg.UpdateBikeSpeed(0));
  EXPECT_EQ(prefs().get_string("BikeSpeed1"), "0.4|0.5|0.5");
  EXPECT_EQ(prefs().get_string("bikeupdate0"), "1|0|0");
  EXPECT_EQ(prefs().get_string("bikeupdateprice0"), "2000|1000|1000");
  EXPECT_EQ(prefs().get_int("TotalCoins"), 500);
  EXPECT_FALSE(cfg.UpdateBikeSpeed(0)) << "500 coins do not pay 2000";
  EXPECT_EQ(prefs().get_string("BikeSpeed1"), "0.4|0.5|0.5");
  EXPECT_EQ(prefs().get_int("TotalCoins"), 500);
  wallet->AddCoins(2000);
  EXPECT_TRUE(cfg.UpdateBikeSpeed(0));
  EXPECT_EQ(prefs().get_string("BikeSpeed1"), "0.5|0.5|0.5");
  EXPECT_EQ(prefs().get_string("bikeupdate0"), "2|0|0");
  EXPECT_EQ(prefs().get_string("bikeupdateprice0"), "3000|1000|1000");
  EXPECT_EQ(prefs().get_int("TotalCoins"), 500);
  EXPECT_TRUE(cfg.UpdateBikeSpeed(0)) << "full: succeeds without charging";
  EXPECT_EQ(prefs().get_int("TotalCoins"), 500);
  EXPECT_EQ(prefs().get_string("bikeupdateprice0"), "3000|1000|1000");
}

TEST_F(CatalogueTest, BrakeOfTheLastBikeAndOutOfRangeIndices) {
  BikeConfiguration cfg;
  prefs().set_int("TotalCoins", 10000);
  auto expect_triple = [&](float c, float n, float m) {
    auto t = cfg.GetBikeBrake(4);
    // The size is asserted first because the lines below index three elements; a failure leaves
    // the lambda, not the whole test.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_FLOAT_EQ(t[0], c);
    EXPECT_NEAR(t[1], n, 1e-6) << "the next value is not rounded";
    EXPECT_FLOAT_EQ(t[2], m);
  };
  EXPECT_TRUE(cfg.UpdateBikeBrake(4));
  expect_triple(0.8f, 0.9f, 0.9f);
  EXPECT_TRUE(cfg.UpdateBikeBrake(4));
  expect_triple(0.9f, 0.9f, 0.9f);
  EXPECT_EQ(prefs().get_int("TotalCoins"), 7000);
  // An index outside the catalogue returns true, like a full stat, and charges nothing. The
  // balance stays at 10000 - 1000 - 2000 = 7000.
  EXPECT_TRUE(cfg.UpdateBikeHandling(5));
  EXPECT_TRUE(cfg.UpdateBikeHandling(-3));
  EXPECT_EQ(prefs().get_int("TotalCoins"), 7000);
}

// Bike index 1 uses BikeSpeed2, bikeupdate1 and bikeupdateprice1, and all three are damaged. Each
// falls back to its own defaults, and the upgrade then writes complete triples back, so the bad
// text is replaced by valid arrays.
TEST_F(CatalogueTest, TamperedCatalogueFallsBackWithoutReadingPastTheEnd) {
  BikeConfiguration cfg;
  prefs().set_int("TotalCoins", 5000);
  prefs().set_string("BikeSpeed2", "0.9");        // too short
  prefs().set_string("bikeupdate1", "7|");        // not numbers
  prefs().set_string("bikeupdateprice1", "1|2");  // too short
  EXPECT_EQ(cfg.GetBikeSpeed(1), (std::vector<float>{0.4f, 0.5f, 0.6f})) << "the default table";
  EXPECT_TRUE(cfg.UpdateBikeSpeed(1));
  EXPECT_EQ(prefs().get_int("TotalCoins"), 4000) << "counter fell back to 0: first upgrade costs 1000";
  EXPECT_EQ(prefs().get_string("bikeupdate1"), "1|0|0");
  EXPECT_EQ(prefs().get_string("bikeupdateprice1"), "2000|1000|1000");
  EXPECT_EQ(prefs().get_string("BikeSpeed2"), "0.5|0.6|0.6");
}

// Working out a price from a counter of 2147483647 would overflow at n + 1. Such a counter counts
// as fully upgraded, so the call succeeds on a zero balance and leaves counter and prices
// untouched.
TEST_F(CatalogueTest, HugeCounterCostsNothingAndDoesNotOverflow) {
  BikeConfiguration cfg;
  prefs().set_string("bikeupdate0", "2147483647|0|0");
  EXPECT_TRUE(cfg.calculateAmountAndDeduct(0, 0));
  EXPECT_EQ(prefs().get_string("bikeupdate0"), "2147483647|0|0");
  EXPECT_EQ(prefs().get_string("bikeupdateprice0"), "1000|1000|1000");
}

TEST_F(CatalogueTest, PanelDrawsTheTripleOfItsTag) {
  auto& panel_obj = world.create("SpeedPanel");
  panel_obj.tag = "SpeedSlider";
  auto& panel = panel_obj.add<BikeSelectionPanel>();
  auto& g = world.create("green", &panel_obj);
  auto& y = world.create("yellow", &panel_obj);
  auto& r = world.create("red", &panel_obj);
  // The bars start at x = 0 with y = 2, so a nonzero x proves that the panel wrote it and an
  // unchanged y that it wrote nothing else.
  for (auto* bar : {&g, &y, &r}) bar->transform().set_local_scale({0, 2, 3});
  panel.green = &g;
  panel.yellow = &y;
  panel.red = &r;
  prefs().set_int("TotalCoins", 1000);
  // UpdateSpeed takes no index; it upgrades the bike selected here, for which the 1000 coins are
  // exactly enough.
  BIKESelection::BIKEIndex = 0;
  EXPECT_TRUE(panel.UpdateSpeed());
  panel.SetBikeSliderConfig(0);
  EXPECT_FLOAT_EQ(g.transform().local_scale().x, 0.4f);
  EXPECT_FLOAT_EQ(y.transform().local_scale().x, 0.5f);
  EXPECT_FLOAT_EQ(r.transform().local_scale().x, 0.5f);
  EXPECT_EQ(g.transform().local_scale().y, 2.0f) << "other scale components are kept";
  // The tag decides which stat is drawn, and index 5 has none. Green stood at 0.4 before, so 0
  // shows that the bars are emptied and not left as they were.
  panel_obj.tag = "BrakeSlider";
  panel.SetBikeSliderConfig(5);
  EXPECT_FLOAT_EQ(g.transform().local_scale().x, 0.0f) << "no stats: empty bars";
}

// The values are read before anything is written, since they are shared by the whole process. A
// set with the wrong type is refused and returns false, and reset_all brings the altered 3.5 back
// to 1. The boolean fpsmode is checked apart from the table, which compares numbers.
TEST(ProcessValuesTest, FreshProcessValuesAndReset) {
  struct Case {
    const char* name;
    double value;
  };
  for (Case c : {Case{"playerBIKEControl.bikeFuel", 100}, Case{"btnRace.bikeSpeedMax", 7},
                 Case{"btnRace.bikeSpeedValue", 1}, Case{"btnRace.bikeBrakeMax", 5}, Case{"BIKECamera.camIndex", 3},
                 Case{"playerBIKEControl.isDoubleSpeed", 1}, Case{"RoadGenerator.roadBlockCount", 1},
                 Case{"SoundController._tempVol", 1}, Case{"GamePlayController.score", 0},
                 Case{"NitrousIndicator.NitrousCount", 0}, Case{"levelSelection.trafficMode", 0}}) {
    auto* e = nw::ProcessValues::find(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_DOUBLE_EQ(e->get().number(), c.value) << c.name;
  }
  auto* fps = nw::ProcessValues::find("CameraModes.fpsmode");
  ASSERT_NE(fps, nullptr);
  EXPECT_TRUE(std::get<bool>(fps->get().v));
  ASSERT_TRUE(nw::ProcessValues::find("btnRace.bikeSpeedValue")->set(nw::Value(3.5)));
  EXPECT_FALSE(nw::ProcessValues::find("btnRace.bikeSpeedValue")->set(nw::Value("fast")));
  EXPECT_FALSE(nw::ProcessValues::find("playerBIKEControl.gameEnded")->set(nw::Value(1)));
  nw::ProcessValues::reset_all();
  EXPECT_DOUBLE_EQ(nw::ProcessValues::find("btnRace.bikeSpeedValue")->get().number(), 1.0);
}

}  // namespace
