/*
 * Switches two groups of scene objects, flat and headset, against each other. awake() picks the
 * group from the stored setting and setNormalCanvasonPause() swaps them during the ride. Both end
 * methods show their object and start loadLevel(); the reloaded scene then chooses its group
 * afresh in awake().
 */
#include "game/vr/headset_scene_setup.h"

#include "engine/render/camera.h"
#include "engine/store/pref_store.h"

void vrConfig::reflect(nw::ClassBuilder<vrConfig>& b) {
  b.field("vrUI", &vrConfig::vrUI)
      .field("normalUI", &vrConfig::normalUI)
      .field("normalControls", &vrConfig::normalControls)
      .field("vrCamera", &vrConfig::vrCamera)
      .field("normalCamera", &vrConfig::normalCamera)
      .field("vrLevelUpobj", &vrConfig::vrLevelUpobj)
      .field("vrLevelFailobj", &vrConfig::vrLevelFailobj)
      .field("normalFrontTexture", &vrConfig::normalFrontTexture)
      .op("setNormalCanvasonPause", &vrConfig::setNormalCanvasonPause)
      .op("vrLevelFail", &vrConfig::vrLevelFail)
      .op("vrLevelUP", &vrConfig::vrLevelUP);
}

void vrConfig::show(const nw::Ref<nw::SceneObject>& o, bool on) {
  if (nw::SceneObject* p = o.get()) p->set_active(on);
}

// Only the camera component is switched, so the object's other components and its children stay as
// they are.
void vrConfig::flat_camera(bool on) {
  if (nw::SceneObject* o = normalCamera.get())
    if (auto* cam = o->get<nw::Camera>()) cam->set_enabled(on);
}

void vrConfig::awake() {
  const bool headset = nw::PrefStore::current().get_int("VR", 0) == 1;
  show(vrCamera, headset);
  flat_camera(!headset);
  show(normalUI, !headset);
  show(normalControls, !headset);
  show(vrUI, headset);
  show(normalFrontTexture, !headset);
}

// The stored mode is not consulted: false turns the headset group on even if the ride began flat,
// so this is for headset rides only.
void vrConfig::setNormalCanvasonPause(bool pause) {
  show(vrCamera, !pause);
  flat_camera(pause);
  show(normalUI, pause);
  show(normalControls, pause);
  show(vrUI, !pause);
}

void vrConfig::vrLevelFail() {
  show(vrLevelFailobj, true);
  // The reload waits in game time. At scale 0 the wait would never end, and at 0.5 the 3 s would
  // take 6 s.
  nw::set_time_scale(1);
  start_routine(loadLevel());
}

void vrConfig::vrLevelUP() {
  show(vrLevelUpobj, true);
  start_routine(loadLevel());
}

nw::Routine vrConfig::loadLevel() {
  co_await nw::seconds(kReloadDelay);
  // The index is read after the wait, so the scene that is current at that moment is the one
  // reloaded.
  nw::world().load_scene(nw::world().current_scene());
}

std::vector<std::string> vrConfig::missing_parts(const vrConfig& c) {
  std::vector<std::string> out;
  auto need = [&](const nw::Ref<nw::SceneObject>& r, const char* name) {
    if (!r) out.push_back(std::string("vrConfig has no ") + name);
  };
  need(c.vrUI, "vrUI");
  need(c.normalUI, "normalUI");
  need(c.normalControls, "normalControls");
  need(c.vrCamera, "vrCamera");
  need(c.normalCamera, "normalCamera");
  need(c.vrLevelUpobj, "vrLevelUpobj");
  need(c.vrLevelFailobj, "vrLevelFailobj");
  // A normalCamera that is set but carries no camera component gets its own line, since
  // flat_camera() would have nothing to switch.
  if (const nw::SceneObject* cam = c.normalCamera.get(); cam && !cam->get<nw::Camera>())
    out.push_back("vrConfig's normalCamera \"" + cam->name + "\" has no camera");
  return out;
}
