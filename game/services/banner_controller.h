#pragma once
// The per-scene banner controller. The banner itself and its minimum display
// time come with the advertising services; until then the controller hands
// control straight back to its callers, so every flow that hides the banner
// before going on keeps working.
#include <functional>

#include "engine/core/world.h"

class BannerConroller : public nw::Behaviour {
  NW_COMPONENT(BannerConroller, nw::Behaviour)
 public:
  void ShowAdsOnDemand() {}
  void ShowAds() {}
  void HideAdsFromUI(bool ShortDuration) {}
  void HideAds(std::function<void()> callback, bool ShortDuration) {
    if (callback) callback();
  }
  // Callers may also run the hide routine on their own object.
  nw::Routine HideAdsAsync(std::function<void()> callback, bool ShortDuration) {
    if (callback) callback();
    co_return;
  }
};
