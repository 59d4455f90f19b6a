// Named values: get NAME, set NAME VALUE, and the engine's time values.
//
// NAME is looked up, in order, among the console's own values, the game's
// process-wide values, and then as Class.field on the first live instance of
// that class (or of a class derived from it) in scene order: the first one on
// an object active in the scene, else the first one at all (so a field of a
// panel that is hidden right now can still be read). Components and objects
// on their way out are skipped.
#include <cmath>
#include <optional>

#include "app/console/describe.h"
#include "app/console/requests.h"
#include "app/console/value_text.h"
#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/process_values.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/number_text.h"

namespace nwa {
namespace {

struct Resolved {
  std::function<nw::Value()> get;
  std::function<std::string(const nw::Value&)> set;  // empty: read-only
  bool setter_checks = false;                        // the console's own values check their input
};

nw::Component* first_live_instance(const nw::ClassInfo& cls) {
  nw::Component* active = nullptr;
  nw::Component* any = nullptr;
  for (const nw::ClassInfo* ci : nw::ClassRegistry::all()) {
    if (!ci->is_a(cls)) continue;
    // Each class's list is in scene order: its first active one is its best.
    for (nw::Component* c : ci->instances()) {
      if (c->being_destroyed() || c->object().pending_destroy()) continue;
      if (!any || c->order() < any->order()) any = c;
      if (c->object().active_in_hierarchy()) {
        if (!active || c->order() < active->order()) active = c;
        break;
      }
    }
  }
  return active ? active : any;
}

std::optional<Resolved> resolve(Console& con, const std::string& name, std::string& error) {
  if (const ConsoleValue* v = con.find_value(name)) return Resolved{v->get, v->set, true};
  if (const nw::ProcessValues::Entry* e = nw::ProcessValues::find(name)) {
    auto set = e->set;
    return Resolved{e->get, [set, name](const nw::Value& v) -> std::string {
                      return set(v) ? "" : "that value does not fit " + name;
                    }};
  }
  const size_t dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
    error = "no value named \"" + name + "\" (names are Class.field)";
    return std::nullopt;
  }
  const std::string cls_name = name.substr(0, dot), field_name = name.substr(dot + 1);
  const nw::ClassInfo* cls = nw::ClassRegistry::find(cls_name);
  if (!cls) {
    error = "no value named \"" + name + "\" (no class " + cls_name + ")";
    return std::nullopt;
  }
  const nw::FieldInfo* field = cls->find_field(field_name);
  if (!field) {
    error = cls_name + " has no field \"" + field_name + "\"";
    return std::nullopt;
  }
  nw::Component* c = first_live_instance(*cls);
  if (!c) {
    error = "no live " + cls_name + " in the scene";
    return std::nullopt;
  }
  // Hold the component by handle: a frame may run between get and set.
  const nw::Handle h = c->handle();
  auto comp = [h]() { return dynamic_cast<nw::Component*>(nw::ObjectTable::get(h)); };
  return Resolved{[comp, field] {
                    auto* x = comp();
                    return x ? field->get(*x) : nw::Value();
                  },
                  [comp, field, name](const nw::Value& v) -> std::string {
                    auto* x = comp();
                    if (!x) return "the " + name + " instance is gone";
                    return field->set(*x, v) ? "" : "that value does not fit " + name;
                  }};
}

const char* kind_name(const nw::Value& v) {
  switch (v.v.index()) {
    case 0: return "null";
    case 1: return "a boolean";
    case 2: return "an integer";
    case 3: return "a number";
    case 4: return "a string";
    case 5: return "an object reference";
    default: return "an array";
  }
}

// Whether `in` can replace `cur` without changing its kind. The field's own
// conversion has the last word; this catches what it would quietly accept:
// 2.5 into an integer, 7 into a boolean or an enumeration.
bool compatible(const nw::Value& cur, const nw::Value& in) {
  switch (cur.v.index()) {
    case 1:  // bool
      if (std::holds_alternative<bool>(in.v)) return true;
      if (auto* i = std::get_if<int64_t>(&in.v)) return *i == 0 || *i == 1;
      return false;
    case 2:  // integer
      if (std::holds_alternative<int64_t>(in.v)) return true;
      if (auto* d = std::get_if<double>(&in.v)) return std::floor(*d) == *d && std::fabs(*d) < 9.2e18;
      return false;
    case 3:  // number
      return in.is_number();
    case 4:  // string or enumeration name
      return in.string() != nullptr;
    case 0:
    case 5:  // reference
      return in.is_null() || in.handle();
    case 6: {
      auto* ca = cur.array();
      auto* ia = in.array();
      if (!ia) return false;
      if (ca->empty()) return true;
      for (size_t i = 0; i < ia->size(); ++i)
        if (!compatible(i < ca->size() ? (*ca)[i] : (*ca)[0], (*ia)[i])) return false;
      return true;
    }
  }
  return false;
}

void on_get(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "get NAME")) return;
  std::string error;
  auto v = resolve(r.console(), r.arg(0), error);
  if (!v) {
    a.fail(error);
    return;
  }
  a.json().key("value");
  write_value(a.json(), v->get());
}

void on_set(const Request& r, Answer& a) {
  if (r.argc() < 2) {
    a.fail("usage: set NAME VALUE");
    return;
  }
  // An unquoted value may hold spaces ([1, 2, 3]): the rest of the words.
  std::string text = r.arg(1);
  bool quoted = r.quoted(1);
  for (size_t i = 2; i < r.argc(); ++i) {
    if (quoted || r.quoted(i)) {
      a.fail("usage: set NAME VALUE (one value)");
      return;
    }
    text += ' ';
    text += r.arg(i);
  }
  ParsedValue pv = parse_value(text, quoted);
  if (!pv.ok()) {
    a.fail(pv.error);
    return;
  }
  std::string error;
  auto v = resolve(r.console(), r.arg(0), error);
  if (!v) {
    a.fail(error);
    return;
  }
  if (!v->set) {
    a.fail(r.arg(0) + " is read-only");
    return;
  }
  const nw::Value cur = v->setter_checks ? nw::Value() : v->get();
  if (!v->setter_checks && !compatible(cur, pv.value)) {
    a.fail(r.arg(0) + " holds " + kind_name(cur) + ", not " + kind_name(pv.value));
    return;
  }
  error = v->set(pv.value);
  if (!error.empty()) a.fail(error);
}

}  // namespace

void add_value_requests(Console& c) {
  c.add_request("get", on_get);
  c.add_request("set", on_set);
  nw::World& w = c.world();
  c.add_value("time.scale", {[&w] { return nw::Value(w.time().scale); },
                             [&w](const nw::Value& v) -> std::string {
                               if (!v.is_number() || !(v.number() >= 0) || !(v.number() <= nw::Time::kMaxScale))
                                 return "time.scale takes a number from 0 to " + nw::general_text(nw::Time::kMaxScale);
                               w.set_time_scale(float(v.number()));
                               return "";
                             }});
  c.add_value("time.game", {[&w] { return nw::Value(w.time().game); }, {}});
  c.add_value("time.real", {[&w] { return nw::Value(w.time().real); }, {}});
  c.add_value("time.sinceSceneLoad", {[&w] { return nw::Value(w.time().since_scene_load); }, {}});
  c.add_value("time.frame", {[&w] { return nw::Value(int64_t(w.time().frame)); }, {}});
}

}  // namespace nwa
