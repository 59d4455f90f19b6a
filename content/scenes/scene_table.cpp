// The scene table in build order. The ride is built by its own builder; the
// start-up and menu scenes are stand-ins until their screens exist.
#include "content/scenes/scene_table.h"

#include "content/scenes/placeholder_scenes.h"
#include "content/scenes/ride_scene.h"
#include "engine/core/world.h"

namespace nwc {

void register_scenes(nw::World& w) {
  w.add_scene({"Startup", {}, build_startup_placeholder});
  w.add_scene({"MainMenu", {"mainMenu"}, build_menu_placeholder});
  w.add_scene({kRideSceneName, {}, build_ride_scene});
  w.add_scene({"LevelSelection", {}, {}});
}

}  // namespace nwc
