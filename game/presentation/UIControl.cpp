#include "game/presentation/UIControl.h"

#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"
#include "game/ride/GamePlayController.h"

int UIControl::GetControllType() { return nw::PrefStore::current().get_int("ControlType", 2); }

void UIControl::showCoinAwardMessage() {
  // A close call while the previous message still shows is neither shown nor counted.
  auto* panel = messageParent.get();
  if (panel && panel->active_self()) return;
  GamePlayController::overTakes += 1;
  if (auto* t = coinMessageText.get()) t->set_text(nw::int_text(GamePlayController::overTakes));
  if (panel) panel->set_active(true);
}
