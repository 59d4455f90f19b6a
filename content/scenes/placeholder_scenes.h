#pragma once
// A stand-in for the menu scene until its screens exist: it offers the ride,
// so no flow of the game ends on an empty screen.
namespace nw {
class World;
}

namespace nwc {

void build_menu_placeholder(nw::World& w);

}  // namespace nwc
