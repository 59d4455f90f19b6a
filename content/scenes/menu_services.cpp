#include "content/scenes/menu_services.h"

#include "content/scenes/interface_kit.h"
#include "content/scenes/menu_panels.h"
#include "content/scenes/service_controls.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/frontend/menu_navigation.h"
#include "game/progression/garage.h"
#include "game/services/free_coins_promotion.h"
#include "game/services/leaderboard.h"
#include "game/services/rewarded_offer.h"

namespace nwc {
namespace {

constexpr int kRewardLayer = 3;  // over the garage's own dialogs (2)
constexpr int kPromoLayer = 1;
constexpr glm::vec4 kQuiet{0.25f, 0.29f, 0.36f, 1};  // secondary buttons, as the menu's own

nw::SceneObject& quiet(nw::SceneObject& b) {
  b.add<nw::Image>().set_color(kQuiet);
  return b;
}

// A button that runs `f` when clicked.
nw::SceneObject& button(ui::Kit& k, nw::SceneObject& parent, const char* name, const char* caption, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size, int font, std::function<void()> f) {
  // Anchored and pivoted at the same corner.
  nw::SceneObject& b = k.button(parent, name, caption, anchor, anchor, pos, size, font);
  b.get<nw::Button>()->on_click().add(std::move(f));
  return b;
}

}  // namespace

void add_menu_services(nw::World& w, MenuPanels& p) {
  ui::Kit k{w};

  // The main menu: the leaderboard and the gamepad line, lower right.
  LeaderBoardCounter& board = w.create("Leaderboard").add<LeaderBoardCounter>();
  nw::Ref<LeaderBoardCounter> board_ref(&board);
  quiet(button(k, *p.main_menu, "LeaderboardButton", "LEADERBOARD", {1, 0}, {-24, 48}, {220, 56}, 18, [board_ref] {
    if (auto* b = board_ref.get()) b->ShowLeaderBoard();
  }));
  add_gamepad_status(w, *p.main_menu, {1, 0}, {-24, 112});

  // The rewarded-video dialog, over everything of the menu.
  RewardVideoPanel& offer = build_reward_video_panel(w, *p.canvas, nullptr);
  nw::SceneObject& offer_panel = offer.object();
  MenuPanel& offer_keys = offer_panel.add<MenuPanel>();
  offer_keys.layer = kRewardLayer;
  offer_keys.defaultFocus = &offer.BtnVideo->object();
  offer_keys.backButton = &offer.BtnClose->object();
  nw::Ref<nw::SceneObject> offer_ref(&offer_panel);
  auto open_offer = [offer_ref] {
    if (auto* o = offer_ref.get()) o->set_active(true);
  };
  // With the coins in hand, straight to the road: the offer's Done opens the
  // traffic choice (the scene "LevelSelection") for the bike in the garage.
  if (nw::Transform* card = offer_panel.transform().find("RewardCard")) {
    nw::Ref<RewardVideoPanel> done_ref(&offer);
    quiet(button(k, card->object(), "BtnRide", "RIDE NOW >", {1, 1}, {-20, -16}, {170, 40}, 16, [done_ref, offer_ref] {
      if (auto* o = done_ref.get()) o->Done(offer_ref.get());
    }));
  }

  // The garage's top bar: free coins by video, left of the coins; the
  // promotion, right of BACK. They hang from those two, which the garage
  // builds before its dialogs, so a dialog covers them as it covers the rest.
  nw::Transform* coins = p.garage->transform().find("GarageCoins");
  nw::Transform* back = p.garage->transform().find("Back");
  nw::SceneObject& free_coins = k.button(coins ? coins->object() : *p.garage, "FreeCoins", "FREE COINS", {0, 0.5f},
                                         {1, 0.5f}, {-12, 0}, {180, 56}, 18);
  free_coins.get<nw::Button>()->on_click().add(open_offer);
  nw::SceneObject* pricetag =
      p.garage_logic && p.garage_logic->BikePriceText ? &p.garage_logic->BikePriceText->object() : nullptr;
  freeCoinsADpromotion& promo = build_free_coins_panel(w, *p.canvas, *p.garage, pricetag);
  MenuPanel& promo_keys = promo.object().add<MenuPanel>();
  promo_keys.layer = kPromoLayer;
  promo_keys.rayCamera = promo.uiCamera;
  if (nw::Transform* rig = promo.object().transform().find("PromoButtons3D"))
    if (nw::Transform* b = rig->find("BACK")) promo_keys.defaultFocus = promo_keys.backButton = &b->object();
  nw::Ref<nw::SceneObject> promo_ref(&promo.object()), garage_ref(p.garage);
  nw::SceneObject& more = quiet(k.button(back ? back->object() : *p.garage, "MoreCoins", "MORE COINS", {1, 0.5f},
                                         {0, 0.5f}, {12, 0}, {180, 56}, 18));
  more.get<nw::Button>()->on_click().add([promo_ref, garage_ref] {
    if (auto* g = garage_ref.get()) g->set_active(false);
    if (auto* o = promo_ref.get()) o->set_active(true);
  });

  // The insufficient-coins dialog: free coins, left of its OK.
  if (nw::SceneObject* poor = p.insufficient_dialog) {
    nw::Transform* box = poor->transform().find("InsufficientDialog Box");
    nw::Ref<nw::SceneObject> poor_ref(poor);
    button(k, box ? box->object() : *poor, "DialogFreeCoins", "FREE COINS", {0.5f, 0}, {-190, 28}, {160, 64}, 20,
           [poor_ref, open_offer] {
             if (auto* d = poor_ref.get()) d->set_active(false);
             open_offer();
           });
  }
}

}  // namespace nwc
