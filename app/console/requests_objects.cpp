// Scene objects: object NAME | object #ID, objects NAME | objects tag:TAG,
// count NAME | count tag:TAG.
#include <charconv>
#include <string_view>

#include "app/console/describe.h"
#include "app/console/requests.h"
#include "engine/core/world.h"

namespace nwa {
namespace {

// An unquoted "tag:TAG" selects by tag; any other word (a quoted "tag:x"
// too) is a name.
struct Selector {
  std::string_view text;
  bool by_tag = false;
  bool matches(const nw::SceneObject& o) const { return (by_tag ? o.tag : o.name) == text; }
};

Selector selector(const Request& r, size_t i) {
  Selector s{r.arg(i)};
  if (!r.quoted(i) && s.text.substr(0, 4) == "tag:") {
    s.by_tag = true;
    s.text.remove_prefix(4);
  }
  return s;
}

// The object whose id (its creation number in the world, as `objects` and
// every description give it) is `id`; null once it is gone.
const nw::SceneObject* object_by_id(const nw::World& w, uint64_t id) {
  const nw::SceneObject* found = nullptr;
  w.each_object([&](const nw::SceneObject& o) {
    if (!found && o.seq() == id && !o.pending_destroy()) found = &o;
  });
  return found;
}

void on_object(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "object NAME | object #ID")) return;
  const std::string& word = r.arg(0);
  if (!r.quoted(0) && !word.empty() && word[0] == '#') {
    uint64_t id = 0;
    const char* end = word.data() + word.size();
    const auto [p, ec] = std::from_chars(word.data() + 1, end, id);
    if (ec != std::errc() || p != end || word.size() == 1) {
      a.fail("object: \"" + word + "\" is not an object id: # and the id that objects NAME answers");
      return;
    }
    write_object_fields(a.json(), object_by_id(r.console().world(), id));
    return;
  }
  // Inactive objects included: a hidden panel is still worth asking about.
  write_object_fields(a.json(), r.console().world().find_any_by_name(word));
}

// Every live object that matches, inactive ones (a template) included, in
// scene order: the order the objects were made in.
void on_objects(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "objects NAME | objects tag:TAG")) return;
  const Selector s = selector(r, 0);
  JsonWriter& j = a.json();
  j.key("objects").begin_array();
  r.console().world().each_object([&](const nw::SceneObject& o) {
    if (o.pending_destroy() || !s.matches(o)) return;
    const glm::vec3 p = o.transform().position();
    j.begin_object();
    j.key("id").number(uint64_t(o.seq()));
    j.key("name").string(o.name);
    j.key("tag").string(o.tag);
    j.key("position").begin_array().number(double(p.x)).number(double(p.y)).number(double(p.z)).end_array();
    j.key("active").boolean(o.active_self());
    j.key("activeInScene").boolean(o.active_in_hierarchy());
    j.end_object();
  });
  j.end_array();
}

void on_count(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "count NAME | count tag:TAG")) return;
  const Selector s = selector(r, 0);
  int64_t n = 0;
  r.console().world().each_object([&](const nw::SceneObject& o) {
    if (o.active_in_hierarchy() && !o.pending_destroy() && s.matches(o)) ++n;
  });
  a.json().key("value").number(n);
}

}  // namespace

void add_object_requests(Console& c) {
  c.add_request("object", on_object);
  c.add_request("objects", on_objects);
  c.add_request("count", on_count);
}

}  // namespace nwa
