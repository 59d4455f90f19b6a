/*
 * Polls the consent result each frame and, once it allows going on, activates the ads object and
 * the splash through a routine. A stored decision is looked at first and ends the update early;
 * otherwise the gate's static state decides. adsActiveFlag marks the hand-over as done and keeps
 * later frames from repeating it.
 */
#include "game/frontend/startup_flow.h"

#include "engine/store/pref_store.h"
#include "game/services/consent_gate.h"

void flowManager::reflect(nw::ClassBuilder<flowManager>& b) {
  b.field("Splash", &flowManager::Splash)
      .field("AdsManger", &flowManager::AdsManger)
      .field("consent", &flowManager::consent)
      .field("adsActiveFlag", &flowManager::adsActiveFlag);
}

void flowManager::start() {
  for (auto* o : {Splash.get(), AdsManger.get(), consent.get()})
    if (o && !adsActiveFlag) o->set_active(false);
}

void flowManager::go_on() {
  // The routine sets the flag at the end of this frame, before the next update, so it is started
  // only once.
  if (!adsActiveFlag) start_routine(MovetoAdsManagerAndLoading());
}

void flowManager::update() {
  nw::PrefStore& prefs = nw::PrefStore::current();
  const int stored = prefs.get_int("consent", 0);
  if (stored == GDPRScript::kObtained || stored == GDPRScript::kNotRequired) {
    go_on();
    return;
  }
  switch (GDPRScript::CONSENT_STATE) {
    case GDPRScript::kRequired:
      if (auto* c = consent.get(); c && !c->active_in_hierarchy()) c->set_active(true);
      break;
    case GDPRScript::kObtained:
    case GDPRScript::kNotRequired:
      if (!adsActiveFlag) {
        // Stored so that the next launch takes the early return above.
        prefs.set_int("consent", GDPRScript::CONSENT_STATE);
        go_on();
      }
      break;
    case GDPRScript::kFailed: go_on(); break;  // the gate has stored 3 itself where it should
    default: break;
  }
}

nw::Routine flowManager::MovetoAdsManagerAndLoading() {
  co_await nw::end_of_frame();
  adsActiveFlag = true;
  // The ads object comes before the splash, which looks for the ads manager when its load starts.
  if (auto* a = AdsManger.get()) a->set_active(true);
  if (auto* s = Splash.get()) s->set_active(true);
}
