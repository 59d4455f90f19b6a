#pragma once
// The long-lived advertising manager. Until the advertising services land it
// shows no ads: every request ends at once in its caller's callback, which is
// exactly what the game does when no ad can be shown.
#include <functional>

#include "engine/core/world.h"

class AdsManagerVantor : public nw::Behaviour {
  NW_COMPONENT(AdsManagerVantor, nw::Behaviour)
 public:
  static inline nw::Ref<AdsManagerVantor> Instance;

  static void reflect(nw::ClassBuilder<AdsManagerVantor>& b) {
    b.process_value("Instance", &AdsManagerVantor::Instance);
  }

  void ShowInterstitial(std::function<void()> OnClosed) {
    if (OnClosed) OnClosed();
  }
  void ShowRewarded(std::function<void()> OnFailed, std::function<void()> OnRewarded) {
    if (OnFailed) OnFailed();
  }
};
