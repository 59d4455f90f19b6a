#include "game/presentation/hud/ride_hud.h"

#include "engine/audio/audio_module.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"
#include "game/presentation/camera/ride_camera.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/garage.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/services/ads_manager.h"
#include "game/vr/headset_scene_setup.h"

namespace nwg {

std::string kilometre_text(int32_t metres) {
  // The quotient is taken in single precision on purpose: 1005 m is just
  // below 1.005 km there and so reads "1".
  const float km = float(metres) / 1000.0f;
  return nw::general_text(nw::round_half_even(double(km) * 100.0) / 100.0);
}

}  // namespace nwg

void UIControl::reflect(nw::ClassBuilder<UIControl>& b) {
  b.process_value("Static", &UIControl::Static).process_value("isBrakesOn", &UIControl::isBrakesOn);
  b.field("UICamera", &UIControl::UICamera)
      .field("pauseMenu", &UIControl::pauseMenu)
      .field("pauseMenuVR", &UIControl::pauseMenuVR)
      .field("coinIngameCointainer", &UIControl::coinIngameCointainer)
      .field("distanceInGameContainer", &UIControl::distanceInGameContainer)
      .field("NitrousUiParent", &UIControl::NitrousUiParent)
      .field("brakeRenderer", &UIControl::brakeRenderer)
      .field("nitrousButtonRenderer", &UIControl::nitrousButtonRenderer)
      .field("buttonRenders", &UIControl::buttonRenders)
      .field("coinMessageText", &UIControl::coinMessageText)
      .field("messageParent", &UIControl::messageParent)
      .field("Loading", &UIControl::Loading)
      .field("NitrousParticle", &UIControl::NitrousParticle)
      .field("speedoMeterNeedle", &UIControl::speedoMeterNeedle)
      .field("playerRigidBody", &UIControl::playerRigidBody)
      .field("needleRotations", &UIControl::needleRotations)
      .field("neddleIndex", &UIControl::neddleIndex)
      .field("fuelSlider", &UIControl::fuelSlider)
      .field("txtFuel", &UIControl::txtFuel)
      .field("controlButtons", &UIControl::controlButtons)
      .field("txtScore", &UIControl::txtScore)
      .field("txtSpeed", &UIControl::txtSpeed)
      .field("txtDistance", &UIControl::txtDistance)
      .field("bannerConroller", &UIControl::bannerConroller)
      .field("pauseflag", &UIControl::pauseflag)
      .field("gameEndMenu", &UIControl::gameEndMenu)
      .field("tutorialPanel", &UIControl::tutorialPanel);
  b.op("OnClickGG", &UIControl::OnClickGG)
      .op("PauseGame", &UIControl::PauseGame)
      .op("showCoinAwardMessage", &UIControl::showCoinAwardMessage)
      .op("LoadingBg", &UIControl::LoadingBg);
}

// ---------------------------------------------------------------- helpers

bool UIControl::vr_mode() { return nw::PrefStore::current().get_int("VR", 0) == 1; }

void UIControl::set_listener_volume(float v) {
  if (auto* audio = nw::AudioModule::current()) audio->set_listener_volume(v);
}

void UIControl::show(const nw::Ref<nw::SceneObject>& o, bool on) {
  if (auto* p = o.get()) p->set_active(on);
}

void UIControl::set_face(const nw::Ref<nw::Renderer>& r, const std::vector<nw::TextureRef>& tex, size_t i) {
  nw::Renderer* renderer = r.get();
  if (!renderer || i >= tex.size()) return;
  if (const nw::MaterialRef& m = renderer->material_instance(0)) m->set_main_texture(tex[i]);
}

void UIControl::show_ride_panels(bool on) {
  show(coinIngameCointainer, on);
  show(distanceInGameContainer, on);
  show(NitrousUiParent, on);
}

void UIControl::click_sound() {
  if (auto* s = SoundController::Static.get()) s->PlayClickSound();
}

void UIControl::hide_banner_then(std::function<void()> then) {
  // Without a banner controller the hide step goes on at once, as the
  // banner seam itself does, so the pause panel still shows and leaving for
  // the menu still restores the time scale.
  if (auto* banner = bannerConroller.get()) banner->HideAds(std::move(then), false);
  else if (then) then();
}

// ---------------------------------------------------------------- lifecycle

void UIControl::on_enable() {
  Static = this;
  playerBIKEControl::gameEnded.subscribe(*this, &UIControl::onGameEnd);
  if (auto* ctrl = nw::world().find_of_type<GamePlayController>()) ctrl->object().send_message("OnGameStart");
  NitrousParticle = nw::world().find_by_tag("SpeedParticle");
  if (vr_mode()) return;
  show(controlButtons, GetControllType() == 2);
}

void UIControl::on_disable() { playerBIKEControl::gameEnded.unsubscribe(*this, &UIControl::onGameEnd); }

void UIControl::start() {
  if (vr_mode()) return;
  if (auto* banner = bannerConroller.get()) banner->ShowAdsOnDemand();
}

int UIControl::GetControllType() { return nw::PrefStore::current().get_int("ControlType", 2); }

void UIControl::update() {
  update_labels();
  read_controls();
  tremble_needle();
}

void UIControl::update_labels() {
  const float fuel = playerBIKEControl::bikeFuel;
  if (auto* s = fuelSlider.get()) s->set_value(fuel);
  if (auto* t = txtFuel.get()) t->set_text(nw::int_text(nw::round_to_int(double(fuel))));
  if (GamePlayController::isGameEnded) {
    // The ride is over: the counters go blank, the fuel keeps showing.
    if (auto* t = txtScore.get()) t->set_text("");
    if (auto* t = txtDistance.get()) t->set_text("");
    if (auto* t = txtSpeed.get()) t->set_text("");
    return;
  }
  if (auto* t = txtScore.get()) t->set_text(nw::int_text(GamePlayController::score));
  if (auto* t = txtDistance.get()) t->set_text(nwg::kilometre_text(GamePlayController::distanceTravelled));
  if (auto* t = txtSpeed.get()) t->set_text(nw::int_text(GamePlayController::speed));
}

void UIControl::read_controls() {
  const nw::Input& in = nw::Input::current();
  const glm::vec2 p = in.pointer_position();
  if (in.pointer_pressed()) downState({p.x, p.y, 0});
  if (in.pointer_released()) upState({p.x, p.y, 0});

  NitrousIndicator* gauge = NitrousIndicator::Static.get();
  if (in.key_up(nw::Key::N)) {
    if (gauge) gauge->isNitrousOn = false;
    playerBIKEControl::isDoubleSpeed = 1.0f;
  }
  if (in.key_down(nw::Key::N) && NitrousIndicator::NitrousCount > 1)
    if (gauge) gauge->isNitrousOn = true;
  if (in.key_down(nw::Key::Down) || in.key_down(nw::Key::Space)) {
    isBrakesOn = true;
    set_face(brakeRenderer, brakeButtonTex, 1);
  }
  if (in.key_up(nw::Key::Down) || in.key_up(nw::Key::Space)) {
    isBrakesOn = false;
    set_face(brakeRenderer, brakeButtonTex, 0);
  }
  if (in.key(nw::Key::Escape)) PauseGame();  // once per pause: PauseGame checks pauseflag

  if (vr_mode()) {
    // Headset: tilting forward burns nitrous, tilting back brakes.
    const float az = in.acceleration().z;
    if (gauge) gauge->isNitrousOn = az > 0.4f;
    playerBIKEControl::isDoubleSpeed = 1.0f;
    isBrakesOn = az < -0.5f;
  }
}

void UIControl::tremble_needle() {
  nw::Transform* needle = speedoMeterNeedle.get();
  if (!needle || neddleIndex < 0 || size_t(neddleIndex) >= needleRotations.size()) return;
  const int r = nw::random().range(-3, 3);  // -3..2, drawn every frame
  const float a = needleRotations[size_t(neddleIndex)] + float(BIKESelection::BIKEIndex) + float(r);
  needle->set_rotation(nw::slerp(needle->rotation(), nw::euler(0, 0, a), 0.01f));
}

// ---------------------------------------------------------------- close calls and the end

void UIControl::showCoinAwardMessage() {
  // A close call while the previous message still shows is neither shown nor counted.
  auto* panel = messageParent.get();
  if (panel && panel->active_self()) return;
  GamePlayController::overTakes += 1;
  if (auto* t = coinMessageText.get()) t->set_text(nw::int_text(GamePlayController::overTakes));
  if (panel) panel->set_active(true);
}

void UIControl::onGameEnd(nw::Object*, const nw::EventArgs&) {
  show(pauseMenu, false);
  show_ride_panels(false);
}

// ---------------------------------------------------------------- buttons and pause

void UIControl::OnClickGG(nw::SceneObject* pressed) {
  click_sound();
  if (!pressed) return;
  const std::string& name = pressed->name;
  if (name == "Restart") {
    nw::set_time_scale(1);
    GamePlayController::isGameEnded = false;
    set_listener_volume(1);  // a pause muted the sound; the new ride starts with it on
    nw::world().load_scene(nw::world().current_scene_name());
  } else if (name == "MainMenu") {
    if (vr_mode()) nw::set_time_scale(1);
    else hide_banner_then([] { nw::set_time_scale(1); });
    set_listener_volume(1);  // leaving a muted pause: the menu is not silent
    nw::world().load_scene("mainMenu");
  } else if (name == "Resume") {
    pauseflag = false;
    nw::set_time_scale(1);
    set_listener_volume(1);
    if (vr_mode())
      if (auto* vr = nw::world().find_of_type<vrConfig>()) vr->setNormalCanvasonPause(false);
    show(pauseMenu, false);
    show_ride_panels(true);
    if (!vr_mode())
      if (auto* banner = bannerConroller.get()) banner->ShowAdsOnDemand();
  } else if (name == "btnPause" || name == "btnCamera") {
    PauseGame();
  } else if (name == "btnChangeCamera") {
    if (auto* cam = BIKECamera::Static.get()) cam->ChangeCamera();
  }
}

bool UIControl::ride_is_ending() const {
  if (GamePlayController::isGameEnded) return true;   // crashed: slow motion, then the end menu
  if (playerBIKEControl::bikeFuel <= 0) return true;  // the tank ran dry
  // The controller stands down when the end is on its way (crash or empty
  // tank, whatever the fuel reads since) and stays down.
  if (const auto* ctrl = nw::world().find_of_type<GamePlayController>(); ctrl && !ctrl->enabled()) return true;
  const nw::SceneObject* end = gameEndMenu.get();
  return end && end->active_in_hierarchy();
}

void UIControl::PauseGame() {
  if (pauseflag) return;
  // From the end of the ride until its end menu is gone a pause would freeze
  // or unfreeze the world behind the result screen: the request does nothing.
  if (ride_is_ending()) return;
  pauseflag = true;
  if (vr_mode()) {
    set_listener_volume(0);
    if (auto* vr = nw::world().find_of_type<vrConfig>()) vr->setNormalCanvasonPause(true);
    show(pauseMenuVR, true);
    nw::set_time_scale(0);
    return;
  }
  nw::Ref<UIControl> self(this);
  AfterAdPause = [self] {
    UIControl* hud = self.get();
    if (!hud) return;
    if (!vr_mode()) show(hud->pauseMenu, true);
    set_listener_volume(0);
    hud->show_ride_panels(false);
  };
  nw::set_time_scale(0);
  // Freeze now; the panel and the mute wait for the interstitial (which ends
  // at once when there is none to show).
  std::function<void()> after = AfterAdPause;
  hide_banner_then([after] {
    if (auto* ads = AdsManagerVantor::Instance.get()) ads->ShowInterstitial(after);
    else after();
  });
}

// ---------------------------------------------------------------- 3D buttons

bool UIControl::cast(const glm::vec3& screenPoint) {
  nw::Camera* cam = UICamera.get();
  nw::PhysicsWorld* physics = nw::PhysicsWorld::current();
  if (!cam || !physics) return false;
  const nw::Ray ray = cam->screen_point_to_ray({screenPoint.x, screenPoint.y});
  auto h = physics->raycast(ray, kRayLength, ~(1u << kIgnoreRayLayer));
  if (!h) return false;
  hit = *h;
  return true;
}

void UIControl::downState(const glm::vec3& screenPoint) {
  if (!cast(screenPoint)) return;
  click_sound();
  const std::string& name = hit.object ? hit.object->name : std::string();
  if (name == "NitrousButton") {
    if (NitrousIndicator::NitrousCount > 1) {
      if (auto* gauge = NitrousIndicator::Static.get()) gauge->isNitrousOn = true;
      set_face(nitrousButtonRenderer, nitrousButton, 1);
    }
  } else if (name == "BrakeButton") {
    isBrakesOn = true;
    set_face(brakeRenderer, brakeButtonTex, 1);
  }
}

void UIControl::upState(const glm::vec3& screenPoint) {
  // Letting go anywhere releases the brake; nitrous only over its button.
  set_face(nitrousButtonRenderer, nitrousButton, 0);
  set_face(brakeRenderer, brakeButtonTex, 0);
  if (buttonRenders.size() > 2) set_face(buttonRenders[2], buttonTex, 0);
  isBrakesOn = false;
  if (cast(screenPoint) && hit.object && hit.object->name == "NitrousButton") {
    if (auto* gauge = NitrousIndicator::Static.get()) gauge->isNitrousOn = false;
    playerBIKEControl::isDoubleSpeed = 1.0f;
  }
  for (const auto& r : buttonRenders) set_face(r, buttonTex, 0);
}

void UIControl::LoadingBg() {
  nw::world().load_scene(nw::world().current_scene_name());
  show(Loading, false);
}
