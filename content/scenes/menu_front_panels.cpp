// The main menu and the garage's panels (content/scenes/menu_panels.h).
#include <string>

#include "content/content_cache.h"
#include "content/scenes/interface_kit.h"
#include "content/scenes/menu_panels.h"
#include "content/scenes/menu_wiring.h"
#include "content/sounds/sound_bank.h"
#include "content/textures/menu_textures.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/menu_navigation.h"
#include "game/progression/coin_wallet.h"
#include "game/progression/garage.h"
#include "game/progression/purchase_dialog.h"
#include "game/progression/stat_bars.h"

namespace nwc {
namespace {

using namespace ui;
using nw::TextAlign;

// The stat bars' colours, matching the legend "now / next / max" in the order green, yellow, red.
// kGreen also colours the card's OWNED text.
constexpr glm::vec4 kGreen{0.2f, 0.82f, 0.32f, 1};
constexpr glm::vec4 kYellow{0.98f, 0.84f, 0.18f, 1};
constexpr glm::vec4 kRed{0.86f, 0.2f, 0.16f, 1};
constexpr glm::vec4 kTrack{0.02f, 0.02f, 0.03f, 0.7f};
constexpr glm::vec4 kQuiet{0.25f, 0.29f, 0.36f, 1};  // secondary buttons
// Dialogs and the upgrade panel: nearly opaque, so the showroom behind them
// does not run through their text and buttons.
constexpr glm::vec4 kDialog{0.08f, 0.09f, 0.12f, 0.96f};

// One cache key serves the wallet, the prices and the cost tag, so they all ask for the same
// texture. The lambda is the recipe handed to the cache along with the key.
nw::TextureRef coin_icon(nw::World& w) {
  return cache(w).texture("menu.coin", [] { return tex::coin_icon(); });
}

// A button in the secondary look (back, close, small options).
nw::SceneObject& quiet(nw::SceneObject& b) {
  // The Image goes on the button's own object, and the button is returned so that the call can
  // wrap k.button. upgrade_row relies on this when it fetches the Image back with get.
  b.add<nw::Image>().set_color(kQuiet);
  return b;
}

// Makes a panel reachable by keys and pad. The layers used here are 0 for a page, 1 for the
// upgrade overlay and 2 for the dialogs above it. The component is returned so that callers with a
// way out can set backButton; the two pages leave it unset.
MenuPanel& panel_keys(nw::SceneObject& o, int layer, nw::SceneObject* first) {
  auto& p = o.add<MenuPanel>();
  p.layer = layer;
  p.defaultFocus = first;
  return p;
}

// The coins to spend, top right.
TotalCoins& coin_box(Kit& ui, nw::SceneObject& parent, const std::string& name) {
  // Anchor and pivot are both the top right corner, so the offset is the gap between corners: on a
  // parent 1280 wide the box runs from 1056 to 1256.
  nw::SceneObject& box = ui.rect(parent, name, {1, 1}, {1, 1}, {-24, -24}, {200, 56});
  ui.picture(box, kPanel);
  ui.picture(ui.rect(box, name + " Icon", {0, 0.5f}, {0, 0.5f}, {12, 0}, {34, 34}), kWhite)
      .set_texture(coin_icon(ui.w));
  nw::Text& label =
      ui.label(box, name + " Count", "0", {1, 0.5f}, {1, 0.5f}, {-14, 0}, {140, 44}, 28, TextAlign::MiddleRight, kCoin);
  auto& wallet = box.add<TotalCoins>();
  wallet.coinsTxt = &label;
  return wallet;
}

// A dialog: a dim backdrop over the whole screen that keeps presses off what
// lies beneath, and a box in the middle.
nw::SceneObject& dialog(Kit& ui, nw::SceneObject& parent, const std::string& name, const std::string& title,
                        const std::string& note, nw::SceneObject*& box_out) {
  // Two objects come out of this: the returned backdrop is the one to show, hide and hang logic
  // on, while box_out is where the caller puts its buttons. The dialog starts hidden, and callers
  // fill it in that state.
  nw::SceneObject& d = ui.fill(parent, name);
  ui.picture(d, kBackdrop, true);
  nw::SceneObject& box = ui.rect(d, name + " Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 300});
  ui.picture(box, kDialog, true);
  ui.label(box, name + " Title", title, {0.5f, 1}, {0.5f, 1}, {0, -22}, {520, 50}, 36, TextAlign::MiddleCenter,
           kAccent);
  ui.label(box, name + " Note", note, {0.5f, 1}, {0.5f, 1}, {0, -78}, {520, 30}, 18, TextAlign::MiddleCenter, kDim);
  d.add<CloseWithPanel>();
  d.set_active(false);
  box_out = &box;
  return d;
}

// Builds the opening page and records it in p.main_menu and p.menu, which the scene later uses to
// connect the shop and the garage. p.canvas must be set before the call.
void build_main_menu(Kit& ui, MenuPanels& p) {
  nw::SceneObject& panel = ui.fill(*p.canvas, "MainMenuPanel");
  MainMenu& menu = panel.add<MainMenu>();
  p.main_menu = &panel;
  p.menu = &menu;
  // The kit carries the handler and the operation, so the buttons made from it below report to the
  // same MainMenu operation. They differ here just in name, caption and place.
  Kit k{ui.w, &menu, "MenuClickGG"};

  // A dark band down the left keeps the titles readable over the showroom.
  nw::SceneObject& band = k.rect(panel, "MenuBand", {0, 0}, {0, 0}, {0, 0}, {520, 0});
  // The anchors now span the parent's full height, so the size delta's y of 0 means "as tall as
  // the parent" while x stays a fixed 520.
  band.get<nw::RectTransform>()->set_anchors({0, 0}, {0, 1});
  band.get<nw::RectTransform>()->set_size_delta({520, 0});
  k.picture(band, glm::vec4(0.02f, 0.02f, 0.04f, 0.55f));
  k.label(panel, "GameTitle", "NITROWAY", {0, 1}, {0, 1}, {56, -48}, {460, 96}, 76, TextAlign::MiddleLeft, kWhite);
  k.label(panel, "GameSubtitle", "RIDE  THE  ENDLESS  HIGHWAY", {0, 1}, {0, 1}, {60, -140}, {460, 30}, 18,
          TextAlign::MiddleLeft, kAccent);

  nw::SceneObject& play = k.button(panel, "Play", "PLAY", {0, 0.5f}, {0, 0.5f}, {56, 40}, {400, 96}, 40);
  k.button(panel, "Store", "POWER-UP SHOP", {0, 0.5f}, {0, 0.5f}, {56, -76}, {400, 72}, 26);
  // The three small buttons end flush with PLAY: 56 + 124 + 14 = 194, 194 + 124 + 14 = 332, and
  // 332 + 124 = 456, which is also 56 + 400.
  quiet(k.button(panel, "RateUs", "RATE US", {0, 0}, {0, 0}, {56, 48}, {124, 56}, 18));
  quiet(k.button(panel, "more", "MORE GAMES", {0, 0}, {0, 0}, {194, 48}, {124, 56}, 18));
  nw::SceneObject& sound = quiet(k.button(panel, "sound", "Sound Off", {0, 0}, {0, 0}, {332, 48}, {124, 56}, 18));
  // The kit names a button's caption object after the button plus " Label". The result of find is
  // used unchecked, so renaming the button means changing this string too.
  menu.sound = sound.transform().find("sound Label")->object().get<nw::Text>();
  panel_keys(panel, 0, &play);
}

// Builds one stat's row: caption, bars, price and button. The price parameter is an output, bound
// to one of the garage's UpdatePrice references, so the garage can reach the text created here.
void upgrade_row(Kit& ui, nw::SceneObject& panel, BIKESelection& garage, int row, const char* caption, const char* tag,
                 const char* button, nw::Ref<nw::TextBase>& price) {
  // Rows start at -84, -184 and -284 from the top of the box. The last button then spans -310 to
  // -358, just above DONE, whose top edge is at -374 in the 440 high box; a fourth row would not
  // fit.
  const float y = -84.0f - 100.0f * float(row);
  ui.label(panel, std::string(caption) + " Caption", caption, {0, 1}, {0, 1}, {28, y}, {200, 28}, 20,
           TextAlign::MiddleLeft, kDim);
  // The three bars over one track, longest (red, the maximum) at the back.
  nw::SceneObject& bars = ui.rect(panel, std::string(caption) + " Bars", {0, 1}, {0, 1}, {28, y - 38}, {230, 22});
  // The bars are looked up among shown objects, and this tag tells the three rows apart. It must
  // stay in step with the code that searches for it.
  bars.tag = tag;
  ui.picture(bars, kTrack);
  auto& stat = bars.add<BikeSelectionPanel>();
  const glm::vec4 colors[3] = {kRed, kYellow, kGreen};
  const char* names[3] = {"red", "yellow", "green"};
  // Later siblings draw over earlier ones, so red is made first and green last; the other way
  // round the longest bar would cover the shorter two.
  for (int i = 0; i < 3; ++i) {
    nw::SceneObject& bar =
        ui.rect(bars, std::string(caption) + " " + names[i], {0, 0.5f}, {0, 0.5f}, {0, 0}, {230, 22});
    ui.picture(bar, colors[i]);
    // A bar starts empty. Its pivot is on the left edge, so raising the x scale grows it to the
    // right: 0.5 would show 115 of the 230 units.
    bar.transform().set_local_scale({0, 1, 1});
    (i == 0 ? stat.red : i == 1 ? stat.yellow : stat.green) = &bar;
  }
  // Coin and number share one parent, so MaxedUpgradeRow can be given the whole price as a single
  // object.
  nw::SceneObject& tag_box = ui.rect(panel, std::string(caption) + " Price", {0, 1}, {0, 1}, {272, y - 34}, {96, 30});
  ui.picture(ui.rect(tag_box, std::string(caption) + " Coin", {0, 0.5f}, {0, 0.5f}, {0, 0}, {24, 24}), kWhite)
      .set_texture(coin_icon(ui.w));
  price = &ui.label(tag_box, std::string(caption) + " Price Text", "1000", {1, 0.5f}, {1, 0.5f}, {0, 0}, {68, 30}, 20,
                    TextAlign::MiddleRight, kCoin);
  // The kit passed in has no handler; this one sends the button's presses to the garage's OnClick.
  Kit k{ui.w, &garage, "OnClick"};
  nw::SceneObject& b = k.button(panel, button, "UPGRADE", {1, 1}, {1, 1}, {-24, y - 26}, {140, 48}, 18);
  auto& maxed = b.add<MaxedUpgradeRow>();
  maxed.green = stat.green;
  maxed.red = stat.red;
  maxed.price = &tag_box;
  maxed.caption = b.transform().find(std::string(button) + " Label")->object().get<nw::Text>();
  // The secondary look is added now but switched off, so the button starts in its normal look.
  // MaxedUpgradeRow keeps the Image as its quietFace.
  nw::Image* face = quiet(b).get<nw::Image>();
  face->set_enabled(false);
  maxed.quietFace = face;
}

// Builds the overlay inside the garage, hidden, with one row per stat and DONE to close it. The
// garage's arrows must already exist, because they are found by name below and used unchecked.
void build_upgrade_panel(Kit& ui, MenuPanels& p, BIKESelection& garage) {
  nw::SceneObject& overlay = ui.fill(*p.garage, "UpgradePanel");
  ui.picture(overlay, glm::vec4(0, 0, 0, 0.25f), true);  // modal: browsing waits until it closes
  // The box starts 96 below the top, clear of the coin box, which ends at 24 + 56 = 80.
  nw::SceneObject& box = ui.rect(overlay, "UpgradeBox", {1, 1}, {1, 1}, {-24, -96}, {540, 440});
  ui.picture(box, kDialog, true);
  ui.label(box, "UpgradeTitle", "UPGRADES", {0, 1}, {0, 1}, {28, -20}, {300, 44}, 32, TextAlign::MiddleLeft, kAccent);
  ui.label(box, "UpgradeLegend", "now  /  next  /  max", {1, 1}, {1, 1}, {-28, -28}, {220, 28}, 16,
           TextAlign::MiddleRight, kDim);
  // Row number, tag, button name and price reference belong together in each call. The brake row's
  // button is called UpdateWheel and its price goes to Update2Price.
  upgrade_row(ui, box, garage, 0, "SPEED", "SpeedSlider", "UpdateSpeed", garage.Update1Price);
  upgrade_row(ui, box, garage, 1, "BRAKE", "BrakeSlider", "UpdateWheel", garage.Update2Price);
  upgrade_row(ui, box, garage, 2, "HANDLING", "HandlingSlider", "UpdateHandling", garage.Update3Price);
  // The click listener keeps this reference and asks it for the object at each press, so a press
  // does nothing once the overlay is gone.
  nw::Ref<nw::SceneObject> self(&overlay);
  nw::SceneObject& close = quiet(ui.button(box, "CloseUpgrade", "DONE", {0.5f, 0}, {0.5f, 0}, {0, 18}, {200, 48}, 20));
  close.get<nw::Button>()->on_click().add([self] {
    if (auto* o = self.get()) o->set_active(false);
  });
  overlay.add<CloseWithPanel>();
  // Browsing waits while the panel shows the selected bike's bars.
  overlay.add<HideWhileShown>().targets = {&p.garage->transform().find("BackArrow")->object(),
                                           &p.garage->transform().find("NextArrow")->object()};
  // upgrade_row returns nothing, so the first button to focus is found by its name. Back on the
  // keys or pad is tied to DONE.
  panel_keys(overlay, 1, &box.transform().find("UpdateSpeed")->object()).backButton = &close;
  overlay.set_active(false);
  garage.bikeSelectionPanel = box.transform().find("SPEED Bars")->object().get<BikeSelectionPanel>();
  p.upgrade = &overlay;
}

// Builds the three dialogs as hidden children of the garage. The acknowledgement comes before the
// purchase dialog, because the latter's logic stores a reference to it.
void build_dialogs(Kit& ui, MenuPanels& p, BIKESelection& garage) {
  // Each dialog() call below overwrites this pointer, so a dialog's buttons have to be added
  // before the next dialog is built.
  nw::SceneObject* box = nullptr;
  // The purchase confirmation and the acknowledgement that follows.
  nw::SceneObject& ack = dialog(ui, *p.garage, "PurchaseAcknowledgeDialog", "IT'S YOURS!",
                                "Ride it now, or browse back to it to upgrade.", box);
  // The acknowledgement and the purchase dialog each carry a buyPopUP of their own, and each
  // dialog's buttons report to the one on their own backdrop.
  buyPopUP& ack_logic = ack.add<buyPopUP>();
  Kit ka{ui.w, &ack_logic, "OnClickGG"};
  nw::SceneObject& ok = ka.button(*box, "OK", "OK", {0.5f, 0}, {0.5f, 0}, {0, 28}, {220, 64}, 26);
  panel_keys(ack, 2, &ok).backButton = &ok;

  nw::SceneObject& buy = dialog(ui, *p.garage, "buyPopUp", "BUY THIS BIKE?", "", box);
  buyPopUP& buy_logic = buy.add<buyPopUP>();
  buy_logic.PurchaseAcknowledgeDialog = &ack;
  nw::SceneObject& cost = ui.rect(*box, "CostTag", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {240, 56});
  ui.picture(ui.rect(cost, "CostCoin", {0, 0.5f}, {0, 0.5f}, {10, 0}, {40, 40}), kWhite).set_texture(coin_icon(ui.w));
  buy_logic.costText =
      &ui.label(cost, "costText", " 0", {1, 0.5f}, {1, 0.5f}, {-10, 0}, {180, 56}, 40, TextAlign::MiddleRight, kCoin);
  Kit kb{ui.w, &buy_logic, "OnClickGG"};
  // The two buttons meet around the box's centre line: BUY has its right edge 12 to the left of it
  // and CANCEL its left edge 12 to the right, so in the 560 wide box they cover 68 to 268 and 292
  // to 492.
  nw::SceneObject& yes = kb.button(*box, "Yes", "BUY", {0.5f, 0}, {1, 0}, {-12, 28}, {200, 64}, 26);
  nw::SceneObject& no = quiet(kb.button(*box, "No", "CANCEL", {0.5f, 0}, {0, 0}, {12, 28}, {200, 64}, 22));
  // Focus starts on BUY, while back leads to CANCEL.
  panel_keys(buy, 2, &yes).backButton = &no;

  nw::SceneObject& poor = dialog(ui, *p.garage, "InsufficientDialog", "NOT ENOUGH COINS",
                                 "Every ride pays: its distance, coins and overtakes.", box);
  nw::Ref<nw::SceneObject> self(&poor);
  // This dialog needs no logic component: its button comes from the plain kit, and the listener
  // below just hides the dialog.
  nw::SceneObject& close = ui.button(*box, "OK", "OK", {0.5f, 0}, {0.5f, 0}, {0, 28}, {200, 64}, 26);
  close.get<nw::Button>()->on_click().add([self] {
    if (auto* o = self.get()) o->set_active(false);
  });
  panel_keys(poor, 2, &close).backButton = &close;

  // The garage gets the two dialogs that can answer a wish to buy; the acknowledgement is reached
  // through the purchase dialog's logic. The p fields serve the code that builds on these panels
  // later.
  garage.buyPopUp = &buy;
  garage.InsufficientDialog = &poor;
  p.buy_dialog = &buy;
  p.ack_dialog = &ack;
  p.insufficient_dialog = &poor;
}

// Builds the garage page around one BIKESelection. The page's own controls come first, then the
// overlay and the dialogs that refer to them, and the wiring that needs both sides comes last.
void build_garage(Kit& ui, MenuPanels& p) {
  nw::SceneObject& panel = ui.fill(*p.canvas, "GaragePanel");
  p.garage = &panel;
  // The garage's opening sound, played by the main menu's "Play".
  auto& sound = panel.add<nw::AudioSource>();
  sound.set_clip(sound_bank().power_up);
  sound.set_volume(0.6f);
  BIKESelection& garage = panel.add<BIKESelection>();
  p.garage_logic = &garage;
  garage.bikeSelection = &panel;
  Kit k{ui.w, &garage, "OnClick"};

  quiet(k.button(panel, "Back", "< BACK", {0, 1}, {0, 1}, {24, -24}, {160, 56}, 20));
  k.label(panel, "GarageTitle", "GARAGE", {0.5f, 1}, {0.5f, 1}, {0, -22}, {400, 60}, 44, TextAlign::MiddleCenter);
  coin_box(k, panel, "GarageCoins");
  nw::SceneObject& prev = k.button(panel, "BackArrow", "<", {0, 0.5f}, {0, 0.5f}, {24, 40}, {84, 120}, 56);
  k.button(panel, "NextArrow", ">", {1, 0.5f}, {1, 0.5f}, {-24, 40}, {84, 120}, 56);
  (void)prev;

  // The bike's card, bottom left.
  nw::SceneObject& card = k.rect(panel, "BikeCard", {0, 0}, {0, 0}, {24, 24}, {470, 176});
  k.picture(card, kPanel);
  // BIKEIndex belongs to the class and not to this component, so the selection is already known
  // here and the card opens with the right name, speed and price.
  garage.BikeNameText = &k.label(card, "BikeNameText", BIKESelection::bike(BIKESelection::BIKEIndex).name, {0, 1},
                                 {0, 1}, {22, -14}, {430, 54}, 40, TextAlign::MiddleLeft);
  k.label(card, "SpeedCaption", "TOP SPEED", {0, 0}, {0, 0}, {22, 64}, {150, 26}, 16, TextAlign::MiddleLeft, kDim);
  garage.BikeSpeedText = &k.label(card, "BikeSpeedText", BIKESelection::bike(BIKESelection::BIKEIndex).speedText,
                                  {0, 0}, {0, 0}, {22, 20}, {180, 44}, 30, TextAlign::MiddleLeft);
  k.label(card, "PriceCaption", "PRICE", {0, 0}, {0, 0}, {240, 64}, {150, 26}, 16, TextAlign::MiddleLeft, kDim);
  k.picture(k.rect(card, "PriceCoin", {0, 0}, {0, 0}, {240, 28}, {28, 28}), kWhite).set_texture(coin_icon(ui.w));
  nw::Text& price = k.label(card, "BikePriceText", BIKESelection::bike(BIKESelection::BIKEIndex).priceText, {0, 0},
                            {0, 0}, {276, 20}, {180, 44}, 30, TextAlign::MiddleLeft, kCoin);
  garage.BikePriceText = &price;
  // The coin and the number share their place on the card with OWNED, at x 240. This component
  // holds both sides, so that one can stand in for the other.
  auto& tag = card.add<OwnedPriceTag>();
  tag.price = {&card.transform().find("PriceCoin")->object(), &price.object()};
  tag.owned =
      &k.label(card, "OwnedText", "OWNED", {0, 0}, {0, 0}, {240, 20}, {200, 44}, 30, TextAlign::MiddleLeft, kGreen)
           .object();

  // Buy, ride and upgrade, bottom right: buy and ride share their place.
  nw::SceneObject& buy = k.button(panel, "BuyBike", "BUY", {1, 0}, {1, 0}, {-24, 24}, {260, 84}, 34);
  nw::SceneObject& next = k.button(panel, "Next", "RIDE  >", {1, 0}, {1, 0}, {-24, 24}, {260, 84}, 34);
  nw::SceneObject& upgrade = quiet(k.button(panel, "Upgrade", "UPGRADE", {1, 0}, {1, 0}, {-24, 124}, {260, 60}, 24));
  garage.buyButton = &buy;
  garage.playButton = &next;
  // Despite its name, the list holds the Upgrade button alone.
  garage.Buybuttons = {&upgrade};
  // The first look, for the bike already selected (a ride may have left
  // another one than the free one); showBIKEINFO takes over from there.
  const bool owned = BIKESelection::owned(BIKESelection::BIKEIndex);
  // An owned bike starts with RIDE and UPGRADE, any other with BUY alone. BUY and RIDE fill the
  // same rectangle, so they must not be shown together.
  buy.set_active(!owned);
  next.set_active(owned);
  upgrade.set_active(owned);

  // Has to follow the arrows, which it finds by name. The dialogs come after it, so they draw over
  // the overlay and the card.
  build_upgrade_panel(ui, p, garage);
  build_dialogs(ui, p, garage);
  // p.upgrade was filled in by build_upgrade_panel just above, so the Upgrade button cannot be
  // wired any earlier.
  nw::Ref<nw::SceneObject> overlay(p.upgrade);
  nw::Ref<BIKESelection> logic(&garage);
  upgrade.get<nw::Button>()->on_click().add([overlay, logic] {
    if (auto* o = overlay.get()) o->set_active(true);  // first: the bars are found among shown objects
    if (auto* g = logic.get()) g->configUpgradePanel();
  });
  // Both dialogs' logic gets the BUY and RIDE buttons, which are local to this function and so are
  // handed over here.
  for (auto* d : {p.buy_dialog, p.ack_dialog}) {
    buyPopUP* b = d->get<buyPopUP>();
    b->buyButton = &buy;
    b->playButton = &next;
  }
  panel_keys(panel, 0, &next);
  panel.set_active(false);
}

}  // namespace

// Needs p.canvas and fills in the main menu, garage and dialog fields of p. The selection panels
// and the shop read some of them, so this runs first. The shared kit has no handler; the builders
// make their own where presses must reach a component.
void build_front_panels(nw::World& w, MenuPanels& p) {
  Kit ui{w};
  build_main_menu(ui, p);
  build_garage(ui, p);
}

}  // namespace nwc
