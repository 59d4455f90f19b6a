// Scene objects: object NAME, count NAME, count tag:TAG.
#include <string_view>

#include "app/console/describe.h"
#include "app/console/requests.h"
#include "engine/core/world.h"

namespace nwa {
namespace {

void on_object(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "object NAME")) return;
  // Inactive objects included: a hidden panel is still worth asking about.
  write_object_fields(a.json(), r.console().world().find_any_by_name(r.arg(0)));
}

void on_count(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "count NAME | count tag:TAG")) return;
  std::string_view what = r.arg(0);
  bool by_tag = false;
  if (!r.quoted(0) && what.substr(0, 4) == "tag:") {
    by_tag = true;
    what.remove_prefix(4);
  }
  int64_t n = 0;
  r.console().world().each_object([&](const nw::SceneObject& o) {
    if (!o.active_in_hierarchy() || o.pending_destroy()) return;
    if ((by_tag ? o.tag : o.name) == what) ++n;
  });
  a.json().key("value").number(n);
}

}  // namespace

void add_object_requests(Console& c) {
  c.add_request("object", on_object);
  c.add_request("count", on_count);
}

}  // namespace nwa
