/*
 * Mirrors the shared fpsmode flag onto the enabled state of two cameras, at start and after each
 * switch. With the VR preference set, neither the key nor a direct SwitchCamera call changes
 * anything.
 */
#include "game/presentation/camera/person_view_switch.h"

#include "engine/input/input.h"
#include "engine/store/pref_store.h"

bool CameraModes::vr_mode() { return nw::PrefStore::current().get_int("VR", 0) != 0; }

nw::Camera* CameraModes::find_fps() {
  nw::SceneObject* o = nw::world().find_by_tag("FPS");
  return o ? o->get<nw::Camera>() : nullptr;
}

void CameraModes::apply() {
  if (auto* t = TPS.get()) t->set_enabled(!fpsmode);
  if (auto* f = FPS.get()) f->set_enabled(fpsmode);
}

void CameraModes::start() {
  FPS = find_fps();
  if (vr_mode()) {
    // The headset rig is the view; the first-person camera stays off.
    if (auto* f = FPS.get()) f->set_enabled(false);
    return;
  }
  apply();
}

void CameraModes::update() {
  if (!nw::Input::current().key(nw::Key::C) || !(nw::game_time() > double(DelayTimer))) return;
  if (!vr_mode()) SwitchCamera();
  // At game time 10 with SpawnRate 2 this gives 12, so a held key switches again just after 12.
  DelayTimer = float(nw::game_time()) + SpawnRate;
}

void CameraModes::SwitchCamera() {
  if (vr_mode()) return;
  if (!FPS) FPS = find_fps();
  fpsmode = !fpsmode;
  apply();
}
