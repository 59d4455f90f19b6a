// Placeholder scene table: the four scenes in build order, still empty.
#include "content/scenes/scene_table.h"

#include "engine/core/world.h"

namespace nwc {

void register_scenes(nw::World& w) {
  w.add_scene({"Startup", {}, {}});
  w.add_scene({"MainMenu", {"mainMenu"}, {}});
  w.add_scene({"highWayGameplay", {}, {}});
  w.add_scene({"LevelSelection", {}, {}});
}

}  // namespace nwc
