/*
 * Starts a scene load in a routine and copies its progress to a bar each frame. The two halves
 * share aso, which stays null if the load could not start, so update tests it first.
 */
#include "game/frontend/ride_loading.h"

void LoadingSpin::reflect(nw::ClassBuilder<LoadingSpin>& b) {
  b.field("loadingSlider", &LoadingSpin::loadingSlider).field("sceneToLoad", &LoadingSpin::sceneToLoad);
}

void LoadingSpin::start() { start_routine(LoadLevel()); }

nw::Routine LoadingSpin::LoadLevel() {
  aso = nw::world().load_scene_async(sceneToLoad);
  if (!aso) co_return;  // no such scene: logged by the loader
  // A second owner keeps the operation alive through the wait, even if aso changes.
  std::shared_ptr<nw::AsyncOperation> op = aso;
  co_await nw::finished(op);
}

void LoadingSpin::update() {
  const nw::AsyncOperation* op = aso.get();
  if (!op || op->done) return;
  if (auto* bar = loadingSlider.get()) bar->set_value(op->progress);
}
