/*
 * Inspects a ride's controller, templates, sounds and scene objects and describes in plain text
 * what is absent or unsuitable. Each check appends to a shared list and carries on, so one run
 * reports many problems at once. ride_scene_problems is the widest entry: it takes in the template
 * and sound results and adds the gauge, camera and headset checks. The checks change nothing in
 * the scene, and logging is left to report_ride_problems.
 */
#include "content/templates/template_checks.h"

#include <algorithm>
#include <string_view>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "game/presentation/camera/ride_camera.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/ride_sounds.h"
#include "game/ride/coin.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/ride/road_block.h"
#include "game/ride/scenery/offscreen_destroyer.h"
#include "game/ride/traffic/close_call.h"
#include "game/ride/traffic/traffic_vehicle.h"
#include "game/vr/headset_scene_setup.h"

namespace nwc {
namespace {

using Problems = std::vector<std::string>;
using List = std::vector<nw::Ref<nw::SceneObject>>;

// Matches a part anywhere in the text, so a name such as "Magnet (Clone)" still counts as a
// magnet.
bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

std::string quoted(const nw::SceneObject& o) { return "'" + o.name + "'"; }

// A trigger collider on the object itself (the rider destroys the object it
// touched, so the trigger must not sit on a child).
const nw::Collider* own_trigger(const nw::SceneObject& o) {
  // Collects the object's own colliders and returns the first trigger, or null when there is none.
  // The pointer still belongs to the object.
  std::vector<nw::Collider*> cs;
  o.get_all(cs);
  for (auto* c : cs)
    if (c->is_trigger) return c;
  return nullptr;
}

// Props that must vanish once unseen need the remover and a renderer beside it.
void check_remover(Problems& out, const char* what, const nw::SceneObject& o) {
  // The two conditions are tested separately, so an object lacking both gets two messages.
  if (!o.get<Destroyer>())
    out.push_back(std::string(what) + " " + quoted(o) + " lacks a Destroyer (it would stay forever)");
  if (!o.get<nw::Renderer>())
    out.push_back(std::string(what) + " " + quoted(o) +
                  " lacks a renderer beside its Destroyer (it never leaves the view)");
}

void check_pickup(Problems& out, const char* what, const nw::SceneObject& o) {
  if (!own_trigger(o)) out.push_back(std::string(what) + " " + quoted(o) + " lacks a trigger collider on its root");
  check_remover(out, what, o);
}

// The entries a spawner can draw: all but the last (a list of one: entry 0).
size_t drawn(const List& l) { return l.size() < 2 ? l.size() : l.size() - 1; }

// Tests each bike template alone, then compares its steering limits with the controller's traffic
// lanes, since a lane outside them is one the bike cannot reach.
void check_bikes(Problems& out, const GamePlayController& c) {
  for (size_t i = 0; i < c.playerBIKEs.size(); ++i) {
    const nw::SceneObject* t = c.playerBIKEs[i].get();
    if (!t) continue;  // the controller's own check names empty entries
    for (const std::string& part : playerBIKEControl::missing_parts(*t))
      out.push_back("bike template " + quoted(*t) + " lacks " + part);
    if (!has(t->tag, "Player")) out.push_back("bike template " + quoted(*t) + " lacks the \"Player\" tag");
    if (const auto* rider = t->get<playerBIKEControl>()) {
      if (!rider->explosionParticle) out.push_back("bike template " + quoted(*t) + " lacks explosionParticle");
      // The lane test needs both a lower and an upper limit and is skipped with fewer than two. A
      // lane exactly on a limit is accepted: with limits -10 and 10, lane 10 passes and lane 12 is
      // reported.
      if (rider->limits.size() >= 2)
        for (float x : c.trafficPositions)
          if (x < rider->limits[0] || x > rider->limits[1]) {
            out.push_back("bike template " + quoted(*t) + ": traffic lane x = " + std::to_string(x) +
                          " lies outside its limits");
            // One lane is enough to report, so each bike gets at most one lane message.
            break;
          }
    }
  }
}

void check_traffic(Problems& out, const GamePlayController& c) {
  for (const auto& ref : c.trafficCars) {
    const nw::SceneObject* v = ref.get();
    if (!v) continue;
    // These messages are added as they come, without a prefix of their own.
    for (const std::string& p : trafficCar::missing_parts(*v)) out.push_back(p);
    // The speed is only tested when the component exists.
    if (const auto* car = v->get<trafficCar>(); car && car->speed <= 0)
      out.push_back("traffic vehicle " + quoted(*v) + " has no speed");
    // The close call counts more than CloseCall::kMinPass units ridden through
    // the volume, so the volume must be longer than that along the road.
    std::vector<CloseCall*> zones;
    v->get_all_in_children(zones, true);
    // One suitable box on any zone is enough. A box counts if it is a trigger and its z size times
    // the zone's world scale exceeds the minimum: a box 4 long under a scale of 2 counts as 8
    // units. Equal length is not enough.
    bool long_enough = false;
    for (const CloseCall* z : zones) {
      std::vector<nw::BoxCollider*> boxes;
      z->object().get_all(boxes);
      for (const auto* b : boxes)
        long_enough =
            long_enough || (b->is_trigger && b->size().z * z->transform().lossy_scale().z > CloseCall::kMinPass);
    }
    // The length message is only given when a zone exists, so a vehicle without any gets the first
    // message alone.
    if (zones.empty()) out.push_back("traffic vehicle " + quoted(*v) + " lacks a close-call volume (CloseCall)");
    else if (!long_enough)
      out.push_back("traffic vehicle " + quoted(*v) + ": its close-call trigger is not longer than " +
                    std::to_string(int(CloseCall::kMinPass)) + " units along the road");
  }
}

// Looks at each group's direct children. Children without the coin tag are passed over, so a group
// may hold other things, but at least one tagged coin is required.
void check_coins(Problems& out, const GamePlayController& c) {
  for (const auto& ref : c.coinsParent) {
    const nw::SceneObject* g = ref.get();
    if (!g) continue;
    int tagged = 0;
    for (nw::Transform* ch : g->transform().children()) {
      const nw::SceneObject& coin = ch->object();
      if (!has(coin.tag, "coin")) continue;
      ++tagged;
      const std::string who = "coin group " + quoted(*g) + ", coin " + quoted(coin);
      std::vector<nw::BoxCollider*> boxes;
      coin.get_all(boxes);
      // none_of is true for an empty list, so a coin with no box at all is reported as well. Other
      // collider shapes do not satisfy this check, unlike own_trigger.
      if (std::none_of(boxes.begin(), boxes.end(), [](const nw::BoxCollider* b) { return b->is_trigger; }))
        out.push_back(who + " lacks a box trigger");
      if (!coin.get<coinControl>()) out.push_back(who + " lacks coinControl");
      if (coin.get<Destroyer>()) out.push_back(who + " carries a Destroyer (coins stay until collected)");
    }
    if (tagged == 0) out.push_back("coin group " + quoted(*g) + " holds no coin tagged \"coin\"");
  }
}

// Checks every filled entry for its name and parts, but looks for the two kinds only among those
// that can be drawn.
void check_power_ups(Problems& out, const GamePlayController& c) {
  bool magnet = false, nitrous = false;
  for (size_t i = 0; i < c.powerPickups.size(); ++i) {
    const nw::SceneObject* p = c.powerPickups[i].get();
    if (!p) continue;
    const bool is_magnet = has(p->name, "Magnet"), is_nitrous = has(p->name, "InstantNitrous");
    // With just a magnet followed by a nitrous, only the first entry is drawn, so the nitrous is
    // reported as absent from the draw even though it is in the list. A further entry at the end
    // cures that.
    if (i < drawn(c.powerPickups)) magnet = magnet || is_magnet, nitrous = nitrous || is_nitrous;
    if (!is_magnet && !is_nitrous)
      out.push_back("power-up " + quoted(*p) + " lacks a name with \"Magnet\" or \"InstantNitrous\"");
    check_pickup(out, "power-up", *p);
  }
  if (!magnet) out.push_back("powerPickups: no magnet among the entries that are drawn");
  if (!nitrous) out.push_back("powerPickups: no instant nitrous among the entries that are drawn");
}

void check_dynamites(Problems& out, const GamePlayController& c) {
  // seen runs parallel to kinds: index 0 is the 25 kind, 1 the 50 and 2 the 100.
  const char* const kinds[] = {"Dynamite25", "Dynamite50", "Dynamite100"};
  bool seen[3] = {false, false, false};
  for (size_t i = 0; i < c.Dynamites.size(); ++i) {
    const nw::SceneObject* d = c.Dynamites[i].get();
    if (!d) continue;
    bool any = false;
    for (int k = 0; k < 3; ++k)
      if (has(d->tag, kinds[k])) {
        any = true;
        // The last entry must still have a valid tag but does not make its kind available. If each
        // entry carries one kind, at least four are needed for all three to pass.
        if (i < drawn(c.Dynamites)) seen[k] = true;
      }
    if (!any) out.push_back("dynamite " + quoted(*d) + " lacks a Dynamite25, Dynamite50 or Dynamite100 tag");
    check_pickup(out, "dynamite", *d);
  }
  for (int k = 0; k < 3; ++k)
    if (!seen[k]) out.push_back(std::string("Dynamites: no ") + kinds[k] + " among the entries that are drawn");
}

void check_props(Problems& out, const GamePlayController& c) {
  // Only entry 0 is examined. An empty list or an empty first entry adds no message at this point.
  if (!c.FuelCan.empty())
    if (const nw::SceneObject* f = c.FuelCan[0].get()) {
      if (!has(f->tag, "Fuel")) out.push_back("fuel can " + quoted(*f) + " lacks the \"Fuel\" tag");
      check_pickup(out, "fuel can", *f);
    }
  // Trees need no trigger, so they get the remover check instead of the full pickup check.
  for (const auto& ref : c.sideTres)
    if (const nw::SceneObject* t = ref.get()) check_remover(out, "tree", *t);
  for (const auto& ref : c.roadBlocks) {
    const nw::SceneObject* b = ref.get();
    if (!b) continue;
    const auto* gen = b->get<RoadGenerator>();
    if (!gen) {
      out.push_back("road block " + quoted(*b) + " lacks RoadGenerator");
      // The tests below read through gen, so a block without the component is left after this one
      // message.
      continue;
    }
    // Without a partner or a positive distance there is no block to move or no way forward to move
    // it, and without a trigger the bike's crossing goes unnoticed.
    if (!gen->otherRoadBlock) out.push_back("road block " + quoted(*b) + " lacks its partner (otherRoadBlock)");
    if (gen->BlockDistance <= 0) out.push_back("road block " + quoted(*b) + " lacks a BlockDistance");
    if (!own_trigger(*b)) out.push_back("road block " + quoted(*b) + " lacks a trigger collider");
  }
  if (!c.gameplayBtn) out.push_back("GamePlayController: gameplayBtn is not set");
  if (!c.imglowFuel) out.push_back("GamePlayController: imglowFuel is not set");
}

}  // namespace

// Starts from the controller's own list of problems and appends the template checks in a fixed
// order. The checks skip empty entries and leave them to that first list. An empty result means
// nothing was found.
std::vector<std::string> ride_template_problems(const GamePlayController& c) {
  Problems out = GamePlayController::missing_parts(c);
  check_bikes(out, c);
  check_traffic(out, c);
  check_coins(out, c);
  check_power_ups(out, c);
  check_dynamites(out, c);
  check_props(out, c);
  return out;
}

std::vector<std::string> sound_controller_problems(const SoundController& s) {
  Problems out;
  size_t sources = 0;
  // Only the first three slots count, and the size test keeps a shorter list from being read past
  // its end. If slot 1 is empty the count is 2, even when a fourth slot is filled.
  for (size_t i = 0; i < 3 && i < s.audioSources.size(); ++i) sources += s.audioSources[i] ? 1 : 0;
  if (sources < 3) out.push_back("SoundController: audioSources needs three sources, has " + std::to_string(sources));
  if (!s.boostAudioControl) out.push_back("SoundController: boostAudioControl is not set");
  // The clip is looked at only after the source is known to be set, which keeps a null source from
  // being read through.
  if (!s.lowFuelbeepAS) out.push_back("SoundController: lowFuelbeepAS is not set");
  else if (!s.lowFuelbeepAS->clip()) out.push_back("SoundController: the low-fuel beep source has no clip");
  if (!s.BgSoundsObj) out.push_back("SoundController: BgSoundsObj is not set");
  // Pairs each label with a pointer to the controller's field, so the loop tests the fields in
  // place without copying the clip handles. A new clip needs a line here to be checked.
  const std::pair<const char*, const nw::ClipPtr*> clips[] = {
      {"clickSound", &s.clickSound},       {"BIKECrashSound", &s.BIKECrashSound},
      {"BrakeSound", &s.BrakeSound},       {"gameOver", &s.gameOver},
      {"coinHitSound", &s.coinHitSound},   {"pickUpSound", &s.pickUpSound},
      {"dynamiteSound", &s.dynamiteSound}, {"gasPickup", &s.gasPickup}};
  for (const auto& [name, clip] : clips)
    if (!*clip) out.push_back(std::string("SoundController: no clip for ") + name);
  return out;
}

// Accepts a null sound controller and turns it into a message. The gauge and the headset setup are
// likewise reported when absent, while the bike camera is checked only if one is found.
std::vector<std::string> ride_scene_problems(const nw::World& w, const GamePlayController& c,
                                             const SoundController* s) {
  Problems out = ride_template_problems(c);
  if (!s) out.push_back("no SoundController in the scene");
  else
    for (std::string& p : sound_controller_problems(*s)) out.push_back(std::move(p));
  if (const auto* gauge = w.find_of_type<NitrousIndicator>())
    for (std::string& p : NitrousIndicator::missing_parts(*gauge)) out.push_back(std::move(p));
  else out.push_back("no NitrousIndicator in the scene");
  if (const auto* cam = w.find_of_type<BIKECamera>())
    for (std::string& p : BIKECamera::missing_parts(*cam)) out.push_back(std::move(p));
  // This looks for the tag alone, apart from the BIKECamera check above.
  if (!w.find_by_tag("MainCamera")) out.push_back("no camera tagged \"MainCamera\"");
  if (const auto* vr = w.find_of_type<vrConfig>())
    for (std::string& p : vrConfig::missing_parts(*vr)) out.push_back(std::move(p));
  else out.push_back("no vrConfig in the scene: a headset ride would never end");
  return out;
}

// Writes one log line per problem and returns how many there were, so 0 tells the caller that the
// list was empty.
size_t report_ride_problems(const std::vector<std::string>& problems) {
  for (const std::string& p : problems) nw::log_line("ride scene: " + p);
  return problems.size();
}

}  // namespace nwc
