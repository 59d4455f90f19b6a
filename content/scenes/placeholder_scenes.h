#pragma once
// The stand-in for the start-up scene until the start-up flow exists: the
// game's title, then the menu (or, with the autopilot riding, the ride).
namespace nw {
class World;
}

namespace nwc {

void build_startup_placeholder(nw::World& w);

}  // namespace nwc
