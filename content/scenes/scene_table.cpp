// The scene table in build order. The ride is built by its own builder; the
// start-up, menu and mode-selection scenes are still empty placeholders.
#include "content/scenes/scene_table.h"

#include "content/scenes/ride_scene.h"
#include "engine/core/world.h"

namespace nwc {

void register_scenes(nw::World& w) {
  w.add_scene({"Startup", {}, {}});
  w.add_scene({"MainMenu", {"mainMenu"}, {}});
  w.add_scene({kRideSceneName, {}, build_ride_scene});
  w.add_scene({"LevelSelection", {}, {}});
}

}  // namespace nwc
