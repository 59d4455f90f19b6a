// autopilot on|off: the bot rides through the same controls a player uses.
#include "app/console/requests.h"
#include "game/ride/autopilot.h"

namespace nwa {

void add_autopilot_requests(Console& c) {
  c.add_request("autopilot", [](const Request& r, Answer& a) {
    if (!check_argc(r, a, 1, 1, "autopilot on|off")) return;
    const std::string& w = r.arg(0);
    if (w != "on" && w != "off") {
      a.fail("autopilot: expected on or off, got \"" + w + "\"");
      return;
    }
    auto* pilot = nwg::Autopilot::current();
    if (!pilot) {
      a.fail("autopilot: not installed");
      return;
    }
    pilot->set_enabled(w == "on");
    a.json().key("enabled").boolean(pilot->enabled()).key("rides").number(int64_t(pilot->rides_finished()));
  });
}

}  // namespace nwa
