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

// A button that runs `f` when clicked.
nw::SceneObject& button(ui::Kit& k, nw::SceneObject& parent, const char* name, const char* caption, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size, int font, std::function<void()> f) {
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
  button(k, *p.main_menu, "LeaderboardButton", "LEADERBOARD", {1, 0}, {-24, 48}, {220, 56}, 18, [board_ref] {
    if (auto* b = board_ref.get()) b->ShowLeaderBoard();
  });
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

  // The garage's top bar: free coins by video, left of the coins; the
  // promotion, right of BACK.
  button(k, *p.garage, "FreeCoins", "FREE COINS", {1, 1}, {-236, -24}, {180, 56}, 18, open_offer);
  nw::SceneObject* pricetag =
      p.garage_logic && p.garage_logic->BikePriceText ? &p.garage_logic->BikePriceText->object() : nullptr;
  freeCoinsADpromotion& promo = build_free_coins_panel(w, *p.canvas, *p.garage, pricetag);
  MenuPanel& promo_keys = promo.object().add<MenuPanel>();
  promo_keys.layer = kPromoLayer;
  promo_keys.rayCamera = promo.uiCamera;
  if (nw::Transform* rig = promo.object().transform().find("PromoButtons3D"))
    if (nw::Transform* back = rig->find("BACK")) promo_keys.defaultFocus = promo_keys.backButton = &back->object();
  nw::Ref<nw::SceneObject> promo_ref(&promo.object()), garage_ref(p.garage);
  button(k, *p.garage, "MoreCoins", "MORE COINS", {0, 1}, {196, -24}, {180, 56}, 18, [promo_ref, garage_ref] {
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
