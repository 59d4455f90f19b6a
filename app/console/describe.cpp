/*
 * Writes scene objects and engine values as JSON by mutual recursion: write_object_fields hands
 * each component field to write_value, which hands a handle back to write_object. The depth passed
 * along grows by one with each object entered, and that is what ends the recursion when objects
 * refer to each other.
 */
#include "app/console/describe.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace nwa {
namespace {
constexpr int kFullDepth = 2;
}

// Gives null for a handle that no longer resolves, for an object or component on its way out, and
// for anything that is neither kind. Callers then write "exists": false, so a dying object already
// reads as gone.
nw::SceneObject* object_of_handle(nw::Handle h) {
  nw::Object* o = nw::ObjectTable::get(h);
  if (!o) return nullptr;
  if (auto* so = dynamic_cast<nw::SceneObject*>(o)) return so->pending_destroy() ? nullptr : so;
  if (auto* c = dynamic_cast<nw::Component*>(o)) {
    if (c->being_destroyed()) return nullptr;
    return c->object().pending_destroy() ? nullptr : &c->object();
  }
  return nullptr;
}

void write_object_fields(JsonWriter& w, const nw::SceneObject* o, int depth) {
  if (!o) {
    w.key("exists").boolean(false);
    return;
  }
  w.key("exists").boolean(true);
  w.key("name").string(o->name);
  w.key("id").number(uint64_t(o->seq()));  // for object #ID: clones share their template's name
  // The object asked for is at depth 0, so depths 0, 1 and 2 are written in full and depth 3 stops
  // after the id.
  if (depth > kFullDepth) return;
  w.key("active").boolean(o->active_self());
  w.key("activeInScene").boolean(o->active_in_hierarchy());
  w.key("tag").string(o->tag);
  const glm::vec3 p = o->transform().position();
  w.key("position").begin_array().number(double(p.x)).number(double(p.y)).number(double(p.z)).end_array();

  // Starts with the fixed keys, so a component field called "tag" is skipped instead of producing
  // a duplicate key in the JSON object.
  std::vector<std::string> seen = {"exists", "name", "id", "active", "activeInScene", "tag", "position"};
  nw::Description desc;
  for (const auto& c : o->components()) {
    if (!c) continue;
    desc.clear();
    c->describe(desc);
    for (const auto& [k, v] : desc) {
      if (std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
      seen.push_back(k);
      w.key(k);
      write_value(w, v, depth + 1);
    }
  }
}

void write_object(JsonWriter& w, const nw::SceneObject* o, int depth) {
  w.begin_object();
  write_object_fields(w, o, depth);
  w.end_object();
}

void write_value(JsonWriter& w, const nw::Value& v, int depth) {
  struct Visitor {
    JsonWriter& w;
    int depth;
    void operator()(std::monostate) { w.null(); }
    void operator()(bool b) { w.boolean(b); }
    void operator()(int64_t i) { w.number(i); }
    void operator()(double d) { w.number(d); }
    void operator()(const std::string& s) { w.string(s); }
    void operator()(nw::Handle h) { write_object(w, object_of_handle(h), depth); }
    void operator()(const nw::Value::Array& a) {
      w.begin_array();
      // Elements keep the array's own depth; only entering an object's fields raises it.
      for (const auto& x : a) write_value(w, x, depth);
      w.end_array();
    }
  };
  std::visit(Visitor{w, depth}, v.v);
}

}  // namespace nwa
