#pragma once
// The menu scene, "MainMenu" (index 1 of the scene table, also loaded as
// "mainMenu"): the garage showroom (menu_showroom.h), the panels on one
// canvas (menu_panels.h), the power-up shop's stage (menu_shop.h), the keys
// and pad (MenuNavigation) and a sound controller for the shop's clicks.
// It opens on the main menu.
//
// "LevelSelection" is the same scene opened at the control and traffic
// selection for the bike already chosen (the flat or the headset dial, as
// "VR" says): the rewarded-video panel returns there, a player goes on to
// a ride from it or back to the garage.
namespace nw {
class World;
}

namespace nwc {

inline constexpr const char* kMenuSceneName = "MainMenu";
inline constexpr const char* kLevelSelectionSceneName = "LevelSelection";

void build_menu_scene(nw::World& w);
void build_level_selection_scene(nw::World& w);

}  // namespace nwc
