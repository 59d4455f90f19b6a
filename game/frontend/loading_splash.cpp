/*
 * Counts a percentage up by frame time, mirrors it in the text and the bar, and starts the scene
 * load when it reaches 100. The percentage measures elapsed time, not load progress, because the
 * load begins only after the bar is full. The load routine then hides the object, which also stops
 * the count.
 */
#include "game/frontend/loading_splash.h"

#include <cmath>

#include "engine/math/number_text.h"
#include "game/services/ads_manager.h"

void LoadingSplash::reflect(nw::ClassBuilder<LoadingSplash>& b) {
  b.field("slider", &LoadingSplash::slider)
      .field("progresstxt", &LoadingSplash::progresstxt)
      .field("loadscene", &LoadingSplash::loadscene)
      .field("loadPercent", &LoadingSplash::loadPercent)
      .field("once", &LoadingSplash::once);
  b.op("loadNextScene", &LoadingSplash::loadNextScene);
}

void LoadingSplash::start() {
  once = false;
  if (auto* s = slider.get()) s->set_value(0);
  loadPercent = 0;
}

void LoadingSplash::update() {
  loadPercent += nw::delta_time() * kPercentPerSecond;
  // At 4.1 s loadPercent is 51.25: the text reads 51% and the bar stands at 0.5125.
  if (auto* t = progresstxt.get()) t->set_text(nw::int_text(int64_t(std::floor(loadPercent))) + "%");
  if (auto* s = slider.get()) s->set_value(loadPercent / 100);
  if (loadPercent >= 100) {
    // update may run again before the routine hides the object; once keeps it from starting a
    // second load.
    if (!once) start_routine(LoadLevelAsync());
    once = true;
  }
}

nw::Routine LoadingSplash::LoadLevelAsync() {
  std::shared_ptr<nw::AsyncOperation> op = nw::world().load_scene_async(loadscene);
  if (auto* ads = AdsManagerVantor::Instance.get()) {
    ads->DisableLoading();
    ads->LoadOpenAppAd();
  }
  if (!op || !op->done) {
    co_await nw::end_of_frame();
    object().set_active(false);  // ends the frame updates; the load goes on
    if (auto* s = slider.get()) s->set_value(0);
  }
}

void LoadingSplash::loadNextScene() { object().set_active(true); }
