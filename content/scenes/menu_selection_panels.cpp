// The control and traffic selection and the ride loading panels
// (content/scenes/menu_panels.h).
#include <string>

#include "content/scenes/interface_kit.h"
#include "content/scenes/menu_panels.h"
#include "content/scenes/menu_wiring.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/ui.h"
#include "game/frontend/menu_navigation.h"
#include "game/frontend/mode_selection.h"
#include "game/frontend/ride_loading.h"

namespace nwc {
namespace {

using namespace ui;
using nw::TextAlign;

// A big choice: a caption and a line saying what it means.
nw::SceneObject& choice(Kit& k, nw::SceneObject& parent, const std::string& name, const std::string& caption,
                        const std::string& note, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos) {
  // Built by hand instead of with the kit's button, because it carries two lines of text.
  nw::SceneObject& b = k.rect(parent, name, anchor, pivot, pos, {360, 180});
  auto& button = b.add<nw::Button>();
  // A kit without a handler gives a button that does nothing yet; the tilt and touch choices use
  // this and get their own listeners later.
  if (k.handler) button.on_click().add(*k.handler, k.op);
  k.label(b, name + " Label", caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 26}, {340, 60}, 40, TextAlign::MiddleCenter);
  k.label(b, name + " Note", note, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -36}, {330, 50}, 17, TextAlign::MiddleCenter);
  return b;
}

// The selection panel slides up into place as it opens.
void add_run_clip(nw::SceneObject& panel) {
  // The clip moves the panel up by 80 units in 0.35 seconds and touches position alone. It runs on
  // unscaled time, so the time scale cannot slow or freeze it.
  auto& anim = panel.add<nw::AnimationPlayer>();
  nw::PoseKey from, to;
  from.position = {0, -80, 0};
  to.time = 0.35f;
  anim.add_clip(nw::AnimationClip::keyframes("Run", {from, to}, nw::kPosePosition, false));
  anim.unscaled_time = true;
}

// Builds the flat and the headset selection from one layout; the headset flag changes the texts
// and adds a hint. The panel comes back through out and its logic as the result. A player first
// picks the control, which reports to SetControlType, and then the traffic, which reports to
// OnClickGG.
levelSelection& selection_panel(Kit& ui, MenuPanels& p, const std::string& name, const std::string& title,
                                const std::string& control_name, bool headset, nw::SceneObject*& out) {
  nw::SceneObject& panel = ui.fill(*p.canvas, name);
  out = &panel;
  ui.picture(panel, glm::vec4(0.02f, 0.02f, 0.04f, 0.3f), true);
  levelSelection& logic = panel.add<levelSelection>();
  add_run_clip(panel);
  Kit k{ui.w, &logic, "OnClickGG"};
  k.label(panel, name + " Title", title, {0.5f, 1}, {0.5f, 1}, {0, -22}, {700, 60}, 44, TextAlign::MiddleCenter);
  nw::SceneObject& back = k.button(panel, "back", "< BACK", {0, 1}, {0, 1}, {24, -24}, {160, 56}, 20);
  back.add<nw::Image>().set_color(glm::vec4(0.25f, 0.29f, 0.36f, 1));
  // The question and both traffic buttons share this parent, so they can be hidden in one go while
  // the title and BACK stay.
  nw::SceneObject& traffic = k.fill(panel, name + " Traffic");
  k.label(traffic, name + " Question", "TRAFFIC", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -78}, {600, 40}, 26,
          TextAlign::MiddleCenter, kDim);
  nw::SceneObject& one =
      choice(k, traffic, "oneway", "ONE WAY", "Every lane rides your way", {0.5f, 0.5f}, {1, 0.5f}, {-20, -200});
  choice(k, traffic, "twoway", "TWO WAY", "Oncoming traffic on the left lanes", {0.5f, 0.5f}, {0, 0.5f}, {20, -200});
  if (headset)
    k.label(panel, name + " Hint", "Put the phone in the headset when the ride loads", {0.5f, 0}, {0.5f, 0}, {0, 40},
            {800, 30}, 18, TextAlign::MiddleCenter, kDim);

  // The control choice, over the traffic choice until it is made; it comes
  // back each time the panel opens.
  nw::SceneObject& control = ui.rect(panel, control_name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -5}, {820, 370});
  ui.picture(control, kPanel, true);
  ui.label(control, control_name + " Question", headset ? "HOW DO YOU RIDE IN THE HEADSET?" : "HOW DO YOU STEER?",
           {0.5f, 1}, {0.5f, 1}, {0, -24}, {780, 40}, 28, TextAlign::MiddleCenter, kDim);
  // Without a handler on this kit, tilt and touch report just their number; with the other kit a
  // press would also reach OnClickGG.
  Kit kc{ui.w};
  nw::SceneObject& tilt =
      choice(kc, control, "tilt", "TILT", headset ? "Lean your head" : "Lean the phone (keys J and L)", {0.5f, 0.5f},
             {1, 0.5f}, {-20, -20});
  nw::SceneObject& touch = choice(kc, control, "touch", "TOUCH",
                                  // The headset shows no on-screen controls: there the keys and the pad steer.
                                  headset ? "Steer with the keys or a pad" : "The on-screen steering control",
                                  {0.5f, 0.5f}, {0, 0.5f}, {20, -20});
  // The number is the control type the logic receives: 1 for tilt, 2 for touch. It is bound to the
  // button, so the two share one operation.
  tilt.get<nw::Button>()->on_click().add(logic, "SetControlType", nw::OpArg::of(1));
  touch.get<nw::Button>()->on_click().add(logic, "SetControlType", nw::OpArg::of(2));
  logic.ControlPanel = &control;
  panel.add<ShowAlongside>().target = &control;
  // The two choices cover the same area. Hiding the traffic while the control choice shows leads
  // the player through them one after the other.
  control.add<HideWhileShown>().targets = {&traffic};
  auto& keys = control.add<MenuPanel>();
  // A layer above the panel's own puts the keys and pad on the control choice while it is open.
  keys.layer = 1;
  keys.defaultFocus = &touch;

  auto& panel_keys = panel.add<MenuPanel>();
  // ONE WAY takes the focus at the panel's level, once the control choice no longer lies over it.
  panel_keys.defaultFocus = &one;
  panel.set_active(false);
  return logic;
}

// Builds a hidden, opaque loading screen with a spinner, a text and a progress bar, once for the
// flat screen or twice side by side for the headset.
nw::SceneObject& loading_panel(Kit& ui, MenuPanels& p, const std::string& name, bool headset) {
  nw::SceneObject& panel = ui.fill(*p.canvas, name);
  ui.picture(panel, glm::vec4(0.02f, 0.02f, 0.04f, 1), true);
  auto& spin = panel.add<LoadingSpin>();
  // One view per eye in the headset, the whole screen otherwise.
  const int views = headset ? 2 : 1;
  for (int v = 0; v < views; ++v) {
    // The centre of each view as a share of the width: on 1280 units the eyes sit at 320 and 960,
    // the flat view at 640.
    const float cx = headset ? (v == 0 ? 0.25f : 0.75f) : 0.5f;
    const std::string tag = headset ? (v == 0 ? " L" : " R") : "";
    nw::SceneObject& ring = ui.rect(panel, name + " Spinner" + tag, {cx, 0.5f}, {0.5f, 0.5f}, {0, 70}, {64, 64});
    ui.picture(ring, kAccent);
    auto& anim = ring.add<nw::AnimationPlayer>();
    std::vector<nw::PoseKey> keys;
    // Five keys, 0.25 seconds apart, turn the ring by -90 degrees each, from 0 to -360 in one
    // second. The quarter steps matter: 0 and -360 are the same pose, so two keys alone would show
    // no turn. The equal ends also let the clip repeat without a jump.
    for (int i = 0; i <= 4; ++i) {
      nw::PoseKey key;
      key.time = 0.25f * float(i);
      key.rotation = nw::euler(0, 0, -90.0f * float(i));
      keys.push_back(key);
    }
    anim.add_clip(nw::AnimationClip::keyframes("Spin", keys, nw::kPoseRotation));
    anim.default_clip = "Spin";
    anim.unscaled_time = true;
    ui.label(panel, name + " Text" + tag, "LOADING THE HIGHWAY", {cx, 0.5f}, {0.5f, 0.5f}, {0, -10},
             {headset ? 600.0f : 800.0f, 50}, headset ? 26 : 34, TextAlign::MiddleCenter);
    nw::ProgressBar& bar =
        ui.bar(panel, name + " Bar" + tag, {cx, 0.5f}, {0.5f, 0.5f}, {0, -70}, {headset ? 440.0f : 560.0f, 18}, 1);
    // LoadingSpin gets one bar, the first view's. The second eye's bar copies it through
    // FollowBar, which works because the first pass has already set loadingSlider.
    if (v == 0) spin.loadingSlider = &bar;
    else bar.object().add<FollowBar>().source = spin.loadingSlider.get();
  }
  // The divider is made 4 wide and 0 high, then its anchors are spread from bottom to top so that
  // it takes the panel's full height.
  if (headset)
    ui.picture(ui.rect(panel, name + " Divider", {0.5f, 0}, {0.5f, 0}, {0, 0}, {4, 0}), kDim)
        .object()
        .get<nw::RectTransform>()
        ->set_anchors({0.5f, 0}, {0.5f, 1});
  panel.set_active(false);
  return panel;
}

}  // namespace

// Must run after the front panels, because p.garage is copied into both selections here. The
// loading panels are made last, so they draw over the selections.
void build_selection_panels(nw::World& w, MenuPanels& p) {
  Kit ui{w};
  p.selection_logic = &selection_panel(ui, p, "SelectionPanel", "READY TO RIDE", "ControlPanel", false, p.selection);
  p.vr_selection_logic =
      &selection_panel(ui, p, "VRSelectionPanel", "HEADSET RIDE", "VRControlPanel", true, p.vr_selection);
  p.loading = &loading_panel(ui, p, "RideLoadingPanel", false);
  p.vr_loading = &loading_panel(ui, p, "vrLoadingPanel", true);
  // Both selections get both loading panels, whichever mode they belong to. This waits until all
  // four panels exist.
  for (levelSelection* s : {p.selection_logic, p.vr_selection_logic}) {
    s->LoadingPanel = p.loading;
    s->vrLoadingPanel = p.vr_loading;
    s->BIKESelection = p.garage;
  }
}

}  // namespace nwc
