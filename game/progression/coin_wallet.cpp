#include "game/progression/coin_wallet.h"

#include "engine/input/input.h"
#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"
#include "game/common/settings.h"
#include "game/progression/coin_math.h"

void TotalCoins::reflect(nw::ClassBuilder<TotalCoins>& b) {
  b.process_value("staticInstance", &TotalCoins::staticInstance);
  b.field("totalCoins", &TotalCoins::totalCoins).field("coinsTxt", &TotalCoins::coinsTxt);
  b.op("UpdateCoins", &TotalCoins::UpdateCoins).op("AddCoins", &TotalCoins::AddCoins);
  b.op("deductCoins", &TotalCoins::deductCoins).op("ClearCoins", &TotalCoins::ClearCoins);
}

void TotalCoins::start() {
  staticInstance = this;
  UpdateCoins();
}

// Every panel where coins are spent has a wallet of its own: the one that
// shows is the one spent through, and its label is never stale.
void TotalCoins::on_enable() {
  if (!started()) return;  // the start step does it the first time
  staticInstance = this;
  UpdateCoins();
}

void TotalCoins::UpdateCoins() {
  totalCoins = nw::PrefStore::current().get_int("TotalCoins", 0);
  if (auto* t = coinsTxt.get()) t->set_text(nw::int_text(totalCoins));
}

void TotalCoins::AddCoins(int coins) {
  nwg::add_to_stored_coins(coins);
  UpdateCoins();
}

void TotalCoins::deductCoins(int coins) {
  nwg::add_to_stored_coins(-int64_t(coins));
  UpdateCoins();
}

int TotalCoins::getCoinCount() const { return nw::PrefStore::current().get_int("TotalCoins", 0); }

void TotalCoins::ClearCoins() {
  nw::PrefStore::current().erase_all();
  UpdateCoins();
}

void TotalCoins::update() {
  if (!nwg::Settings::devKeys) return;
  const auto& in = nw::Input::current();
  if (in.key_down(nw::Key::G)) AddCoins(1000);
  if (in.key_down(nw::Key::D)) nw::PrefStore::current().erase_all();
}
