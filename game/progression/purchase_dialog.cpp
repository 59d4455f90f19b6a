/*
 * Shows the price when a dialog is enabled and carries out its button by the clicked object's
 * name. The price and the bike index are process-wide values, so both must be set before the
 * dialog opens.
 */
#include "game/progression/purchase_dialog.h"

#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"
#include "game/progression/coin_math.h"
#include "game/progression/coin_wallet.h"
#include "game/progression/garage.h"

void buyPopUP::reflect(nw::ClassBuilder<buyPopUP>& b) {
  // Registered as a process value, not a field, because BIKECost is static and shared by both
  // dialogs.
  b.process_value("BIKECost", &buyPopUP::BIKECost);
  b.field("costText", &buyPopUP::costText)
      .field("PurchaseAcknowledgeDialog", &buyPopUP::PurchaseAcknowledgeDialog)
      .field("buyButton", &buyPopUP::buyButton)
      .field("playButton", &buyPopUP::playButton);
  b.op("OnClickGG", &buyPopUP::OnClickGG);
}

void buyPopUP::on_enable() {
  if (auto* t = costText.get()) {
    std::string s(" ");
    s += nw::int_text(BIKECost);
    t->set_text(s);
  }
}

void buyPopUP::OnClickGG(nw::SceneObject* go) {
  if (!go) return;
  const std::string& name = go->name;
  if (name == "Yes") {
    // The garage checked the balance when it offered the bike.
    nw::PrefStore::current().set_int(BIKESelection::ownership_key(BIKESelection::BIKEIndex), 1);
    // Without a live wallet the stored total is charged; the price is widened to 64 bits before it
    // is negated.
    if (auto* wallet = TotalCoins::staticInstance.get()) wallet->deductCoins(BIKECost);
    else nwg::add_to_stored_coins(-int64_t(BIKECost));
    object().set_active(false);
    if (auto* ack = PurchaseAcknowledgeDialog.get()) ack->set_active(true);
  } else if (name == "No") {
    object().set_active(false);
  } else if (name == "OK") {
    if (auto* b = buyButton.get()) b->set_active(false);
    if (auto* p = playButton.get()) p->set_active(true);
    object().set_active(false);
  }
}
