// The ride's interface in one flat look: dark translucent panels, the orange
// accent, white labels. Laid out on a 1280x720 reference canvas that always
// fits on the screen (tests/game/interface_layout_test.cpp lays it out at
// every shape of phone), so headless runs hit the same pixels a player would.
//
//   top left      fuel bar and label, low-fuel warning, nitrous gauge
//   top centre    distance (km) and score
//   top right     coins, then the pause / view / menu buttons
//   bottom        steering strip (left), speed and rev dials (centre),
//                 brake, throttle and nitrous pedals (right)
//   right middle  the close-call message, sliding in and out
//   full screen   speed lines, the nitrous wave, pause panels, end menu
//
// The brake and nitrous buttons are 3D meshes with colliders in front of an
// orthographic interface camera far below the road, each kept exactly under
// its on-screen pedal: one touch presses the pedal (btnRace / the nitrous
// gauge) and the HUD's ray finds the button (brake effects, button faces).
#include "content/scenes/ride_interface.h"

#include <cmath>
#include <string>

#include "content/content_cache.h"
#include "content/materials/world_materials.h"
#include "content/ride_tuning.h"
#include "content/scenes/interface_kit.h"
#include "content/scenes/pin_to_rect.h"
#include "content/textures/canvas.h"
#include "content/textures/hud_textures.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/math/number_text.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/ui/long_press.h"
#include "engine/ui/steering_control.h"
#include "engine/ui/ui.h"
#include "game/presentation/camera/person_view_switch.h"
#include "game/presentation/camera/ride_camera.h"
#include "game/presentation/camera/selected_bike_view.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/hud/panel_slide.h"
#include "game/presentation/hud/result_screen.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/hud/touch_pedals.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"

namespace nwc {
namespace {

// ------------------------------------------------------------------ look

using namespace ui;  // the look: kPanel, kAccent and the rest

constexpr int kHudLayer = 5;                     // only the interface camera draws it
constexpr glm::vec3 kInterfaceRig{0, -5000, 0};  // far below the road: its rays meet nothing else
constexpr float kPlateGrow = 1.12f;              // the plates show as a rim around their buttons

// ------------------------------------------------------------------ scene helpers

// The throttle pedal's face: pushed in while the throttle is applied, by
// the pedal itself or by the keys and pad, as the brake and nitrous buttons
// show theirs.
class ThrottleFace : public nw::Behaviour {
  NW_COMPONENT(ThrottleFace, nw::Behaviour)
 public:
  nw::Ref<btnRace> pedals;
  nw::TextureRef released, pressed;
  static void reflect(nw::ClassBuilder<ThrottleFace>& b) { b.field("pedals", &ThrottleFace::pedals); }
  void late_update() override {
    const btnRace* p = pedals.get();
    nw::Image* img = object().get<nw::Image>();
    if (!p || !img) return;
    const nw::TextureRef& want = p->throttle_held() ? pressed : released;
    if (img->texture() != want) img->set_texture(want);
  }
};

// Hides its object at the start step: the speed lines must be active while
// the HUD wakes (it finds them by tag), then wait for the first nitrous.
class HideOnStart : public nw::Behaviour {
  NW_COMPONENT(HideOnStart, nw::Behaviour)
 public:
  void start() override { object().set_active(false); }
};

// Points the ride cameras at the bike the gameplay controller cloned at its
// start step (the templates are all the scene has before that).
class RideCameraBinder : public nw::Behaviour {
  NW_COMPONENT(RideCameraBinder, nw::Behaviour)
 public:
  nw::Ref<GamePlayController> gameplay;
  nw::Ref<BIKECamera> rideCamera;
  nw::Ref<BikeCamera> bikeCamera;
  static void reflect(nw::ClassBuilder<RideCameraBinder>& b) {
    b.field("gameplay", &RideCameraBinder::gameplay)
        .field("rideCamera", &RideCameraBinder::rideCamera)
        .field("bikeCamera", &RideCameraBinder::bikeCamera);
  }
  void start() override { bind(); }
  void update() override {
    if (!bound_) bind();
  }
  void bind() {
    const GamePlayController* g = gameplay.get();
    nw::SceneObject* bike = g ? g->playerObj.get() : nullptr;
    if (!bike) return;
    if (auto* cam = rideCamera.get()) cam->targetTrans = &bike->transform();
    if (auto* bc = bikeCamera.get()) {
      bc->target = &bike->transform();
      bc->bikeScript = bike->get<playerBIKEControl>();
      bc->myRigidbody = bike->get<nw::Rigidbody>();
    }
    bound_ = true;
  }

 private:
  bool bound_ = false;
};

// The end menu's entrance: the count-up chain and the buttons' slide-in
// start as soon as the menu is shown (the result screen has filled itself
// in just before, on the same object).
class EndMenuIntro : public nw::Behaviour {
  NW_COMPONENT(EndMenuIntro, nw::Behaviour)
 public:
  void on_enable() override {
    if (auto* r = object().get<EndScoreDisplayer>()) {
      r->startDistanceCount();
      r->showButtons();
    }
  }
};

// The in-ride coin count.
class CoinCounter : public nw::Behaviour {
  NW_COMPONENT(CoinCounter, nw::Behaviour)
 public:
  void update() override {
    if (GamePlayController::collectedCoinsCounts == shown_ && started_) return;
    shown_ = GamePlayController::collectedCoinsCounts;
    started_ = true;
    if (auto* t = object().get<nw::TextBase>()) t->set_text(nw::int_text(shown_));
  }

 private:
  int32_t shown_ = 0;
  bool started_ = false;
};

// ------------------------------------------------------------------ widget makers

// Buttons call the HUD's OnClickGG with their own object.
using Ui = ui::Kit;

// A white disc with a darker rim, tinted by the picture's colour (knobs, the coin).
nw::TextureRef disc_texture(nw::World& w) {
  return cache(w).texture("hud.disc", [] {
    tex::Canvas c(64, 64);
    c.fill_circle({32, 32}, 30, glm::vec4(0.55f, 0.55f, 0.58f, 1));
    c.fill_circle({32, 33}, 25, glm::vec4(1));
    return c.to_texture("hud disc", nw::TextureWrap::Clamp, tex::kHudMipmaps);
  });
}

nw::TextureRef hud_texture(nw::World& w, const std::string& key, nw::TextureRef (*make)(bool), bool pressed) {
  return cache(w).texture(key + (pressed ? ".pressed" : ".released"), [make, pressed] { return make(pressed); });
}

// A 3D button face kept over an on-screen rectangle; with a collider when
// the HUD's ray must find it.
nw::Renderer& make_3d_button(nw::World& w, nw::SceneObject& rig, nw::Camera& cam, const std::string& name,
                             nw::RectTransform& over, const nw::TextureRef& face, bool ray_target, float grow) {
  nw::SceneObject& o = w.create(name, &rig);
  o.layer = kHudLayer;
  auto& r = o.add<nw::Renderer>();
  r.set_mesh(cache(w).mesh("hud.quad", [] { return nw::Mesh::quad({1, 1}); }));
  auto m = nw::Material::create(name + " Face", nw::ShaderKind::UnlitTransparent);
  m->set_main_texture(face);
  r.set_shared_material(m);
  if (ray_target) o.add<nw::BoxCollider>().set_size({1, 1, 0.2f});
  auto& pin = o.add<PinToRect>();
  pin.rect = &over;
  pin.camera = &cam;
  pin.grow = grow;
  return r;
}

void report(const std::vector<std::string>& problems) {
  for (const auto& p : problems) nw::log_line("ride interface: " + p);
}

// ------------------------------------------------------------------ parts

void build_top_left(Ui& ui, nw::SceneObject& root, UIControl& hud, NitrousIndicator& gauge, RideInterfaceRefs& refs) {
  using nw::TextAlign;
  nw::SceneObject& fuel = ui.rect(root, "fuelGroup", {0, 1}, {0, 1}, {20, -20}, {330, 64});
  ui.picture(fuel, kPanel);
  ui.label(fuel, "fuelCaption", "FUEL", {0, 1}, {0, 1}, {14, -8}, {80, 22}, 16, TextAlign::MiddleLeft, kDim);
  hud.fuelSlider = &ui.bar(fuel, "fuelSlider", {0, 0}, {0, 0}, {14, 12}, {230, 18}, 100);
  hud.txtFuel = &ui.label(fuel, "txtFuel", "100", {1, 0}, {1, 0}, {-12, 6}, {70, 30}, 24, TextAlign::MiddleRight);

  nw::SceneObject& low = ui.rect(root, "imglowFuel", {0, 1}, {0, 1}, {20, -92}, {160, 34});
  ui.picture(low, kWarn);
  ui.label(low, "lowFuelText", "LOW FUEL", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 34}, 18, TextAlign::MiddleCenter);
  low.set_active(false);
  refs.low_fuel_image = &low;

  nw::SceneObject& nitro = ui.fill(root, "NitrousUiParent");
  hud.NitrousUiParent = &nitro;
  nw::SceneObject& box = ui.rect(nitro, "nitroGroup", {0, 1}, {0, 1}, {20, -134}, {330, 52});
  ui.picture(box, kPanel);
  ui.label(box, "nitroCaption", "NITRO", {0, 0.5f}, {0, 0.5f}, {14, 0}, {80, 22}, 16, TextAlign::MiddleLeft, kNitro);
  gauge.nitroSlider = &ui.bar(box, "nitroSlider", {0, 0.5f}, {0, 0.5f}, {90, 0}, {160, 16}, 100);
  gauge.txtNitro =
      &ui.label(box, "txtNitro", "0", {1, 0.5f}, {1, 0.5f}, {-12, 0}, {60, 30}, 22, TextAlign::MiddleRight);
  // The headset's bar is part of the headset interface (headset_interface.h).
}

void build_top_centre(Ui& ui, nw::SceneObject& root, UIControl& hud) {
  using nw::TextAlign;
  nw::SceneObject& dist = ui.fill(root, "distanceInGameContainer");
  hud.distanceInGameContainer = &dist;
  nw::SceneObject& box = ui.rect(dist, "distanceBox", {0.5f, 1}, {0.5f, 1}, {0, -20}, {260, 92});
  ui.picture(box, kPanel);
  hud.txtDistance =
      &ui.label(box, "txtDistance", "0", {0.5f, 1}, {0.5f, 1}, {-22, -6}, {170, 48}, 40, TextAlign::MiddleRight);
  ui.label(box, "distanceUnit", "KM", {0.5f, 1}, {0, 1}, {70, -14}, {60, 36}, 20, TextAlign::MiddleLeft, kAccent);
  ui.label(box, "scoreCaption", "SCORE", {0, 0}, {0, 0}, {16, 8}, {100, 26}, 16, TextAlign::MiddleLeft, kDim);
  hud.txtScore = &ui.label(box, "txtScore", "0", {1, 0}, {1, 0}, {-16, 8}, {130, 26}, 20, TextAlign::MiddleRight);
}

// Returns the pause, view and menu buttons.
std::vector<nw::SceneObject*> build_top_right(Ui& ui, nw::SceneObject& root, nw::SceneObject& buttons, UIControl& hud) {
  using nw::TextAlign;
  nw::SceneObject& coins = ui.fill(root, "coinIngameCointainer");
  hud.coinIngameCointainer = &coins;
  nw::SceneObject& box = ui.rect(coins, "coinBox", {1, 1}, {1, 1}, {-160, -20}, {170, 56});
  ui.picture(box, kPanel);
  ui.picture(ui.rect(box, "coinIcon", {0, 0.5f}, {0, 0.5f}, {14, 0}, {30, 30}), kCoin).set_texture(disc_texture(ui.w));
  ui.label(box, "coinCount", "0", {1, 0.5f}, {1, 0.5f}, {-14, 0}, {110, 40}, 26, TextAlign::MiddleRight)
      .object()
      .add<CoinCounter>();

  return {&ui.button(buttons, "btnPause", "PAUSE", {1, 1}, {1, 1}, {-20, -20}, {120, 56}),
          &ui.button(buttons, "btnChangeCamera", "VIEW", {1, 1}, {1, 1}, {-20, -88}, {120, 56}),
          &ui.button(buttons, "btnCamera", "MENU", {1, 1}, {1, 1}, {-20, -156}, {120, 56})};
}

void build_dials(Ui& ui, nw::SceneObject& root, UIControl& hud, BikeCamera::BikeUIClass& readout) {
  using nw::TextAlign;
  nw::World& w = ui.w;
  nw::SceneObject& speed = ui.rect(root, "speedDial", {0.5f, 0}, {0.5f, 0}, {-70, 14}, {180, 180});
  ui.picture(speed, kWhite).set_texture(cache(w).texture("hud.dial.speed", [] { return tex::dial_face(false); }));
  nw::SceneObject& needle = ui.rect(speed, "speedoMeterNeedle", {0.5f, 0.5f}, {0.5f, 0.06f}, {0, 0}, {6, 74});
  ui.picture(needle, kAccent);
  hud.speedoMeterNeedle = &needle.transform();
  hud.needleRotations = {20, 80, -80};  // cruising, braking, nitrous (degrees about the face)
  hud.txtSpeed =
      &ui.label(speed, "txtSpeed", "0", {0.5f, 0}, {0.5f, 0}, {0, 28}, {120, 34}, 28, TextAlign::MiddleCenter);

  nw::SceneObject& revs = ui.rect(root, "revDial", {0.5f, 0}, {0.5f, 0}, {95, 14}, {130, 130});
  ui.picture(revs, kWhite).set_texture(cache(w).texture("hud.dial.revs", [] { return tex::dial_face(true); }));
  nw::SceneObject& tacho = ui.rect(revs, "tachometerNeedle", {0.5f, 0.5f}, {0.5f, 0.06f}, {0, 0}, {5, 52});
  ui.picture(tacho, kWarn);
  readout.tachometerNeedleUI = &tacho.transform();
  readout.GearTextui =
      &ui.label(revs, "gearText", "N", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -14}, {60, 36}, 30, TextAlign::MiddleCenter);
  readout.speedTextui =
      &ui.label(revs, "bikeSpeedText", "0", {0.5f, 0}, {0.5f, 0}, {0, 8}, {90, 20}, 14, TextAlign::MiddleCenter, kDim);
}

// The touch controls and the 3D buttons kept under them.
void build_controls(Ui& ui, nw::SceneObject& buttons, const std::vector<nw::SceneObject*>& top_buttons,
                    nw::SceneObject& rig, nw::Camera& cam, UIControl& hud, NitrousIndicator& gauge, btnRace& pedals,
                    RideInterfaceRefs& refs) {
  using nw::TextAlign;
  nw::World& w = ui.w;
  // Two switches, one each: the headset mode shows or hides the flat
  // controls, the steering choice the touch controls inside them, so neither
  // undoes the other whatever order the two wake in.
  nw::SceneObject& flat_controls = ui.fill(buttons, "normalControls");
  refs.normal_controls = &flat_controls;
  nw::SceneObject& controls = ui.fill(flat_controls, "controlButtons");
  hud.controlButtons = &controls;
  refs.control_buttons = &controls;

  nw::SceneObject& steer = ui.rect(controls, "steeringControl", {0, 0}, {0, 0}, {24, 24}, {420, 150});
  ui.picture(steer, kPanel);
  ui.label(steer, "steerHint", "<   STEER   >", {0.5f, 1}, {0.5f, 1}, {0, -6}, {300, 24}, 16, TextAlign::MiddleCenter,
           kDim);
  nw::SceneObject& knob = ui.rect(steer, "steerKnob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -8}, {80, 80});
  ui.picture(knob, glm::vec4(1, 1, 1, 0.9f)).set_texture(disc_texture(w));
  auto& wheel = steer.add<nw::SteeringControl>();
  wheel.knob = knob.get<nw::RectTransform>();
  wheel.knob_travel = 160;
  wheel.travel = 160;

  nw::SceneObject& gas = ui.rect(controls, "btnAccelerate", {1, 0}, {1, 0}, {-24, 24}, {150, 190});
  ui.picture(gas, kWhite).set_texture(hud_texture(w, "hud.generic", tex::generic_button, false));
  ui.label(gas, "gasLabel", "GAS", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 40}, 26, TextAlign::MiddleCenter);
  auto& gasFace = gas.add<ThrottleFace>();
  gasFace.pedals = &pedals;
  gasFace.released = hud_texture(w, "hud.generic", tex::generic_button, false);
  gasFace.pressed = hud_texture(w, "hud.generic", tex::generic_button, true);
  auto& gasPress = gas.add<nw::LongPress>();
  gasPress.on_pressed().add(pedals, "Speedlongpress", nw::OpArg::of(true));
  gasPress.on_released().add(pedals, "SpeedlongpressUp", nw::OpArg::of(true));

  // The brake and nitrous pedals draw nothing: their 3D buttons show through.
  nw::SceneObject& brake = ui.rect(controls, "btnBrake", {1, 0}, {1, 0}, {-196, 24}, {130, 130});
  auto& brakePress = brake.add<nw::LongPress>();
  brakePress.on_pressed().add(pedals, "brakelongpress", nw::OpArg::of(true));
  brakePress.on_released().add(pedals, "brakelongpressUp", nw::OpArg::of(true));

  nw::SceneObject& nos = ui.rect(controls, "btnNitrous", {1, 0}, {1, 0}, {-44, 240}, {110, 110});
  auto& nosPress = nos.add<nw::LongPress>();
  nosPress.on_pressed().add(gauge, "Noslongpress", nw::OpArg::of(true));
  nosPress.on_released().add(gauge, "NoslongpressUp", nw::OpArg::of(true));

  hud.brakeButtonTex = {hud_texture(w, "hud.brake", tex::brake_button, false),
                        hud_texture(w, "hud.brake", tex::brake_button, true)};
  hud.nitrousButton = {hud_texture(w, "hud.nitrous", tex::nitrous_button, false),
                       hud_texture(w, "hud.nitrous", tex::nitrous_button, true)};
  hud.buttonTex = {hud_texture(w, "hud.generic", tex::generic_button, false)};
  hud.brakeRenderer =
      &make_3d_button(w, rig, cam, "BrakeButton", *brake.get<nw::RectTransform>(), hud.brakeButtonTex[0], true, 1);
  hud.nitrousButtonRenderer =
      &make_3d_button(w, rig, cam, "NitrousButton", *nos.get<nw::RectTransform>(), hud.nitrousButton[0], true, 1);
  // Plates behind the three top-right buttons: the generic faces the HUD
  // resets on every release.
  for (nw::SceneObject* b : top_buttons)
    hud.buttonRenders.push_back(&make_3d_button(w, rig, cam, b->name + " Plate", *b->get<nw::RectTransform>(),
                                                hud.buttonTex[0], false, kPlateGrow));
}

void build_message(Ui& ui, nw::SceneObject& root, UIControl& hud) {
  using nw::TextAlign;
  nw::SceneObject& msg = ui.rect(root, "messageParent", {1, 0.5f}, {1, 0.5f}, {-24, 70}, {260, 84});
  ui.picture(msg, kPanel);
  ui.label(msg, "closeCallCaption", "CLOSE CALL!", {0.5f, 1}, {0.5f, 1}, {0, -6}, {240, 30}, 22,
           TextAlign::MiddleCenter, kAccent);
  ui.label(msg, "overtakesCaption", "OVERTAKES", {0, 0}, {0, 0}, {16, 10}, {140, 30}, 16, TextAlign::MiddleLeft, kDim);
  hud.coinMessageText =
      &ui.label(msg, "coinMessageText", "0", {1, 0}, {1, 0}, {-16, 6}, {90, 36}, 28, TextAlign::MiddleRight);
  auto& slide = msg.add<tweens>();
  slide.buttonTween = tweens::Tweenbuttons::bringToTop;
  slide.canDisableOnComplete = true;  // slides in, then hides itself again
  msg.set_active(false);
  hud.messageParent = &msg;
}

void build_effects(Ui& ui, nw::SceneObject& root, NitrousIndicator& gauge) {
  nw::SceneObject& wave = ui.fill(root, "NosWaveScreen");
  ui.picture(wave, glm::vec4(kNitro.r, kNitro.g, kNitro.b, 0.16f));
  wave.set_active(false);
  gauge.NosWaveScreen = &wave;

  nw::SceneObject& lines = ui.fill(root, "SpeedLines");
  lines.tag = "SpeedParticle";
  // Thin streaks down both edges of the screen.
  for (int i = 0; i < 6; ++i) {
    const float y = 110.0f + 95.0f * float(i);
    const float len = 180.0f + 40.0f * float(i % 3);
    ui.picture(ui.rect(lines, "streakL" + std::to_string(i), {0, 0}, {0, 0.5f}, {0, y}, {len, 3}),
               glm::vec4(1, 1, 1, 0.22f));
    ui.picture(ui.rect(lines, "streakR" + std::to_string(i), {1, 0}, {1, 0.5f}, {0, y + 40}, {len, 3}),
               glm::vec4(1, 1, 1, 0.22f));
  }
  lines.add<HideOnStart>();
}

nw::SceneObject& build_pause(Ui& ui, nw::SceneObject& root, const std::string& name, const std::string& title,
                             const std::string& note) {
  using nw::TextAlign;
  nw::SceneObject& panel = ui.fill(root, name);
  ui.picture(panel, kBackdrop, true);  // keeps presses off the ride's controls
  nw::SceneObject& box = ui.rect(panel, name + "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 380});
  ui.picture(box, kPanel, true);
  ui.label(box, name + "Title", title, {0.5f, 1}, {0.5f, 1}, {0, -18}, {400, 50}, 40, TextAlign::MiddleCenter, kAccent);
  ui.label(box, name + "Note", note, {0.5f, 1}, {0.5f, 1}, {0, -64}, {400, 24}, 16, TextAlign::MiddleCenter, kDim);
  ui.button(box, "Resume", "RESUME", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {300, 60}, 24);
  ui.button(box, "Restart", "RESTART", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -56}, {300, 60}, 24);
  ui.button(box, "MainMenu", "MAIN MENU", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -132}, {300, 60}, 24);
  panel.set_active(false);
  return panel;
}

nw::SceneObject& build_end_menu(Ui& ui, nw::SceneObject& root, RideInterfaceRefs& refs) {
  using nw::TextAlign;
  nw::SceneObject& menu = ui.fill(root, "gameEndMenu");
  ui.picture(menu, kBackdrop, true);
  nw::SceneObject& box = ui.rect(menu, "resultBox", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {660, 510});
  ui.picture(box, kPanel, true);
  ui.label(box, "resultTitle", "RIDE OVER", {0.5f, 1}, {0.5f, 1}, {0, -16}, {600, 56}, 44, TextAlign::MiddleCenter,
           kAccent);

  auto& result = menu.add<EndScoreDisplayer>();
  // Rows: caption, the ride's figure, the coins it earns.
  auto row = [&](int i, const char* caption, const char* name, const char* cash) {
    const float y = -96.0f - 56.0f * float(i);
    ui.label(box, std::string(name) + "Caption", caption, {0, 1}, {0, 1}, {40, y}, {220, 44}, 22, TextAlign::MiddleLeft,
             kDim);
    nw::Text& v = ui.label(box, name, "0", {0.5f, 1}, {0.5f, 1}, {20, y}, {200, 44}, 28, TextAlign::MiddleCenter);
    nw::Text* c =
        cash ? &ui.label(box, cash, "0", {1, 1}, {1, 1}, {-40, y}, {140, 44}, 26, TextAlign::MiddleRight, kCoin)
             : nullptr;
    return std::pair<nw::Text*, nw::Text*>(&v, c);
  };
  auto [dist, distCash] = row(0, "DISTANCE", "distancetext", "distanceCashText");
  auto [coins, coinCash] = row(1, "COINS", "coinsText", "coinCashText");
  auto [over, overCash] = row(2, "OVERTAKES", "overTakesText", "overTakeCashText");
  result.distancetext = dist;
  result.distanceCashText = distCash;
  result.coinsText = coins;
  result.coinCashText = coinCash;
  result.overTakesText = over;
  result.overTakeCashText = overCash;
  ui.label(box, "totalCaption", "COINS EARNED", {0, 1}, {0, 1}, {40, -272}, {300, 48}, 24, TextAlign::MiddleLeft);
  result.totalcash =
      &ui.label(box, "totalcash", "0", {1, 1}, {1, 1}, {-40, -272}, {200, 48}, 36, TextAlign::MiddleRight, kCoin);
  ui.label(box, "scoreCaption", "SCORE", {0, 1}, {0, 1}, {40, -332}, {120, 40}, 20, TextAlign::MiddleLeft, kDim);
  result.scoreText =
      &ui.label(box, "scoreText", "0", {0, 1}, {0, 1}, {150, -332}, {140, 40}, 26, TextAlign::MiddleLeft);
  ui.label(box, "bestCaption", "BEST", {0.5f, 1}, {0, 1}, {10, -332}, {90, 40}, 20, TextAlign::MiddleLeft, kDim);
  result.bestScoreText =
      &ui.label(box, "bestScoreText", "0", {0.5f, 1}, {0, 1}, {100, -332}, {140, 40}, 26, TextAlign::MiddleLeft);
  nw::SceneObject& badge = ui.rect(box, "NewSticker", {1, 1}, {1, 1}, {-24, -328}, {120, 36});
  ui.picture(badge, kAccent);
  ui.label(badge, "NewStickerText", "NEW BEST!", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 36}, 16,
           TextAlign::MiddleCenter);
  badge.set_active(false);
  result.NewSticker = &badge;

  result.playAgainButton = &ui.button(box, "Restart", "PLAY AGAIN", {0.5f, 0}, {0.5f, 0}, {-210, 30}, {190, 64}, 22);
  result.mainMenuButton = &ui.button(box, "MainMenu", "MAIN MENU", {0.5f, 0}, {0.5f, 0}, {0, 30}, {190, 64}, 22);
  // The leaderboard button: the leaderboard submits with the online services.
  nw::SceneObject& fb = ui.rect(box, "FbButton", {0.5f, 0}, {0.5f, 0}, {210, 30}, {190, 64});
  fb.add<nw::Button>();
  ui.label(fb, "FbButtonLabel", "LEADERBOARD", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {190, 64}, 20,
           TextAlign::MiddleCenter);
  result.FbButton = &fb;
  menu.add<EndMenuIntro>();
  report(EndScoreDisplayer::missing_parts(result));
  menu.set_active(false);
  refs.result = &result;
  return menu;
}

void build_loading(Ui& ui, nw::SceneObject& root, UIControl& hud) {
  nw::SceneObject& loading = ui.fill(root, "Loading");
  ui.picture(loading, glm::vec4(0.02f, 0.02f, 0.04f, 1), true);
  ui.label(loading, "LoadingText", "LOADING...", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 60}, 36,
           nw::TextAlign::MiddleCenter);
  loading.set_active(false);
  hud.Loading = &loading;
}

// The chase camera's views and the camera-mode and bike-readout behaviours.
void build_cameras(nw::World& w, RideInterfaceRefs& refs, nw::SceneObject& hud_root,
                   const BikeCamera::BikeUIClass& readout) {
  nw::SceneObject* cam_obj = refs.main_camera;
  if (!cam_obj) return;
  auto& ride = cam_obj->add<BIKECamera>();
  ride.thisTransform = &cam_obj->transform();
  // Recorded at start and not read afterwards: the first road block will do.
  ride.frontTexture = !refs.road_blocks.empty() && refs.road_blocks.front() ? &refs.road_blocks.front()->transform()
                                                                            : &cam_obj->transform();
  // Placements: x and y are the camera's own; z / 6 is how far behind the bike.
  ride.OffectTypes = {{0, 18, -240}, {0, 6, -114}, {0, 5.5f, -12}, {0, 11, -168}};
  // View 3 opens the first ride and pitches from 20 down to 14 degrees.
  ride.camRotations = {{18, 0, 0}, {7, 0, 0}, {9, 0, 0}, {20, 0, 0}};
  for (int i = 0; i < tuning::kBikeCount; ++i) ride.cam2Offsetforbikes.push_back({0, 5.5f, -13});
  refs.ride_camera = &ride;

  auto& modes = cam_obj->add<CameraModes>();
  modes.TPS = cam_obj->get<nw::Camera>();
  refs.camera_modes = &modes;

  auto& bike = cam_obj->add<BikeCamera>();
  for (nw::SceneObject* b : refs.bike_templates) bike.bikes.push_back(b ? &b->transform() : nullptr);
  bike.BikeUI = readout;
  bike.matHelmet = refs.helmet_material;
  bike.matRider = refs.rider_material;
  bike.VRHelmetNRider = materials::helmet_and_rider(w, true);
  bike.defaultHelmentNRider = materials::helmet_and_rider(w, false);
  refs.bike_camera = &bike;

  auto& binder = hud_root.add<RideCameraBinder>();
  binder.gameplay = refs.controller;
  binder.rideCamera = &ride;
  binder.bikeCamera = &bike;
}

}  // namespace

void build_ride_interface(nw::World& w, RideInterfaceRefs& refs) {
  // Everything is built asleep and wakes at the end, when it is complete.
  nw::SceneObject& root = w.create("HUD");
  root.set_active(false);
  auto& canvas = root.add<nw::Canvas>();
  // The whole 1280x720 layout always fits: on a narrower or taller screen
  // the HUD shrinks and the corners move apart, never together.
  canvas.scale_mode = nw::CanvasScaleMode::Expand;
  canvas.sort_order = 1;
  refs.hud = &root;

  auto& hud = root.add<UIControl>();
  refs.ui = &hud;
  hud.bannerConroller = refs.banner;
  auto& gauge = root.add<NitrousIndicator>();
  gauge.nitrousDecrementSpeed = tuning::kNitrousDecrementSpeed;
  refs.nitrous = &gauge;
  btnRace* pedals = &root.add<btnRace>();
  refs.pedals = pedals;

  // The interface camera and its rig of 3D buttons.
  nw::SceneObject& rig = w.create("HudButtons3D");
  rig.transform().set_position(kInterfaceRig);
  nw::SceneObject& cam_obj = w.create("UICamera", &rig);
  auto& cam = cam_obj.add<nw::Camera>();
  cam.orthographic = true;
  cam.orthographic_size = 5;
  cam.near_clip = 0.1f;
  cam.far_clip = 50;
  cam.depth = 10;  // over the ride cameras
  cam.clear_mode = nw::ClearMode::DepthOnly;
  cam.culling_mask = 1u << kHudLayer;
  hud.UICamera = &cam;
  refs.interface_camera = &cam_obj;

  Ui ui{w, &hud, "OnClickGG"};
  // Everything the flat presentation shows, in one group the headset hides
  // (the behaviours above stay on the root and run in both).
  nw::SceneObject& flat = ui.fill(root, "normalUI");
  refs.normal_ui = &flat;
  build_effects(ui, flat, gauge);
  nw::SceneObject& buttons = ui.fill(flat, "gameplayBtn");
  refs.gameplay_buttons = &buttons;
  build_top_left(ui, flat, hud, gauge, refs);
  build_top_centre(ui, flat, hud);
  const std::vector<nw::SceneObject*> top_buttons = build_top_right(ui, flat, buttons, hud);
  BikeCamera::BikeUIClass readout;
  build_dials(ui, flat, hud, readout);
  build_controls(ui, buttons, top_buttons, rig, cam, hud, gauge, *pedals, refs);
  build_message(ui, flat, hud);
  hud.pauseMenu = &build_pause(ui, flat, "pauseMenu", "PAUSED", "");
  // A paused headset ride shows the flat presentation: this panel is read
  // with the phone out of the headset.
  hud.pauseMenuVR = &build_pause(ui, flat, "pauseMenuVR", "PAUSED", "RESUME, THEN BACK INTO THE HEADSET");
  nw::SceneObject& end = build_end_menu(ui, flat, refs);
  hud.gameEndMenu = &end;
  refs.game_end_menu = &end;
  build_loading(ui, flat, hud);
  // The 3D buttons hide with the rest of the in-ride buttons when the fuel runs out.
  rig.transform().set_parent(&buttons.transform(), true);
  build_cameras(w, refs, root, readout);

  if (GamePlayController* g = refs.controller) {
    g->gameEndMenu = &end;
    g->gameplayBtn = &buttons;
    g->imglowFuel = refs.low_fuel_image;
  }
  root.set_active(true);
}

}  // namespace nwc
