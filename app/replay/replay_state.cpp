/*
 * Turns the state of a finished run into a list of name and value texts, and compares two such
 * lists. capture_state() reads the world, the process-wide values and the store;
 * state_differences() matches the lines by name. Values are compared as plain text, so the way
 * each one is written decides what counts as equal.
 */
#include "app/replay/replay_state.h"

#include <cstring>
#include <map>

#include "app/console/describe.h"
#include "app/console/json.h"
#include "engine/core/process_values.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"

namespace nwa {
namespace {

// Floats compare by their bits: "the same position" means exactly the same.
std::string bits_of(float f) {
  // 1.0f gives "1065353216". 0.0f and -0.0f give "0" and "2147483648", so they differ here
  // although == calls them equal.
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return std::to_string(u);
}

std::string value_json(const nw::Value& v) {
  std::string out;
  JsonWriter w(out);
  write_value(w, v);
  return out;
}

}  // namespace

StateLines capture_state(nw::World& world, const nw::PrefStore& store) {
  StateLines out;
  const nw::Time& t = world.time();
  out.emplace_back("time.frame", std::to_string(t.frame));
  out.emplace_back("time.game", nw::general_text(t.game));
  out.emplace_back("time.real", nw::general_text(t.real));
  out.emplace_back("time.scale", nw::float_shortest(t.scale));
  out.emplace_back("scene", world.current_scene_name());
  // Draws from a copy, so that looking at the next number does not advance the world's own
  // generator.
  nw::Random copy = world.random();
  out.emplace_back("random.next", std::to_string(copy.next_u32()));
  for (const auto& e : nw::ProcessValues::all()) out.emplace_back("value " + e.name, value_json(e.get()));
  // The running number keeps names unique when objects share one: two called Cone become "object 4
  // Cone" and "object 5 Cone". An extra object therefore shifts the names of those visited after
  // it.
  size_t n = 0;
  world.each_object([&](const nw::SceneObject& o) {
    const glm::vec3 p = o.transform().position();
    out.emplace_back("object " + std::to_string(n++) + " " + o.name,
                     std::string(o.active_in_hierarchy() ? "active " : "inactive ") + bits_of(p.x) + " " +
                         bits_of(p.y) + " " + bits_of(p.z));
  });
  out.emplace_back("objects", std::to_string(n));
  store.each([&](const std::string& key, const nw::PrefStore::Value& v) {
    // The type is part of the text, so an integer 1 ("int 1") does not match a string "1" ("string
    // 1").
    if (const int32_t* i = std::get_if<int32_t>(&v)) out.emplace_back("pref " + key, "int " + std::to_string(*i));
    else if (const float* f = std::get_if<float>(&v)) out.emplace_back("pref " + key, "float " + bits_of(*f));
    else out.emplace_back("pref " + key, "string " + std::get<std::string>(v));
  });
  return out;
}

// Recorded lines are reported in their own order, then the replay's extras sorted by name. Names
// should be unique within a list, because the map holds one value for each.
std::vector<std::string> state_differences(const StateLines& recorded, const StateLines& replayed) {
  std::map<std::string, std::string> theirs(replayed.begin(), replayed.end());
  std::vector<std::string> out;
  for (const auto& [name, value] : recorded) {
    auto it = theirs.find(name);
    if (it == theirs.end()) {
      out.push_back(name + ": recorded " + value + ", missing in the replay");
      continue;
    }
    if (it->second != value) out.push_back(name + ": recorded " + value + ", replayed " + it->second);
    // Matched lines are taken out, so what remains after the loop exists only in the replay.
    theirs.erase(it);
  }
  for (const auto& [name, value] : theirs) out.push_back(name + ": only in the replay (" + value + ")");
  return out;
}

}  // namespace nwa
