/*
 * Records the steering and traffic choices and passes control to a neighbouring panel by showing
 * it and hiding its own object. Steering goes to the stored preferences, the traffic mode to a
 * static that outlives the scene. Buttons arrive in OnClickGG and are told apart by object name,
 * so renaming one in the scene disconnects it.
 */
#include "game/frontend/mode_selection.h"

#include "engine/store/pref_store.h"
#include "game/frontend/back_key.h"

namespace {
void show(const nw::Ref<nw::SceneObject>& o, bool on) {
  if (auto* p = o.get()) p->set_active(on);
}
}  // namespace

void levelSelection::reflect(nw::ClassBuilder<levelSelection>& b) {
  b.process_value("trafficMode", &levelSelection::trafficMode);
  b.field("BIKESelection", &levelSelection::BIKESelection)
      .field("LoadingPanel", &levelSelection::LoadingPanel)
      .field("vrLoadingPanel", &levelSelection::vrLoadingPanel)
      .field("ControlPanel", &levelSelection::ControlPanel)
      .field("anim", &levelSelection::anim);
  b.op("SetControlType", &levelSelection::SetControlType).op("OnClickGG", &levelSelection::OnClickGG);
}

void levelSelection::SetControlType(int ct) {
  if (ct != 1 && ct != 2) return;
  nw::PrefStore::current().set_int("ControlType", ct);
  show(ControlPanel, false);
}

void levelSelection::OnClickGG(nw::SceneObject* obj) {
  if (!obj) return;
  const std::string& name = obj->name;
  if (name == "oneway") {
    // Set before show_loading, since showing the panel sets off the ride's load.
    trafficMode = 0;
    show_loading();
  } else if (name == "twoway") {
    trafficMode = 1;
    show_loading();
  } else if (name == "back") {
    show(BIKESelection, true);
    object().set_active(false);
  }
}

void levelSelection::show_loading() {
  // The loading panel starts the ride's load as soon as it is shown.
  const bool vr = nw::PrefStore::current().get_int("VR", 0) == 1;
  show(vr ? vrLoadingPanel : LoadingPanel, true);
  object().set_active(false);
}

void levelSelection::on_enable() {
  // Looked up again at each enable, replacing any value the field held; without a player the panel
  // just appears.
  anim = object().get<nw::AnimationPlayer>();
  if (auto* a = anim.get()) a->cross_fade("Run", 0.3f);
}

void levelSelection::update() {
  if (nwg::back_key_held()) {
    object().set_active(false);
    show(BIKESelection, true);
  }
}
