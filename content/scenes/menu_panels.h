#pragma once
// The menu scene's interface on one screen-overlay canvas, in the ride
// HUD's look. Every panel is an object whose active flag shows it; panels a
// player moves between are siblings under the canvas, dialogs and overlays
// are children of the panel they belong to and close with it.
//
//   MenuCanvas
//     MainMenuPanel      MainMenu: Play, Store, RateUs, more, sound
//     GaragePanel        BIKESelection (and the garage's opening sound):
//                        Back, BackArrow, NextArrow, BuyBike, Next, Upgrade,
//                        the bike's name, speed and price, a TotalCoins
//       UpgradePanel     the stat bars tagged "SpeedSlider", "BrakeSlider",
//                        "HandlingSlider" (green, yellow, red), UpdateSpeed,
//                        UpdateWheel, UpdateHandling with their prices, CloseUpgrade
//       buyPopUp         buyPopUP: the price, Yes, No
//       PurchaseAcknowledgeDialog   buyPopUP: OK
//       InsufficientDialog          OK
//     SelectionPanel     levelSelection (controlDial): oneway, twoway, back
//       ControlPanel     tilt, touch (SetControlType 1 and 2)
//     VRSelectionPanel   levelSelection (vrControlDial), the same for the headset
//       VRControlPanel
//     RideLoadingPanel   LoadingSpin: the flat ride loading panel (levelSelection.LoadingPanel)
//     vrLoadingPanel     LoadingSpin: the headset one, one view per eye
//
// Room for controls other screens add: the main menu's lower right corner
// (LEADERBOARD), the garage's top bar beside BACK and left of the coins (MORE
// COINS, FREE COINS), the insufficient-coins dialog left of its OK button
// (FREE COINS); still free: the selection panels' top right corner, across
// from their BACK (a flat / headset choice before a ride).
#include <vector>

namespace nw {
class SceneObject;
class World;
}  // namespace nw
class MainMenu;
class BIKESelection;
class levelSelection;

namespace nwc {

struct MenuPanels {
  nw::SceneObject* canvas = nullptr;
  nw::SceneObject* main_menu = nullptr;
  MainMenu* menu = nullptr;
  nw::SceneObject* garage = nullptr;
  BIKESelection* garage_logic = nullptr;
  nw::SceneObject* upgrade = nullptr;
  nw::SceneObject* buy_dialog = nullptr;
  nw::SceneObject* ack_dialog = nullptr;
  nw::SceneObject* insufficient_dialog = nullptr;
  nw::SceneObject* selection = nullptr;     // controlDial
  nw::SceneObject* vr_selection = nullptr;  // vrControlDial
  levelSelection* selection_logic = nullptr;
  levelSelection* vr_selection_logic = nullptr;
  nw::SceneObject* loading = nullptr;
  nw::SceneObject* vr_loading = nullptr;
};

// The main menu and the garage with its overlays and dialogs.
void build_front_panels(nw::World& w, MenuPanels& p);
// The control and traffic selection, flat and headset, and the loading panels.
void build_selection_panels(nw::World& w, MenuPanels& p);

}  // namespace nwc
