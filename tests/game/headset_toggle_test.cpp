// The flat / headset toggle pair: what it shows for the stored "VR", what a
// player's choice writes, and that the chosen option cannot be pressed again.
#include "game/vr/headset_toggle.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "engine/ui/toggle.h"

namespace {

class HeadsetToggleTest : public ::testing::Test {
 protected:
  // The pair under a panel, wired while the panel is hidden (as a scene
  // build does before anything wakes), then shown or left hidden.
  void build(bool panel_shown = true) {
    panel = &world.create("Panel");
    panel->set_active(false);
    headset = &world.create("vrToggle", panel).add<nw::Toggle>();
    flat = &world.create("simpleToggle", panel).add<nw::Toggle>();
    // Scene defaults that the pair must override either way.
    headset->set_is_on_silently(true);
    flat->set_is_on_silently(true);
    pair = &world.create("Pair", panel).add<vrToggle>();
    pair->vrTogglebtn = headset;
    pair->simpleToggleButton = flat;
    panel->set_active(panel_shown);
  }
  void shows(bool headset_mode) {
    EXPECT_EQ(headset->is_on(), headset_mode);
    EXPECT_EQ(flat->is_on(), !headset_mode);
    EXPECT_EQ(headset->interactable(), !headset_mode) << "the chosen option cannot be pressed again";
    EXPECT_EQ(flat->interactable(), headset_mode);
  }
  std::optional<int> stored() {
    nw::PrefStore& p = nw::PrefStore::current();
    if (!p.has("VR")) return std::nullopt;
    return p.get_int("VR", -1);
  }

  nw::World world;
  nw::SceneObject* panel = nullptr;
  nw::Toggle* headset = nullptr;
  nw::Toggle* flat = nullptr;
  vrToggle* pair = nullptr;
};

TEST_F(HeadsetToggleTest, WakesShowingTheStoredChoiceWithoutWritingIt) {
  struct Case {
    std::optional<int> vr;
    bool headset_mode;
  };
  for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.vr ? *c.vr : 99);
    nw::PrefStore::current().erase_all();
    if (c.vr) nw::PrefStore::current().set_int("VR", *c.vr);
    build();
    world.step_frame(0.02);  // start step: the handlers are attached now
    shows(c.headset_mode);
    EXPECT_EQ(stored(), c.vr) << "showing the choice writes nothing";
    world.destroy(*panel);
    world.step_frame(0.02);
  }
}

TEST_F(HeadsetToggleTest, ChoosingAnOptionStoresItAtOnce) {
  build();
  world.step_frame(0.02);
  shows(false);
  EXPECT_FALSE(flat->activate()) << "the flat option is chosen already";

  ASSERT_TRUE(headset->activate());  // the player's tap
  EXPECT_EQ(stored(), 1);
  shows(true);
  EXPECT_FALSE(headset->activate());

  ASSERT_TRUE(flat->activate());
  EXPECT_EQ(stored(), 0);
  shows(false);

  // Back and forth, as a player tries it.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(headset->activate());
    ASSERT_TRUE(flat->activate());
  }
  EXPECT_EQ(stored(), 0);
  shows(false);
}

TEST_F(HeadsetToggleTest, AnOptionSwitchedOffChangesNothing) {
  nw::PrefStore::current().set_int("VR", 1);
  build();
  world.step_frame(0.02);
  pair->toggleValueChanged(false);
  pair->simpleValueChanged(false);
  EXPECT_EQ(stored(), 1);
  shows(true);
}

TEST_F(HeadsetToggleTest, AHiddenPanelReadsTheKeyWhenFirstShown) {
  build(/*panel_shown=*/false);
  world.step_frame(0.02);
  nw::PrefStore::current().set_int("VR", 1);  // chosen elsewhere before the panel opens
  panel->set_active(true);
  world.step_frame(0.02);
  shows(true);
  ASSERT_TRUE(flat->activate());
  EXPECT_EQ(stored(), 0);
}

}  // namespace
