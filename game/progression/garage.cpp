/*
 * Runs the garage panel around one shared index, BIKEIndex, which selects the model, the table
 * row, the ownership key and the upgrade prices. Clicks arrive in OnClick and are routed by object
 * name to browsing, buying, upgrading or leaving. Browsing changes the index, swaps the model and
 * then redraws texts and buttons from the stored ownership. Buying a bike here goes no further
 * than setting a price and opening the confirmation dialog, while upgrades are handed to a
 * BikeSelectionPanel and the bars and prices are redrawn after success.
 */
#include "game/progression/garage.h"

#include "engine/input/input.h"
#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"
#include "game/common/settings.h"
#include "game/progression/coin_wallet.h"
#include "game/progression/purchase_dialog.h"
#include "game/progression/stored_arrays.h"

namespace {

// Index 2 shows the same speed text as index 1.
const BIKESelection::BikeEntry kBikes[BIKESelection::kBikeCount] = {
    {"Devorerivad", "120 kmh", " ", 0},          {"ZoziduVizov", "130 kmh", "3000 ", 3000},
    {"Zededovuvo", "130 kmh", "4500 ", 4500},    {"DeruzaVovuz", "140 kmh", "5000 ", 5000},
    {"DovedaZurezuv", "160 kmh", "5500 ", 5500}, {"RuvazaZizudud", "180 kmh", "6500 ", 6500},
};

// Unset references are skipped, so a scene may leave out parts of the panel.
void show(const nw::Ref<nw::SceneObject>& o, bool on) {
  if (auto* p = o.get()) p->set_active(on);
}

void set_text(const nw::Ref<nw::TextBase>& t, const std::string& s) {
  if (auto* label = t.get()) label->set_text(s);
}

// Null when the tag is not found or its object has no such panel; callers test for it.
BikeSelectionPanel* panel_tagged(const char* tag) {
  nw::SceneObject* o = nw::world().find_by_tag(tag);
  return o ? o->get<BikeSelectionPanel>() : nullptr;
}

}  // namespace

// Out-of-range indices give the nearest row: -1 gives row 0 and 6 gives row 5.
const BIKESelection::BikeEntry& BIKESelection::bike(int i) {
  return kBikes[i < 0 ? 0 : (i >= kBikeCount ? kBikeCount - 1 : i)];
}

std::string BIKESelection::ownership_key(int i) { return "isBIKE" + nw::int_text(i) + "Purchased"; }

// The free bike is answered before the store is read. For the others a stored 1 means owned, and a
// missing key reads as 0.
bool BIKESelection::owned(int i) { return i == 0 || nw::PrefStore::current().get_int(ownership_key(i), 0) == 1; }

void BIKESelection::reflect(nw::ClassBuilder<BIKESelection>& b) {
  b.process_value("BIKEIndex", &BIKESelection::BIKEIndex);
  b.field("_showcase", &BIKESelection::_showcase)
      .field("buyButton", &BIKESelection::buyButton)
      .field("playButton", &BIKESelection::playButton)
      .field("buyPopUp", &BIKESelection::buyPopUp)
      .field("bikeSelectionPanel", &BIKESelection::bikeSelectionPanel)
      .field("Buybuttons", &BIKESelection::Buybuttons)
      .field("mainmenu", &BIKESelection::mainmenu)
      .field("bikeSelection", &BIKESelection::bikeSelection)
      .field("InsufficientDialog", &BIKESelection::InsufficientDialog)
      .field("controlDial", &BIKESelection::controlDial)
      .field("vrControlDial", &BIKESelection::vrControlDial)
      .field("menuObj", &BIKESelection::menuObj)
      .field("BIKEMeshObjs", &BIKESelection::BIKEMeshObjs)
      .field("BikeSpeedText", &BIKESelection::BikeSpeedText)
      .field("BikePriceText", &BIKESelection::BikePriceText)
      .field("BikeNameText", &BIKESelection::BikeNameText)
      .field("Update1Price", &BIKESelection::Update1Price)
      .field("Update2Price", &BIKESelection::Update2Price)
      .field("Update3Price", &BIKESelection::Update3Price);
  b.op("OnClick", &BIKESelection::OnClick)
      .op("showNextBIKE", &BIKESelection::showNextBIKE)
      .op("showPreviousBIKE", &BIKESelection::showPreviousBIKE)
      .op("showBIKEINFO", &BIKESelection::showBIKEINFO)
      .op("purchaseBIKEs", &BIKESelection::purchaseBIKEs)
      .op("ConfigureUpdateBuyButtons", &BIKESelection::ConfigureUpdateBuyButtons)
      .op("setUpdatePrice", &BIKESelection::setUpdatePrice)
      .op("configUpgradePanel", &BIKESelection::configUpgradePanel)
      .op("EnableControlDial", &BIKESelection::EnableControlDial);
}

// ---------------------------------------------------------------- buttons

void BIKESelection::OnClick(nw::SceneObject* obj) {
  // The names compared below must match the scene objects exactly; a renamed button falls through
  // and does nothing.
  if (!obj) return;
  const std::string& name = obj->name;
  if (name == "NextArrow") {
    showNextBIKE();
  } else if (name == "BackArrow") {
    showPreviousBIKE();
  } else if (name == "BuyBike") {
    purchaseBIKEs();
    // purchaseBIKEs writes no ownership itself, so a bike that was not owned normally keeps its
    // buy button after this redraw.
    showBIKEINFO();
  } else if (name == "UpdateSpeed") {
    upgrade(&BikeSelectionPanel::UpdateSpeed, "SpeedSlider");
  } else if (name == "UpdateWheel") {
    upgrade(&BikeSelectionPanel::UpdateBrake, "BrakeSlider");
  } else if (name == "UpdateHandling") {
    upgrade(&BikeSelectionPanel::UpdateHandling, "HandlingSlider");
  } else if (name == "Back") {
    show(mainmenu, true);
    show(bikeSelection, false);
    show(_showcase, false);
  } else if (name == "Next") {
    show(controlDial, true);
    // Hides the object this component sits on, so the panel stops handling the back key while the
    // control selection shows.
    object().set_active(false);
    show(_showcase, false);
  }
}

// The purchase goes through the panel in bikeSelectionPanel, but the bar to redraw is looked up by
// tag and may belong to another panel. A refused purchase opens the dialog and redraws nothing.
void BIKESelection::upgrade(bool (BikeSelectionPanel::*buy)(), const char* tag) {
  BikeSelectionPanel* panel = bikeSelectionPanel.get();
  if (!panel) return;
  if (!(panel->*buy)()) {
    show(InsufficientDialog, true);
    return;
  }
  if (BikeSelectionPanel* drawn = panel_tagged(tag)) drawn->SetBikeSliderConfig(BIKEIndex);
  setUpdatePrice();
}

// ---------------------------------------------------------------- browsing

void BIKESelection::showNextBIKE() {
  const int n = int(BIKEMeshObjs.size());
  // Without models the index must stay put; showPreviousBIKE would otherwise leave it at -1.
  if (n == 0) return;
  BIKEIndex += 1;
  // Wraps on the number of models, not on kBikeCount: with six models, 5 becomes 6 and then 0.
  if (BIKEIndex >= n) BIKEIndex = 0;
  show_selected_model();
  showBIKEINFO();
}

void BIKESelection::showPreviousBIKE() {
  const int n = int(BIKEMeshObjs.size());
  if (n == 0) return;
  BIKEIndex -= 1;
  // Stepping back from 0 gives -1, which becomes 5 with six models.
  if (BIKEIndex < 0) BIKEIndex = n - 1;
  show_selected_model();
  showBIKEINFO();
}

void BIKESelection::show_selected_model() {
  // Hide them all first: the shown model's drive-in starts when it is enabled.
  for (const auto& m : BIKEMeshObjs) show(m, false);
  // BIKEIndex outlives the scene, so it is checked against this scene's model list before use.
  if (BIKEIndex >= 0 && size_t(BIKEIndex) < BIKEMeshObjs.size()) show(BIKEMeshObjs[size_t(BIKEIndex)], true);
}

void BIKESelection::showBIKEINFO() {
  const int i = BIKEIndex;
  // An index past the table leaves the previous texts and buttons on screen.
  if (i < 0 || i >= kBikeCount) return;
  const BikeEntry& e = kBikes[i];
  set_text(BikeNameText, e.name);
  set_text(BikeSpeedText, e.speedText);
  set_text(BikePriceText, e.priceText);
  const bool has_it = owned(i);
  // Play and buy are opposites, and the upgrade buttons follow ownership, so upgrades are offered
  // here for owned bikes alone.
  show(playButton, has_it);
  show(buyButton, !has_it);
  ConfigureUpdateBuyButtons(has_it);
}

// ---------------------------------------------------------------- buying

void BIKESelection::purchaseBIKEs() {
  const int i = BIKEIndex;
  // Index 0 is the free bike and is never offered for sale.
  if (i < 1 || i >= kBikeCount) return;
  const int32_t price = kBikes[i].price;
  // The wallet's cached balance: it is refreshed whenever a wallet shows.
  const TotalCoins* wallet = TotalCoins::staticInstance.get();
  const int32_t balance = wallet ? wallet->totalCoins : 0;
  // A balance equal to the price is enough: 3000 coins open the dialog for the 3000-coin bike.
  // With no wallet the balance counts as 0, so each paid bike ends in the insufficient-coins
  // dialog.
  if (balance < price) {
    show(InsufficientDialog, true);
    return;
  }
  // The price is set before the dialog is shown, so it is already in place when the dialog becomes
  // active.
  buyPopUP::BIKECost = price;
  show(buyPopUp, true);
}

void BIKESelection::ConfigureUpdateBuyButtons(bool on) {
  for (const auto& o : Buybuttons) show(o, on);
}

// ---------------------------------------------------------------- upgrades

void BIKESelection::setUpdatePrice() {
  // Same key that the bike catalogue writes after each upgrade: once the first speed upgrade is
  // paid, the first label reads 2000.
  const std::vector<int> prices = StoredArrays::GetIntArray("bikeupdateprice" + nw::int_text(BIKEIndex));
  // A bike without stats (the sixth) has no prices to show.
  const nw::Ref<nw::TextBase>* labels[3] = {&Update1Price, &Update2Price, &Update3Price};
  for (size_t k = 0; k < 3; ++k) set_text(*labels[k], k < prices.size() ? nw::int_text(prices[k]) : "-");
}

void BIKESelection::configUpgradePanel() {
  // Searches the world when no panel has been set, and keeps the result, because upgrade does
  // nothing without one.
  if (!bikeSelectionPanel) bikeSelectionPanel = nw::world().find_of_type<BikeSelectionPanel>();
  // Each stat bar has its own tagged panel, and all three are set to the selected bike; a missing
  // one is skipped.
  for (const char* tag : {"SpeedSlider", "BrakeSlider", "HandlingSlider"})
    if (BikeSelectionPanel* p = panel_tagged(tag)) p->SetBikeSliderConfig(BIKEIndex);
  setUpdatePrice();
}

void BIKESelection::EnableControlDial() {
  // Exactly one of the two dials shows.
  const bool vr = nw::PrefStore::current().get_int("VR", 0) == 1;
  // A stored 1 hides controlDial and shows vrControlDial; any other value, or no key, does the
  // reverse.
  show(vr ? controlDial : vrControlDial, false);
  show(vr ? vrControlDial : controlDial, true);
}

// ---------------------------------------------------------------- lifecycle

void BIKESelection::on_enable() {
  const int i = BIKEIndex;
  // For the free bike the buttons stay as they were when the panel was last open.
  if (i == 0) return;
  // Opposite to showBIKEINFO on purpose: reopening with an owned bike hides
  // the upgrade buttons until the player browses to it again.
  if (owned(i)) {
    show(playButton, true);
    show(buyButton, false);
    ConfigureUpdateBuyButtons(false);
  } else {
    ConfigureUpdateBuyButtons(true);
    show(buyButton, true);
    show(playButton, false);
  }
}

// Clears the back-key state so a press from this showing does not carry over into the next one.
void BIKESelection::on_disable() { back_.forget(); }

void BIKESelection::update() {
  if (back_.released()) {
    show(menuObj, true);
    object().set_active(false);
    // The panel has just been hidden, so the developer keys are not looked at in this frame.
    return;
  }
  if (!nwg::Settings::devKeys) return;
  const nw::Input& in = nw::Input::current();
  TotalCoins* wallet = TotalCoins::staticInstance.get();
  // The addition saturates, so repeated presses stop at the 32-bit maximum instead of wrapping.
  if (in.key_up(nw::Key::P) && wallet) wallet->AddCoins(999999);
  // ClearCoins erases the whole store, bike ownership and upgrades included, and then refreshes
  // the label. The erase after it covers the case where no wallet exists. BIKEIndex is not stored
  // and keeps its value.
  if (in.key_up(nw::Key::Q)) {
    if (wallet) wallet->ClearCoins();
    nw::PrefStore::current().erase_all();
  }
}
