#pragma once
// The power-up shop of the menu scene, a 3D stage of its own far from the
// showroom, shown and hidden as one object ("StoreMenu", the shop panel):
//
//   StoreMenu       PurchaseItems, TotalCoins (a 3D label), MenuPanel
//     ShopCamera    PurchaseItems.Cam: draws only the shop's layer
//     the counter, the nitrous bottle and the magnet turning on their
//     pedestals, their names and prices, the nitrous stock, the magnet
//     level's four slots with the marks MagnetPower1..4 in front
//     BuyNitrous, BuyMagnet, BackBtn, OkayBtn   3D buttons with colliders
//
// "OkayBtn" reads "DONE" and returns to the main menu as "BackBtn" does.
#include "content/materials/menu_materials.h"

namespace nw {
class SceneObject;
class World;
}  // namespace nw
class PurchaseItems;

namespace nwc {

inline constexpr int kShopLayer = 8;  // only the shop's camera draws it

struct ShopRefs {
  nw::SceneObject* root = nullptr;  // inactive until "Store" is pressed
  PurchaseItems* shop = nullptr;
};

ShopRefs build_shop(nw::World& w, const MenuMaterials& mats, nw::SceneObject& main_menu_panel);

}  // namespace nwc
