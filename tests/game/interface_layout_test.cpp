// Phones come in every shape: the ride HUD and every panel of the game lay
// out without two controls or labels overlapping at 4:3, 16:9, 19.5:9 and
// 21:9 and upright, with the HUD's figures at their widest.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/scenes/ride_scene.h"
#include "engine/core/class_info.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "layout_check.h"
#include "tests/app/booted_game.h"

namespace {

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {
    {"4:3 at 800x600", 800, 600},     {"4:3 tablet", 2048, 1536},     {"16:9", 1280, 720},
    {"16:9 phone", 1920, 1080},       {"19.5:9", 2340, 1080},         {"21:9", 2520, 1080},
    {"upright at 480x700", 480, 700}, {"upright 9:19.5", 1080, 2340},
};

// By name anywhere below `root`, hidden objects included.
nw::SceneObject* find_below(nw::SceneObject& root, const std::string& name) {
  if (root.name == name) return &root;
  for (nw::Transform* c : root.transform().children())
    if (nw::SceneObject* o = find_below(c->object(), name)) return o;
  return nullptr;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

class InterfaceLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    nwa::Options o;
    o.fresh = true;
    game_.launch(o);
  }
  void TearDown() override {
    game_.shut_down();
    nw::Screen::reset();
  }
  nw::World& world() { return game_.world(); }
  void load(const char* scene) {
    world().load_scene_now(world().scene_index(scene));
    world().step_frame(1.0 / 60);
  }
  // An object of the scene's interface (below its canvas "HUD" root), shown or hidden.
  nw::SceneObject& object(const char* name) {
    nw::SceneObject* hud = world().find_by_name("HUD");
    nw::SceneObject* o = hud ? find_below(*hud, name) : nullptr;
    if (!o) throw std::runtime_error(std::string("no ") + name + " in the HUD");
    return *o;
  }
  // Lays `panel` out at every shape; one failure per shape, listing its overlaps.
  void expect_clean_at_every_shape(const nw::SceneObject& panel, const std::string& what,
                                   std::vector<const nw::SceneObject*>* modal = nullptr) {
    for (const Shape& s : kShapes) {
      nw::Screen::set(s.width, s.height, 160);
      world().step_frame(1.0 / 60);  // what follows the screen (3D buttons, tweens) settles
      std::vector<const nw::SceneObject*> found;
      const auto problems = nwt::layout_problems(nwt::layout_elements(panel, &found));
      EXPECT_TRUE(problems.empty()) << what << " at " << s.name << " (" << s.width << "x" << s.height
                                    << "):" << joined(problems);
      if (modal && modal->empty()) *modal = found;
    }
  }

  nwatest::BootedGame game_{"nw_layout"};
};

TEST_F(InterfaceLayout, RideHudWithItsWidestFiguresAndInRideMessages) {
  load(nwc::kRideSceneName);
  // The figures at their widest, and the messages that show over the ride.
  const std::pair<const char*, const char*> figures[] = {
      {"txtDistance", "9999.99"}, {"txtScore", "9999999"}, {"coinCount", "99999"},   {"txtFuel", "100"},
      {"txtNitro", "100"},        {"txtSpeed", "388"},     {"bikeSpeedText", "388"}, {"coinMessageText", "999"},
  };
  object("imglowFuel").set_active(true);
  object("messageParent").set_active(true);  // slides in for a second, then rests
  for (int i = 0; i < 66; ++i) world().step_frame(1.0 / 60);
  for (const auto& [name, text] : figures) object(name).get<nw::Text>()->set_text(text);
  expect_clean_at_every_shape(object("HUD"), "the ride HUD");
}

TEST_F(InterfaceLayout, RidePanelsPauseResultAndLoading) {
  load(nwc::kRideSceneName);
  for (const char* name : {"pauseMenu", "pauseMenuVR", "gameEndMenu", "Loading"}) {
    nw::SceneObject& panel = object(name);
    panel.set_active(true);
    for (int i = 0; i < 240; ++i) world().step_frame(1.0 / 60);  // entrances and count-ups end
    expect_clean_at_every_shape(panel, name);
    panel.set_active(false);
  }
}

// Every screen of the menu scene: each panel under a canvas shown alone as
// the game first shows it, then each of its hidden parts (dialogs, overlays,
// the next step of a choice) shown in turn.
TEST_F(InterfaceLayout, EveryMenuPanelDialogAndOverlay) {
  load("MainMenu");
  std::vector<nw::SceneObject*> canvases;
  for (nw::Component* c : nw::Canvas::static_class().instances()) {
    auto* cv = static_cast<nw::Canvas*>(c);
    if (cv->is_active_and_enabled() && cv->screen_overlay() && nw::Canvas::root_of(cv->object()) == cv)
      canvases.push_back(&cv->object());
  }
  ASSERT_FALSE(canvases.empty()) << "the menu scene has no interface";
  // The ride's loading panels would leave the scene for the ride.
  if (const nw::ClassInfo* loader = nw::ClassRegistry::find("LoadingSpin"))
    for (nw::Component* c : loader->instances()) c->set_enabled(false);
  auto settle = [&] {
    for (int i = 0; i < 240; ++i) world().step_frame(1.0 / 60);  // entrances and tweens end
  };
  int panels = 0;
  for (nw::SceneObject* canvas : canvases) {
    std::vector<nw::SceneObject*> siblings;
    for (nw::Transform* t : canvas->transform().children()) siblings.push_back(&t->object());
    for (nw::SceneObject* panel : siblings) {
      for (nw::SceneObject* other : siblings) other->set_active(other == panel);
      settle();
      if (!panel->active_in_hierarchy()) continue;  // it hid itself: not a screen of its own
      ++panels;
      expect_clean_at_every_shape(*panel, panel->name);
      std::vector<nw::SceneObject*> parts;
      for (nw::Transform* t : panel->transform().children())
        if (!t->object().active_self()) parts.push_back(&t->object());
      for (nw::SceneObject* part : parts) {
        part->set_active(true);
        settle();
        // A hidden part shows in the panel's place (a dialog, the next step
        // of a choice) or beside it (a button that stands in for another):
        // either way it must be clean in itself.
        if (part->active_in_hierarchy()) expect_clean_at_every_shape(*part, panel->name + " showing " + part->name);
        part->set_active(false);
      }
    }
  }
  EXPECT_GE(panels, 1);
  EXPECT_EQ(world().current_scene_name(), "MainMenu");
}

}  // namespace
