#pragma once
// The per-scene side of the banner: asks the advertising manager for an
// adaptive banner over a rectangle of the scene's interface, notes when the
// banner came on screen, and, when a full-screen moment follows (a pause, the
// end of a ride, leaving a panel), keeps it up until it has been on screen
// for its minimum time before hiding it and handing over to the caller. The
// waiting overlay shows a bar and a percentage meanwhile. All times are real
// time, which runs on while the game is paused.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class BannerConroller : public nw::Behaviour {
  NW_COMPONENT(BannerConroller, nw::Behaviour)
 public:
  nw::Ref<nw::RectTransform> Banner1;  // where the banner goes (carries a placeholder image)
  nw::Ref<nw::SceneObject> AdLoader;   // the waiting overlay
  nw::Ref<nw::Slider> LoadingSlider;
  nw::Ref<nw::TextBase> SliderText;
  static inline float BannerTimeLong = 10.0f;
  static inline float BannerTimeShort = 2.0f;
  // Real-time stamps: slot 0 when a request is answered, both when a hide completes.
  std::vector<float> TimeAdShownAt{0, 0};
  bool AnyRequestServed = false;
  bool adsRequested = false;
  float targetTime = 0;
  float timeDif = 0;

  static constexpr float kAnswerWait = 10.0f;  // longest wait for the answer to a pending request

  static void reflect(nw::ClassBuilder<BannerConroller>& b);

  void start() override;

  void ShowAdsOnDemand();
  void ShowAds();
  void DisableImg(nw::RectTransform* rect);
  void BannerShownOrFailed_1(bool adShown);
  void HideAds(std::function<void()> callback, bool ShortDuration);
  // Callers may also run the routine on their own object.
  nw::Routine HideAdsAsync(std::function<void()> callback, bool ShortDuration);
  void HideAdsFromUI(bool ShortDuration);

  // The wait's percentage: the bar's value x 100 toward zero, at least two
  // digits, then "%" (0 -> "00%", 0.07 -> "07%", 1 -> "100%").
  static std::string percent_text(float value);

 private:
  void show_progress(float value);
};
