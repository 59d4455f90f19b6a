// The scene table in build order.
#include "content/scenes/scene_table.h"

#include "content/scenes/menu_scene.h"
#include "content/scenes/ride_scene.h"
#include "content/scenes/startup_scene.h"
#include "engine/core/world.h"

namespace nwc {

// The order of these calls is the scene index: Startup is 0, the menu 1, the ride 2. Inserting a
// scene ahead of others shifts their indices, so append new ones.
void register_scenes(nw::World& w) {
  w.add_scene({"Startup", {}, build_startup_scene});
  w.add_scene({kMenuSceneName, {"mainMenu"}, build_menu_scene});
  w.add_scene({kRideSceneName, {}, build_ride_scene});
  w.add_scene({kLevelSelectionSceneName, {}, build_level_selection_scene});
  w.add_scene({kLogoSplashSceneName, {}, build_logo_splash_scene});
}

}  // namespace nwc
