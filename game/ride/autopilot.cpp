#include "game/ride/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_module.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/ride/coin.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/ride/scenery/offscreen_destroyer.h"
#include "game/ride/traffic/traffic_vehicle.h"

namespace nwg {
namespace {
Autopilot* g_current = nullptr;

// How the bot looks at the road.
constexpr float kBikeHalfWidth = 1.3f;
constexpr float kMargin = 2.2f;
constexpr float kLookAheadSeconds = 1.6f;
constexpr float kMinLookAhead = 60.0f;
constexpr float kLaneStep = 0.5f;

// The solid colliders of a vehicle (its close-call volume is a trigger
// beside it, and riding through that is the point).
nw::Aabb bounds_of(const nw::SceneObject& o) {
  static std::vector<nw::Collider*> cs;  // reused: no allocation per frame
  cs.clear();
  o.get_all_in_children(cs);
  nw::Aabb box;
  for (auto* c : cs)
    if (!c->is_trigger && c->is_active_and_enabled()) box.grow(c->world_bounds());
  if (box.valid()) return box;
  if (auto* r = o.get_in_children<nw::Renderer>()) return r->world_bounds();
  const glm::vec3 p = o.transform().position();
  return nw::Aabb::from_center(p, glm::vec3(1.5f, 1.5f, 3.0f));
}

bool is_hazard_tag(const std::string& tag) { return tag.find("Dynamite") != std::string::npos; }
bool is_fuel_tag(const std::string& tag) { return tag.find("Fuel") != std::string::npos; }
}  // namespace

Autopilot::Autopilot() {
  previous_ = g_current;
  g_current = this;
}

Autopilot::~Autopilot() {
  if (enabled_) release_controls();
  g_current = previous_;
}

Autopilot* Autopilot::current() { return g_current; }

void Autopilot::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!on) release_controls();
}

void Autopilot::release_controls() {
  auto& s = nw::Input::current().scripted();
  s.release_axis("Horizontal");
  s.release_axis("Vertical");
  if (nitrous_held_) s.key_up(nw::Key::N);
  nitrous_held_ = false;
}

void Autopilot::scene_loaded() {
  ride_over_ = false;
  spots_.reserve(256);  // a ride has a few dozen cans and dynamite in view at most
  next_progress_ = nw::real_time() + progress_every_;
  if (nitrous_held_) {
    nw::Input::current().scripted().key_up(nw::Key::N);
    nitrous_held_ = false;
  }
}

float Autopilot::choose_lane(const glm::vec3& bike, float speed) const {
  const float reach = std::max(kMinLookAhead, speed * kLookAheadSeconds) + 20.0f;
  float lo = -16.0f, hi = 16.0f;
  if (auto* rider = nw::world().find_of_type<playerBIKEControl>(); rider && rider->limits.size() >= 2) {
    lo = rider->limits[0];
    hi = rider->limits[1];
  }
  // Cost of riding at x: blocked by what lies ahead, drawn by prizes, and a
  // little by how far it is from where the bike already is.
  struct Blocker {
    float x0, x1, z;
  };
  Blocker blockers[64];
  int nb = 0;
  for (nw::Component* c : trafficCar::static_class().instances()) {
    if (nb == 64) break;
    auto& o = c->object();
    if (!o.active_in_hierarchy()) continue;
    const nw::Aabb b = bounds_of(o);
    // Vehicles just behind count too: early in a ride some are faster than the bike.
    if (b.max.z < bike.z - 15.0f || b.min.z > bike.z + reach) continue;
    blockers[nb++] = {b.min.x, b.max.x, std::max(0.0f, b.min.z - bike.z)};
  }
  struct Prize {
    float x, z;
  };
  Prize prizes[32];
  int np = 0;
  // Coins are listed in spawn order, which is road order: walk back from the
  // newest and stop at the first one well behind the bike, so the thousands
  // left behind on a long ride cost nothing.
  const auto& coins = coinControl::static_class().instances();
  for (size_t i = coins.size(); i-- > 0 && np < 32;) {
    auto& o = coins[i]->object();
    const glm::vec3 p = o.transform().position();
    if (p.z < bike.z - 200.0f) break;
    if (!o.active_in_hierarchy() || p.z < bike.z || p.z > bike.z + reach) continue;
    prizes[np++] = {p.x, p.z - bike.z};
  }
  for (const Spot& spot : spots_) {
    if (spot.z < bike.z || spot.z > bike.z + reach) continue;
    if (spot.hazard && nb < 64) blockers[nb++] = {spot.x - 1.5f, spot.x + 1.5f, spot.z - bike.z};
    else if (!spot.hazard && np < 32) prizes[np++] = {spot.x, spot.z - bike.z};
  }
  float best_x = bike.x, best_cost = 1e30f;
  for (float x = lo; x <= hi + 1e-3f; x += kLaneStep) {
    float cost = std::abs(x - bike.x) * 0.4f;
    for (int i = 0; i < nb; ++i) {
      const Blocker& b = blockers[i];
      if (x + kBikeHalfWidth + kMargin > b.x0 && x - kBikeHalfWidth - kMargin < b.x1)
        cost += 1000.0f / (1.0f + b.z * 0.02f);
    }
    for (int i = 0; i < np; ++i)
      if (std::abs(prizes[i].x - x) < 2.5f) cost -= 30.0f / (1.0f + prizes[i].z * 0.02f);
    if (cost < best_cost) {
      best_cost = cost;
      best_x = x;
    }
  }
  return best_x;
}

void Autopilot::drive() {
  auto* rider = nw::world().find_of_type<playerBIKEControl>();
  auto& s = nw::Input::current().scripted();
  if (!rider || GamePlayController::isGameEnded) {
    s.release_axis("Horizontal");
    s.release_axis("Vertical");
    return;
  }
  const glm::vec3 p = playerBIKEControl::thisPosition;
  const float speed = std::max(playerBIKEControl::CurrentBikeSpeed, 20.0f);
  const float target = choose_lane(p, speed);
  s.hold_axis("Horizontal", std::clamp((target - p.x) * 0.6f, -1.0f, 1.0f));
  // Brake when the bike is still far from a line that is clear.
  s.hold_axis("Vertical", std::abs(target - p.x) > 3.0f && speed > 90.0f ? -1.0f : 1.0f);
  // Nitrous on a clear road with a good meter; off when it runs low.
  const bool clear = std::abs(target - p.x) < 1.0f;
  const float meter = NitrousIndicator::NitrousCount;
  if (!nitrous_held_ && clear && meter > 40) {
    s.key_down(nw::Key::N);
    nitrous_held_ = true;
  } else if (nitrous_held_ && (meter < 5 || !clear)) {
    s.key_up(nw::Key::N);
    nitrous_held_ = false;
  }
}

void Autopilot::watch_for_end() {
  if (nw::world().current_scene_name() != "highWayGameplay") return;
  const bool crashed = GamePlayController::isGameEnded;
  const bool empty = playerBIKEControl::bikeFuel <= 0;
  if (!ride_over_ && (crashed || empty) && nw::world().find_of_type<playerBIKEControl>()) {
    ride_over_ = true;
    ended_at_ = nw::real_time();
    ++rides_;
    last_.distance = GamePlayController::distanceTravelled;
    last_.coins = GamePlayController::collectedCoinsCounts;
    last_.overtakes = GamePlayController::overTakes;
    last_.score = GamePlayController::score;
    last_.ended = crashed ? "crash" : "fuel";
    nw::log_printf("ride %d: distance %d m, coins %d, overtakes %d, score %d, ended by %s", rides_, last_.distance,
                   last_.coins, last_.overtakes, last_.score, last_.ended.c_str());
  }
  if (ride_over_ && restart_delay_ >= 0 && nw::real_time() - ended_at_ >= restart_delay_) {
    if (auto* restart = nw::world().find_by_name("Restart")) {
      nw::UiModule::press(*restart);
      ended_at_ = nw::real_time();  // try again later if the press did not take
    }
  }
}

void Autopilot::refresh_spots() {
  // Fuel cans and dynamite have no class of their own: look for them by tag
  // a few times a second rather than every frame, among the roadside pickups
  // (each carries a Destroyer), not every object: the coins a long ride
  // leaves behind would make this look dearer by the minute.
  spots_.clear();
  for (nw::Component* c : Destroyer::static_class().instances()) {
    nw::SceneObject& o = c->object();
    if (!o.active_in_hierarchy() || o.tag.empty()) continue;
    const bool hazard = is_hazard_tag(o.tag);
    if (!hazard && !is_fuel_tag(o.tag)) continue;
    const glm::vec3 p = o.transform().position();
    spots_.push_back({p.x, p.z, hazard});
  }
}

void Autopilot::frame_end() {
  watch_for_end();
  if (progress_every_ > 0 && !ride_over_ && nw::real_time() >= next_progress_ &&
      nw::world().find_of_type<playerBIKEControl>()) {
    next_progress_ = nw::real_time() + progress_every_;
    nw::log_printf("riding: %d m, %d coins, %d overtakes, speed %d, fuel %d", GamePlayController::distanceTravelled,
                   GamePlayController::collectedCoinsCounts, GamePlayController::overTakes, GamePlayController::speed,
                   int(playerBIKEControl::bikeFuel));
  }
  if (!enabled_) return;
  if (!nw::world().find_of_type<playerBIKEControl>()) {
    through_the_menus();
    return;
  }
  if (++frames_ % 30 == 0) refresh_spots();
  drive();
}

void Autopilot::through_the_menus() {
  // A player's shortest way to a ride: a tap a few times a second on the
  // furthest step that shows (an unowned bike: browse back to an owned one).
  if (nw::real_time() < next_menu_tap_) return;
  static const char* const kSteps[] = {"oneway", "touch", "Next", "BackArrow", "Play"};
  nw::World& w = nw::world();
  const nw::SceneObject* buy = w.find_by_name("BuyBike");
  for (const char* step : kSteps) {
    if (std::string_view(step) == "BackArrow" && !buy) continue;
    nw::SceneObject* o = w.find_by_name(step);
    // The same step again only after a while: "Play" waits for an interstitial.
    if (o && step == last_menu_tap_ && nw::real_time() < repeat_menu_tap_) return;
    if (o && nw::UiModule::press(*o)) {
      next_menu_tap_ = nw::real_time() + 0.25;
      repeat_menu_tap_ = nw::real_time() + 4.0;
      last_menu_tap_ = step;
      return;
    }
  }
}

}  // namespace nwg
