#pragma once
// The services' controls in the menu scene:
//   MainMenuPanel      LEADERBOARD (lower right) opens the leaderboard screen;
//                      the gamepad status line above it; the Leaderboard
//                      object signs in to the games services as the menu opens
//   GaragePanel        FREE COINS (top bar, left of the coins) opens the
//                      rewarded-video dialog; MORE COINS (top bar, right of
//                      BACK) the free-coins promotion in the garage's place
//     InsufficientDialog  FREE COINS (left of OK) closes the dialog and opens
//                         the rewarded-video dialog
//   RewardVideoPanel   the rewarded-video dialog over everything of the menu
//   freeCoinsADpromotion  the promotion, whose BACK leads back to the garage
// All of them take the keys and the pad like the menu's own panels.
namespace nw {
class World;
}

namespace nwc {

struct MenuPanels;

void add_menu_services(nw::World& w, MenuPanels& p);

}  // namespace nwc
