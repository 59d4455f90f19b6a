/*
 * Keeps two toggles and one stored value in step. awake() sets the toggles from the store and
 * start() attaches the handlers. From then on a handler acts only when its toggle goes on: it
 * stores the choice, locks its own toggle, and frees and clears the other.
 */
#include "game/vr/headset_toggle.h"

#include "engine/store/pref_store.h"

void vrToggle::awake() {
  // The handlers are attached only at the start step, so showing the stored
  // choice here writes nothing back.
  const bool headset = nw::PrefStore::current().get_int("VR", 0) == 1;
  nw::Toggle* vr = vrTogglebtn.get();
  nw::Toggle* flat = simpleToggleButton.get();
  if (vr) {
    vr->set_is_on(headset);
    vr->set_interactable(!headset);
  }
  if (flat) {
    flat->set_is_on(!headset);
    flat->set_interactable(headset);
  }
}

void vrToggle::start() {
  // The strings are the operation names registered in reflect(), so a handler has to be renamed in
  // both places.
  if (nw::Toggle* vr = vrTogglebtn.get()) vr->add_listener(*this, "toggleValueChanged");
  if (nw::Toggle* flat = simpleToggleButton.get()) flat->add_listener(*this, "simpleValueChanged");
}

void vrToggle::toggleValueChanged(bool state) {
  if (!state) return;
  nw::PrefStore::current().set_int("VR", 1);
  nw::Toggle* vr = vrTogglebtn.get();
  nw::Toggle* flat = simpleToggleButton.get();
  if (flat) flat->set_interactable(true);
  if (vr) vr->set_interactable(false);
  if (flat) flat->set_is_on(false);  // its handler hears false and does nothing
}

void vrToggle::simpleValueChanged(bool state) {
  if (!state) return;
  nw::PrefStore::current().set_int("VR", 0);
  nw::Toggle* vr = vrTogglebtn.get();
  nw::Toggle* flat = simpleToggleButton.get();
  if (flat) flat->set_interactable(false);
  // Switching the headset toggle off calls toggleValueChanged(false), which returns at once, so
  // the 0 just stored stays.
  if (vr) vr->set_is_on(false);
  if (vr) vr->set_interactable(true);
}
