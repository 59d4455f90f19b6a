#pragma once
// The game's scenes in build order; index 0 is the one loaded at start-up.
namespace nw {
class World;
}

namespace nwc {

void register_scenes(nw::World& w);

}  // namespace nwc
