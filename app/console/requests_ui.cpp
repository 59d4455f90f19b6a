// press OBJECT: a player's tap on an interface control (a button's click, a
// toggle's turn-on). Controls in the 3D scene that the game finds by a ray
// are the game's to add: it replaces this handler with one that falls back
// to this behaviour.
#include "app/console/requests.h"
#include "engine/core/world.h"
#include "engine/ui/ui_module.h"

namespace nwa {
namespace {

void on_press(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "press OBJECT")) return;
  nw::World& w = r.console().world();
  nw::SceneObject* o = w.find_by_name(r.arg(0));
  if (!o) o = w.find_any_by_name(r.arg(0));
  if (!o) {
    a.fail("no object named \"" + r.arg(0) + "\"");
    return;
  }
  if (!nw::UiModule::press(*o)) a.fail("\"" + r.arg(0) + "\" is not a control that can be pressed now");
}

}  // namespace

void add_ui_requests(Console& c) { c.add_request("press", on_press); }

}  // namespace nwa
