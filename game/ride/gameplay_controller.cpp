/*
 * Runs one ride on the highway, from placing the bike to opening the end menu. start() clones the
 * chosen bike, OnGameStart() sets timers that clone traffic, pickups and coins ahead of it, and
 * update() turns the rider's published position and speed into the static figures. Spawners
 * measure from bikeZ(), so the road fills relative to wherever the bike is. A crash arrives as the
 * gameEnded event and an empty tank is found by the fuel timer; both go through endRideLater() to
 * gameEndMenuActive(), which leads outside headset mode past the banner and interstitial to
 * finalStep(). The ride figures are static and outlive the scene, so the ones not recomputed each
 * frame are reset at the start.
 */
#include "game/ride/gameplay_controller.h"

#include <functional>
#include <memory>

#include "engine/core/log.h"
#include "engine/math/number_text.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/pref_store.h"
#include "game/frontend/mode_selection.h"
#include "game/presentation/camera/ride_camera.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/garage.h"
#include "game/ride/coin.h"
#include "game/ride/rider.h"
#include "game/services/ads_manager.h"
#include "game/vr/headset_scene_setup.h"

namespace nwg {
// What the end of a ride hands to the banner and the interstitial: the final
// step and the controller it belongs to.
struct EndOfRide {
  // Run once the interstitial is done with, or directly when there is no ads manager to show one.
  std::function<void()> AfterAd;
  nw::Ref<GamePlayController> controller;
};
}  // namespace nwg

void GamePlayController::reflect(nw::ClassBuilder<GamePlayController>& b) {
  b.process_value("collectedCoinsCounts", &GamePlayController::collectedCoinsCounts)
      .process_value("distanceTravelled", &GamePlayController::distanceTravelled)
      .process_value("overTakes", &GamePlayController::overTakes)
      .process_value("score", &GamePlayController::score)
      .process_value("speed", &GamePlayController::speed)
      .process_value("isGameEnded", &GamePlayController::isGameEnded);
  b.field("AddController", &GamePlayController::AddController)
      .field("trafficCars", &GamePlayController::trafficCars)
      .field("roadBlocks", &GamePlayController::roadBlocks)
      .field("vlcCans", &GamePlayController::vlcCans)
      .field("sideTres", &GamePlayController::sideTres)
      .field("coinsParent", &GamePlayController::coinsParent)
      .field("powerPickups", &GamePlayController::powerPickups)
      .field("playerBIKEs", &GamePlayController::playerBIKEs)
      .field("Dynamites", &GamePlayController::Dynamites)
      .field("FuelCan", &GamePlayController::FuelCan)
      .field("playerObj", &GamePlayController::playerObj)
      .field("gameEndMenu", &GamePlayController::gameEndMenu)
      .field("startPlayerBIKEPositionZ", &GamePlayController::startPlayerBIKEPositionZ)
      .field("lowFuelNotification", &GamePlayController::lowFuelNotification)
      .field("gameplayBtn", &GamePlayController::gameplayBtn)
      .field("imglowFuel", &GamePlayController::imglowFuel)
      .field("bannerConroller", &GamePlayController::bannerConroller)
      .field("trafficPositions", &GamePlayController::trafficPositions)
      .field("lastRandom", &GamePlayController::lastRandom);
  // repeat() and delay() below pass these same strings, so a name changed here has to change there
  // as well.
  b.op("OnGameStart", &GamePlayController::OnGameStart)
      .op("generateTrafficBIKEs", &GamePlayController::generateTrafficBIKEs)
      .op("generatePowerups", &GamePlayController::generatePowerups)
      .op("GenerateDynamites", &GamePlayController::GenerateDynamites)
      .op("GenerateFuelCans", &GamePlayController::GenerateFuelCans)
      .op("generateCoins", &GamePlayController::generateCoins)
      .op("generateSideTress", &GamePlayController::generateSideTress)
      .op("FuelDecrease", &GamePlayController::FuelDecrease)
      .op("FuelAlertManagement", &GamePlayController::FuelAlertManagement)
      .op("gameEndMenuActive", &GamePlayController::gameEndMenuActive)
      .op("changeCameraWithInterval", &GamePlayController::changeCameraWithInterval);
}

// ---------------------------------------------------------------- lifecycle

void GamePlayController::on_enable() {
  // The flag is static and still true after an earlier crash; left set, update() would return at
  // once and the ride figures would stand still.
  isGameEnded = false;
  // Every coin on the road listens to these three; room for a long ride's
  // worth (a 10-minute ride peaks near 230) keeps the spawns from allocating.
  for (nw::Event* e : {&playerBIKEControl::gameEnded, &playerBIKEControl::switchOnMagnetPower,
                       &playerBIKEControl::switchOFFMagnetPower})
    e->reserve(1024);
  playerBIKEControl::gameEnded.subscribe(*this, &GamePlayController::onGameEnd);
  // Also static: a coin enabled while this is true takes the large magnet box, so a magnet left on
  // in the last ride would carry over into this one.
  coinControl::isONMagetPower = false;
  // Fuel starts to drain from here, after 2 and then every 1, without waiting for OnGameStart().
  repeat("FuelDecrease", 2, 1);
}

void GamePlayController::on_disable() {
  // The event is static and outlives this controller, so the subscription made in on_enable() is
  // undone here.
  playerBIKEControl::gameEnded.unsubscribe(*this, &GamePlayController::onGameEnd);
}

// Resets the two counters that update() does not recompute, then puts the selected bike on the
// road. With an index out of range or an empty entry no bike is cloned, playerObj stays as it was
// and a log line names the index.
void GamePlayController::start() {
  overTakes = 0;
  collectedCoinsCounts = 0;
  const int32_t i = BIKESelection::BIKEIndex;
  nw::SceneObject* templ = i >= 0 && size_t(i) < playerBIKEs.size() ? playerBIKEs[size_t(i)].get() : nullptr;
  if (!templ) {
    nw::log_printf("GamePlayController: no bike template for BIKEIndex %d", int(i));
    return;
  }
  nw::SceneObject& bike = nw::world().clone(*templ);
  playerObj = bike;
  const glm::vec3 p = bike.transform().position();
  // Only x and z are replaced; y stays as designed in the template, so each bike keeps its own
  // ride height.
  bike.transform().set_position({0, p.y, -1000});
  if (auto* hud = UIControl::Static.get()) hud->playerRigidBody = bike.get<nw::Rigidbody>();
  startPlayerBIKEPositionZ = bike.transform().position().z;
}

// Starts the spawners and the fuel check. The first number is the wait before the first call and
// the second the interval: traffic comes after 1 and then every 3, coins at once and then every 2.
void GamePlayController::OnGameStart() {
  repeat("generateTrafficBIKEs", 1, 3);
  repeat("generatePowerups", 10, 10);
  repeat("GenerateDynamites", 30, 60);
  repeat("GenerateFuelCans", 30, 60);
  repeat("FuelAlertManagement", 1, 1);
  repeat("generateCoins", 0, 2);
}

void GamePlayController::update() {
  // After a crash the figures keep their last values, which is what a summary of the ride reads.
  if (isGameEnded) return;
  // Half-to-even, in double precision. The start line (z = -1000) reads 10 m.
  distanceTravelled = nw::round_to_int((double(playerBIKEControl::thisPosition.z) + 1104.015) / 10.0);
  // Game time in tenths: 12.34 seconds gives 123.
  score = nw::round_to_int(nw::time_since_scene_load() * 10.0);
  speed = nw::round_to_int(double(playerBIKEControl::CurrentBikeSpeed));
}

// ---------------------------------------------------------------- spawners
// Every list draw is 0 .. count-1 exclusive, so the last entry never comes up.

float GamePlayController::bikeZ() const {
  if (auto* b = playerObj.get()) return b->transform().position().z;
  return playerBIKEControl::thisPosition.z;  // bike gone: the last published position
}

// Clones one template, or returns null for an index outside the list or an entry that is not set.
// Callers test for null and give the clone its place on the road.
nw::SceneObject* GamePlayController::spawn(const std::vector<nw::Ref<nw::SceneObject>>& list, int index) {
  if (index < 0 || size_t(index) >= list.size()) return nullptr;
  nw::SceneObject* templ = list[size_t(index)].get();
  return templ ? &nw::world().clone(*templ) : nullptr;
}

nw::SceneObject* GamePlayController::spawnDrawn(const std::vector<nw::Ref<nw::SceneObject>>& list) {
  if (list.empty()) return nullptr;
  // The upper bound is exclusive: a list of five draws 0 to 3.
  return spawn(list, nw::random().range(0, int(list.size()) - 1));
}

// Clones one of vehicles 0 to 15 into a drawn lane. A vehicle comes twice running only if both the
// first draw and the redraw hit lastRandom, about 1 time in 256.
void GamePlayController::generateTrafficBIKEs() {
  int a = nw::random().range(0, 16);
  if (a == lastRandom) a = nw::random().range(0, 16);  // one redraw only: repeats stay possible
  lastRandom = a;
  const float pz = bikeZ();
  nw::SceneObject* car = spawn(trafficCars, a);
  if (!car || trafficPositions.empty()) return;
  const int b = nw::random().range(0, int(trafficPositions.size()) - 1);
  const float x = trafficPositions[size_t(b)];
  // Lanes 0 and 1 are the oncoming side. The test compares the x value, not the drawn index, so
  // another entry with the same x counts as oncoming too.
  const bool oncoming = x == trafficPositions[0] || (trafficPositions.size() > 1 && x == trafficPositions[1]);
  // Traffic mode 0 leaves the vehicle facing as its template does; other modes turn it round to
  // face the bike's side of the road.
  if (oncoming) car->transform().rotate({0, levelSelection::trafficMode != 0 ? 180.0f : 0.0f, 0}, nw::Space::Self);
  // Draws 18 or 19, which puts the vehicle 380 or 390 ahead of the bike.
  const int d = nw::random().range(18, 20);
  car->transform().set_position({x, 0, pz + 200 + float(d) * 10});
}

void GamePlayController::generatePowerups() {
  const float pz = bikeZ();
  nw::SceneObject* o = spawnDrawn(powerPickups);
  if (!o) return;
  const int x = nw::random().range(-10, 10);
  // 1 to 9, so the pickup lands 410 to 490 ahead in steps of 10; x runs from -10 to 9.
  const int d = nw::random().range(1, 10);
  o->transform().set_position({float(x), 5, pz + 400 + float(d) * 10});
}

void GamePlayController::GenerateDynamites() {
  const float pz = bikeZ();
  nw::SceneObject* o = spawnDrawn(Dynamites);
  if (!o) return;
  const int x = nw::random().range(-10, 10);
  const int d = nw::random().range(1, 10);
  o->transform().set_position({float(x), 1, pz + 400 + float(d) * 10});
}

void GamePlayController::GenerateFuelCans() {
  const float pz = bikeZ();
  // Each can's range starts 40 farther on: 410 to 490, 450 to 530 and 490 to 570 ahead. The ranges
  // overlap, so a later can may lie nearer than an earlier one.
  for (int i = 0; i < 3; ++i) {
    nw::SceneObject* o = spawn(FuelCan, 0);
    if (!o) return;
    const int x = nw::random().range(-10, 10);
    const int d = nw::random().range(1, 10);
    o->transform().set_position({float(x), 1, float(i * 40) + (pz + 400) + float(d) * 10});
  }
}

void GamePlayController::generateCoins() {
  const float pz = bikeZ();
  nw::SceneObject* o = spawnDrawn(coinsParent);
  if (!o) return;
  // -8 to 5. This moves the parent object, so the coins under it keep their pattern.
  const int x = nw::random().range(-8, 6);
  o->transform().set_position({float(x), 3, pz + 180});
}

void GamePlayController::generateSideTress() {
  struct Tree {
    int x_from, x_to;
    float z_ahead;
  };
  // Two trees for each side of the road, at fixed distances ahead; only x, the model and the turn
  // are drawn. The upper x is exclusive, so the first row gives -80 to -61.
  static constexpr Tree kTrees[] = {{-80, -60, 780}, {-90, -60, 1230}, {60, 80, 820}, {60, 90, 1320}};
  const float pz = bikeZ();
  for (const Tree& t : kTrees) {
    nw::SceneObject* o = spawnDrawn(sideTres);
    if (!o) return;
    const int x = nw::random().range(t.x_from, t.x_to);
    o->transform().set_position({float(x), 0, pz + t.z_ahead});
    // A turn of 0 to 350 degrees in steps of 10, so that copies of one model look different.
    o->transform().rotate({0, float(nw::random().range(0, 36) * 10), 0}, nw::Space::Self);
  }
}

// ---------------------------------------------------------------- fuel

void GamePlayController::FuelDecrease() { playerBIKEControl::bikeFuel -= 1; }  // not clamped

// Polled by a timer, with lowFuelNotification as a latch so the beep and picture are switched once
// per change and not at each call. Fuel falling to 9 turns them on, and a refill to 11 turns them
// off.
void GamePlayController::FuelAlertManagement() {
  const float f = playerBIKEControl::bikeFuel;
  SoundController* sound = SoundController::Static.get();
  if (!lowFuelNotification && f < 10 && !isGameEnded) {
    lowFuelNotification = true;
    if (sound) sound->playLowFuelBeep();
    if (auto* img = imglowFuel.get()) img->set_active(true);
  }
  // Exactly 10 switches neither way.
  if (lowFuelNotification && f > 10 && !isGameEnded) {
    lowFuelNotification = false;
    if (sound) sound->StopLowFuelBeep();
    if (auto* img = imglowFuel.get()) img->set_active(false);
  }
  if (f <= 0) {
    // Empty tank: the same end as a crash, but no gameEnded and the bike rides on.
    if (auto* btns = gameplayBtn.get()) btns->set_active(false);
    // A crash alone sets isGameEnded, so on this path the beep may still be sounding until
    // finalStep() stops it.
    endRideLater();
  }
  if (isGameEnded) {
    if (auto* img = imglowFuel.get()) img->set_active(false);
    if (sound) sound->StopLowFuelBeep();
  }
}

// ---------------------------------------------------------------- end of the ride

void GamePlayController::endRideLater() {
  // Pending calls are cleared before the menu call is scheduled; the other way round the menu call
  // would be dropped with them.
  cancel_delayed();
  delay("gameEndMenuActive", 1.5f);  // runs although the controller is disabled
  set_enabled(false);
}

void GamePlayController::onGameEnd(nw::Object*, const nw::EventArgs&) {
  endRideLater();  // isGameEnded was set by the crash
}

void GamePlayController::gameEndMenuActive() {
  // Shared, because the callbacks below hold it after this method has returned.
  auto end = std::make_shared<nwg::EndOfRide>();
  end->controller = this;
  // The step goes through a reference that is checked when it runs: an ad may finish after the
  // controller is gone, and then nothing happens.
  nw::Ref<GamePlayController> self = this;
  end->AfterAd = [self] {
    if (auto* c = self.get()) c->finalStep();
  };
  // In headset mode vrConfig shows its own end of ride, with no banner, interstitial or
  // finalStep().
  if (nw::PrefStore::current().get_int("VR", 0) == 1) {
    if (auto* vr = nw::world().find_of_type<vrConfig>()) vr->vrLevelFail();
    return;
  }
  // Deliberate change: the end never hangs. Without a banner controller we ask
  // for the interstitial directly, and without an ads manager (a ride started
  // directly, headless) the final step runs at once, so the end menu always
  // appears.
  auto interstitial = [end] {
    if (auto* ads = AdsManagerVantor::Instance.get()) ads->ShowInterstitial(end->AfterAd);
    else end->AfterAd();
  };
  BannerConroller* banner = bannerConroller.get();
  if (!banner) {
    interstitial();  // no banner to hide: straight to the interstitial
    return;
  }
  // The banner routine gets the interstitial as its follow-up. If no valid routine comes back, the
  // follow-up is called here so the end menu still appears.
  if (!start_routine(banner->HideAdsAsync(interstitial, false)).valid()) interstitial();
}

void GamePlayController::finalStep() {
  if (auto* sound = SoundController::Static.get()) {
    sound->StopLowFuelBeep();
    sound->PlayGameOver();
  }
  // Freezes game time behind the menu. The scale is engine-wide, and no method here sets it back.
  nw::set_time_scale(0);
  if (auto* menu = gameEndMenu.get()) menu->set_active(true);
}

void GamePlayController::changeCameraWithInterval() {
  // The ride camera's view switch, reached by name.
  if (auto* cam = BIKECamera::Static.get()) cam->object().send_message("ChangeCamera");
}

// ---------------------------------------------------------------- scene check

std::vector<std::string> GamePlayController::missing_parts(const GamePlayController& c) {
  // One line of text for each problem found; an empty result means these checks passed.
  std::vector<std::string> out;
  // Counts the set entries among the first n. A shorter list simply counts fewer, so 10 set
  // vehicles give 10 and fail the test for 16.
  auto present = [](const std::vector<nw::Ref<nw::SceneObject>>& list, size_t n) {
    size_t k = 0;
    for (size_t i = 0; i < n && i < list.size(); ++i) k += list[i] ? 1 : 0;
    return k;
  };
  if (present(c.trafficCars, 16) < 16)
    out.push_back("GamePlayController: trafficCars needs 16 vehicle templates (entries 0-15 are drawn), has " +
                  std::to_string(present(c.trafficCars, 16)));
  if (c.trafficPositions.size() < 2)
    out.push_back("GamePlayController: trafficPositions needs at least 2 lanes (0 and 1 are the oncoming side)");
  if (present(c.FuelCan, 1) < 1) out.push_back("GamePlayController: FuelCan has no template in entry 0");
  // The empty test is needed on its own: for an empty list the count comparison is 0 < 0 and would
  // pass.
  if (c.playerBIKEs.empty() || present(c.playerBIKEs, c.playerBIKEs.size()) < c.playerBIKEs.size())
    out.push_back("GamePlayController: playerBIKEs needs a bike template for every bike index");
  // The last entry of these lists is never drawn: a usable list holds two or more.
  const std::pair<const char*, const std::vector<nw::Ref<nw::SceneObject>>*> drawn[] = {
      {"coinsParent", &c.coinsParent}, {"powerPickups", &c.powerPickups}, {"Dynamites", &c.Dynamites}};
  for (const auto& [name, list] : drawn) {
    // The entries that can be drawn: a list of five needs 0 to 3 set, and entry 4 may be empty.
    // The guard keeps size() - 1 from wrapping round on an empty list.
    const size_t n = list->size() < 2 ? 1 : list->size() - 1;
    if (list->size() < 2 || present(*list, n) < n)
      out.push_back(std::string("GamePlayController: ") + name +
                    " needs at least 2 entries, every drawn one set (the last is never drawn)");
  }
  if (!c.gameEndMenu) out.push_back("GamePlayController: gameEndMenu is not set");
  // Reported although the ride can end without it: gameEndMenuActive() then goes straight to the
  // interstitial.
  if (!c.bannerConroller) out.push_back("GamePlayController: bannerConroller is not set");
  return out;
}
