// The headset presentation in the look of the flat HUD (dark translucent
// panels, the orange accent, white labels), laid out on a world-space panel
// of 800 x 450 units that hangs 2.5 units in front of the eyes and spans
// about 48 degrees across, so each eye sees all of it.
#include "content/scenes/headset_interface.h"

#include <cmath>
#include <string>

#include "content/ride_tuning.h"
#include "content/scenes/interface_kit.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/number_text.h"
#include "engine/render/camera.h"
#include "engine/render/stereo_rig.h"
#include "engine/ui/ui.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/vr/headset_scene_setup.h"

namespace nwc {
namespace {

// The flat interface's look.
using ui::kAccent;
using ui::kDim;
using ui::kNitro;
using ui::kPanel;
using ui::kWhite;
constexpr int kHudLayer = 5;  // the flat HUD's 3D buttons, which only its interface camera draws

// The rig. A lane is 9 units, about 3.5 m: the eyes stand 6.4 cm apart at
// the road's own scale. Each eye is a half screen, so a little more than the
// flat view's 60 degrees keeps the road as wide in sight.
constexpr float kEyeSeparation = 0.165f;
constexpr float kEyeFieldOfView = 70;

// The interface panel.
constexpr glm::vec2 kPanelSize{800, 450};  // units
constexpr float kPanelDistance = 2.5f;     // in front of the eyes, beyond their near clip
constexpr float kPanelScale = 0.0026f;     // world units per panel unit: 800 units are 2.1 wide
constexpr float kPanelDrop = 0.3f;         // below eye level: the readouts sit under the road ahead

// ------------------------------------------------------------------ behaviours

// The headset's readouts: the fuel bar and the ride's distance and speed.
// The flat HUD writes its own; the nitrous bar is the gauge's.
class HeadsetReadout : public nw::Behaviour {
  NW_COMPONENT(HeadsetReadout, nw::Behaviour)
 public:
  nw::Ref<nw::Slider> fuel;
  nw::Ref<nw::TextBase> distance;  // kilometres
  nw::Ref<nw::TextBase> speed;
  static void reflect(nw::ClassBuilder<HeadsetReadout>& b) {
    b.field("fuel", &HeadsetReadout::fuel)
        .field("distance", &HeadsetReadout::distance)
        .field("speed", &HeadsetReadout::speed);
  }
  void update() override {
    if (auto* s = fuel.get()) s->set_value(playerBIKEControl::bikeFuel);
    if (GamePlayController::isGameEnded) return;  // the last figures stay
    if (auto* t = distance.get()) t->set_text(nwg::kilometre_text(GamePlayController::distanceTravelled) + " KM");
    if (auto* t = speed.get()) t->set_text(nw::int_text(GamePlayController::speed));
  }
};

// The headset's trigger: a tap on the screen clicks the pause button. A
// press already down when the interface comes back (the tap on the pause
// menu's Resume) does not count: the trigger arms once the screen is free.
class HeadsetTrigger : public nw::Behaviour {
  NW_COMPONENT(HeadsetTrigger, nw::Behaviour)
 public:
  nw::Ref<nw::Button> target;
  static void reflect(nw::ClassBuilder<HeadsetTrigger>& b) { b.field("target", &HeadsetTrigger::target); }
  void on_enable() override { armed_ = false; }
  void update() override {
    const nw::Input& in = nw::Input::current();
    if (!armed_) {
      armed_ = !in.pointer_held() && !in.pointer_released();
      return;
    }
    if (in.pointer_pressed())
      if (auto* b = target.get()) b->click();
  }

 private:
  bool armed_ = false;
};

// The end of a headset ride: the ride's figures, and the seconds until the
// next ride counted down in game time (the reload waits as long).
class NextRideCountdown : public nw::Behaviour {
  NW_COMPONENT(NextRideCountdown, nw::Behaviour)
 public:
  nw::Ref<nw::TextBase> countdown;
  nw::Ref<nw::TextBase> summary;  // optional
  static void reflect(nw::ClassBuilder<NextRideCountdown>& b) {
    b.field("countdown", &NextRideCountdown::countdown).field("summary", &NextRideCountdown::summary);
  }
  void on_enable() override {
    shown_at_ = nw::game_time();
    if (auto* t = summary.get())
      t->set_text(nwg::kilometre_text(GamePlayController::distanceTravelled) + " KM   " +
                  nw::int_text(GamePlayController::collectedCoinsCounts) + " COINS   SCORE " +
                  nw::int_text(GamePlayController::score));
    update();
  }
  void update() override {
    const double left = double(vrConfig::kReloadDelay) - (nw::game_time() - shown_at_);
    const int whole = std::max(1, int(std::ceil(left - 1e-9)));
    if (auto* t = countdown.get()) t->set_text("NEXT RIDE IN " + nw::int_text(whole));
  }

 private:
  double shown_at_ = 0;
};

// ------------------------------------------------------------------ widgets

// The eye cameras draw this interface by layer: its widgets take their parent's.
ui::Kit kit(nw::World& w) { return ui::Kit{.w = w, .parent_layer = true}; }

nw::SceneObject& rect(nw::World& w, nw::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                      glm::vec2 pos, glm::vec2 size) {
  return kit(w).rect(parent, name, anchor, pivot, pos, size);
}

nw::Text& label(nw::World& w, nw::SceneObject& parent, const std::string& name, const std::string& text,
                glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, int font, const glm::vec4& color = kWhite,
                nw::TextAlign align = nw::TextAlign::MiddleCenter) {
  return kit(w).label(parent, name, text, anchor, anchor, pos, size, font, align, color);
}

// A captioned bar in a panel: the caption above, the bar below.
nw::ProgressBar& gauge(nw::World& w, nw::SceneObject& parent, const std::string& name, const char* caption,
                       const glm::vec4& color, glm::vec2 anchor, glm::vec2 pos) {
  nw::SceneObject& box = rect(w, parent, name + "Group", anchor, anchor, pos, {240, 78});
  box.add<nw::Image>().set_color(kPanel);
  label(w, box, name + "Caption", caption, {0, 1}, {14, -8}, {150, 30}, 24, color, nw::TextAlign::MiddleLeft);
  auto& bar = rect(w, box, name, {0, 0}, {0, 0}, {14, 14}, {212, 20}).add<nw::ProgressBar>();
  bar.set_range(0, 100);
  return bar;
}

// A centred panel shown at the end of a ride; inactive until then.
nw::SceneObject& end_panel(nw::World& w, nw::SceneObject& parent, const std::string& name, const std::string& title,
                           bool with_summary) {
  // As wide as the gauge row under it: a long ride's summary keeps to one line.
  nw::SceneObject& panel = rect(w, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {760, 220});
  panel.add<nw::Image>().set_color(kPanel);
  label(w, panel, name + "Title", title, {0.5f, 1}, {0, -20}, {720, 70}, 56, kAccent);
  auto& count = panel.add<NextRideCountdown>();
  if (with_summary) count.summary = &label(w, panel, name + "Summary", "", {0.5f, 0.5f}, {0, -8}, {720, 40}, 26);
  count.countdown = &label(w, panel, name + "Countdown", "", {0.5f, 0}, {0, 22}, {720, 40}, 26, kDim);
  panel.set_active(false);
  return panel;
}

nw::SceneObject& build_rig(nw::World& w, nw::SceneObject& main_camera) {
  nw::SceneObject& o = w.create("vrCamera", &main_camera);
  o.set_active(false);
  nw::StereoRig& rig = nw::StereoRig::make(w, o);
  rig.eye_separation = kEyeSeparation;
  rig.field_of_view = kEyeFieldOfView;
  rig.near_clip = tuning::kNearClipMain;
  rig.far_clip = tuning::kFarClip;
  const nw::Camera* flat = main_camera.get<nw::Camera>();
  for (nw::Camera* eye : {rig.left_eye.get(), rig.right_eye.get()}) {
    eye->culling_mask = ~(1u << kHudLayer);
    if (flat) {
      eye->clear_mode = flat->clear_mode;
      eye->clear_color = flat->clear_color;
      eye->depth = flat->depth;
    }
  }
  return o;
}

nw::SceneObject& build_panel(nw::World& w, nw::StereoRig& rig, HeadsetInterfaceRefs& refs) {
  using nw::TextAlign;
  nw::SceneObject& ui = w.create("vrUI", &rig.head->object());
  ui.set_active(false);
  ui.transform().set_local_position({0, -kPanelDrop, kPanelDistance});
  ui.transform().set_local_scale(glm::vec3(kPanelScale));
  ui.add<nw::Canvas>().mode = nw::CanvasMode::WorldSpace;
  ui.add<nw::RectTransform>().set_size_delta(kPanelSize);

  auto& readout = ui.add<HeadsetReadout>();
  // One row low in the view: fuel, the ride, nitrous; the pause hint under it.
  readout.fuel = &gauge(w, ui, "vrFuelBar", "FUEL", kDim, {0, 0}, {10, 52});
  nw::ProgressBar& nitro = gauge(w, ui, "VRNitroBar", "NITRO", kNitro, {1, 0}, {-10, 52});
  if (NitrousIndicator* g = refs.nitrous) g->VRNitroSlider = &nitro;

  nw::SceneObject& ride = rect(w, ui, "vrRideGroup", {0.5f, 0}, {0.5f, 0}, {0, 52}, {280, 78});
  ride.add<nw::Image>().set_color(kPanel);
  readout.distance = &label(w, ride, "vrDistance", "0 KM", {0.5f, 1}, {0, -6}, {260, 40}, 34);
  readout.speed = &label(w, ride, "vrSpeed", "0", {0.5f, 0}, {-56, 6}, {120, 30}, 26, kAccent, TextAlign::MiddleRight);
  label(w, ride, "vrSpeedUnit", "KM/H", {0.5f, 0}, {56, 6}, {100, 30}, 20, kDim, TextAlign::MiddleLeft);

  // The pause control: the trigger clicks it; its caption says how.
  nw::SceneObject& pause = rect(w, ui, "vrPauseButton", {0.5f, 0}, {0.5f, 0}, {0, 8}, {200, 36});
  pause.add<nw::Image>().set_color(kPanel);
  auto& button = pause.add<nw::Button>();
  if (UIControl* hud = refs.hud) button.on_click().add(*hud, "PauseGame");
  label(w, pause, "vrPauseHint", "TAP TO PAUSE", {0.5f, 0.5f}, {0, 0}, {200, 36}, 20, kDim);
  ui.add<HeadsetTrigger>().target = &button;

  refs.fail = &end_panel(w, ui, "vrLevelFail", "RIDE OVER", true);
  refs.success = &end_panel(w, ui, "vrLevelUp", "WELL RIDDEN!", false);
  return ui;
}

}  // namespace

void build_headset_interface(nw::World& w, HeadsetInterfaceRefs& refs) {
  if (!refs.main_camera) {
    nw::log_line("headset interface: no chase camera to ride on");
    return;
  }
  nw::SceneObject& rig = build_rig(w, *refs.main_camera);
  refs.rig = &rig;
  refs.stereo = rig.get<nw::StereoRig>();
  refs.interface = &build_panel(w, *refs.stereo, refs);

  auto& config = w.create("vrConfig").add<vrConfig>();
  config.vrUI = refs.interface;
  config.normalUI = refs.normal_ui;
  config.normalControls = refs.normal_controls;
  config.vrCamera = &rig;
  config.normalCamera = refs.main_camera;
  config.vrLevelUpobj = refs.success;
  config.vrLevelFailobj = refs.fail;
  config.normalFrontTexture = refs.normal_front_texture;
  refs.config = &config;
}

}  // namespace nwc
