// The scene table in build order. The start-up scene is a stand-in until
// the start-up flow exists.
#include "content/scenes/scene_table.h"

#include "content/scenes/menu_scene.h"
#include "content/scenes/placeholder_scenes.h"
#include "content/scenes/ride_scene.h"
#include "engine/core/world.h"

namespace nwc {

void register_scenes(nw::World& w) {
  w.add_scene({"Startup", {}, build_startup_placeholder});
  w.add_scene({kMenuSceneName, {"mainMenu"}, build_menu_scene});
  w.add_scene({kRideSceneName, {}, build_ride_scene});
  w.add_scene({kLevelSelectionSceneName, {}, build_level_selection_scene});
}

}  // namespace nwc
