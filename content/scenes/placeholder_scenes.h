#pragma once
// Stand-ins for the start-up, menu and level-selection scenes until their
// screens exist: the start-up scene goes straight to a ride, and the menu
// offers the ride again, so no flow of the game ends on an empty screen.
namespace nw {
class World;
}

namespace nwc {

void build_startup_placeholder(nw::World& w);
void build_menu_placeholder(nw::World& w);

}  // namespace nwc
