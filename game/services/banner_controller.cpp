/*
 * Keeps a banner over a scene rectangle for a minimum time. ShowAds() sends the request and
 * BannerShownOrFailed_1() stamps the answer; HideAdsAsync() later waits for a pending answer and
 * for a target time worked out from the stamps, then hides the banner and calls back. They share
 * TimeAdShownAt, AnyRequestServed and adsRequested.
 */
#include "game/services/banner_controller.h"

#include <algorithm>

#include "engine/math/number_text.h"
#include "engine/ui/image.h"
#include "game/services/ads_manager.h"

namespace {
float now() { return float(nw::real_time()); }
}  // namespace

void BannerConroller::reflect(nw::ClassBuilder<BannerConroller>& b) {
  b.process_value("BannerTimeLong", &BannerConroller::BannerTimeLong)
      .process_value("BannerTimeShort", &BannerConroller::BannerTimeShort);
  b.field("Banner1", &BannerConroller::Banner1)
      .field("AdLoader", &BannerConroller::AdLoader)
      .field("LoadingSlider", &BannerConroller::LoadingSlider)
      .field("SliderText", &BannerConroller::SliderText)
      .field("TimeAdShownAt", &BannerConroller::TimeAdShownAt)
      .field("AnyRequestServed", &BannerConroller::AnyRequestServed)
      .field("adsRequested", &BannerConroller::adsRequested)
      .field("targetTime", &BannerConroller::targetTime)
      .field("timeDif", &BannerConroller::timeDif);
  b.op("ShowAdsOnDemand", &BannerConroller::ShowAdsOnDemand)
      .op("ShowAds", &BannerConroller::ShowAds)
      .op("BannerShownOrFailed_1", &BannerConroller::BannerShownOrFailed_1)
      .op("HideAdsFromUI", &BannerConroller::HideAdsFromUI);
}

std::string BannerConroller::percent_text(float value) {
  const float percent = value * 100.0f;  // in float, as the bar holds it: 0.45 gives 45
  std::string digits = nw::int_text(nw::truncate_to_int(percent));
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return digits + "%";
}

void BannerConroller::start() {
  if (auto* o = AdLoader.get()) o->set_active(false);
}

void BannerConroller::DisableImg(nw::RectTransform* rect) {
  if (!rect) return;
  // Only the placeholder image is switched off; the rectangle itself is still needed to place the
  // banner.
  if (auto* img = rect->object().get<nw::Image>()) img->set_enabled(false);
}

void BannerConroller::ShowAdsOnDemand() {
  DisableImg(Banner1.get());
  ShowAds();
}

void BannerConroller::ShowAds() {
  // Cleared before asking: a refusal is answered inside the ShowAdaptiveBanner() call, and
  // clearing later would erase that answer.
  AnyRequestServed = false;
  if (nw::RectTransform* rect = Banner1.get()) {
    nw::Ref<BannerConroller> self = this;
    auto answer = [self](bool shown) {
      if (auto* c = self.get()) c->BannerShownOrFailed_1(shown);
    };
    if (auto* ads = AdsManagerVantor::Instance.get()) ads->ShowAdaptiveBanner(rect, answer);
    else answer(false);  // no advertising manager: no banner will come
    adsRequested = true;
  }
  if (auto* s = LoadingSlider.get()) {
    s->set_value(0);
    if (auto* t = SliderText.get()) t->set_text(percent_text(s->value()));
  }
}

void BannerConroller::BannerShownOrFailed_1(bool adShown) {
  if (TimeAdShownAt.size() < 2) TimeAdShownAt.resize(2, 0);
  // A failure is stamped as if the banner had already had its long time. With BannerTimeLong 10
  // and a failure at 50, the stamp is 40, so this slot asks for no wait beyond 50.
  TimeAdShownAt[0] = adShown ? now() : now() - BannerTimeLong;
  AnyRequestServed = true;
}

void BannerConroller::HideAds(std::function<void()> callback, bool ShortDuration) {
  start_routine(HideAdsAsync(std::move(callback), ShortDuration));
}

void BannerConroller::show_progress(float value) {
  if (auto* s = LoadingSlider.get()) {
    s->set_value(value);
    if (auto* t = SliderText.get()) t->set_text(percent_text(s->value()));
  }
}

nw::Routine BannerConroller::HideAdsAsync(std::function<void()> callback, bool ShortDuration) {
  // The routine may run on another object: stop quietly if this controller goes.
  nw::Ref<BannerConroller> self = this;
  if (TimeAdShownAt.size() < 2) TimeAdShownAt.resize(2, 0);
  timeDif = ShortDuration ? BannerTimeShort : BannerTimeLong;
  targetTime = std::max(TimeAdShownAt[0], TimeAdShownAt[1]) + timeDif;
  // Deliberate change: without an advertising manager (a ride started
  // directly) no banner was ever up, so there is nothing to wait for.
  if (!AdsManagerVantor::Instance) targetTime = now() - 1;
  else if (auto* o = AdLoader.get()) o->set_active(true);
  if (adsRequested && AdsManagerVantor::Instance) {
    const float asked = now();
    // The limit keeps an unanswered request from holding up the caller for ever.
    while (!AnyRequestServed && now() - asked <= kAnswerWait) {
      co_await nw::end_of_frame();
      if (!self) co_return;
    }
  }
  while (now() <= targetTime) {
    // With a target of 30 and a duration of 10, the bar stands at 1 - (30 - 25) / 10 = 0.5 at time
    // 25.
    show_progress(1 - (targetTime - now()) / timeDif);
    co_await nw::end_of_frame();
    if (!self) co_return;
  }
  if (auto* s = LoadingSlider.get()) s->set_value(1);
  if (auto* ads = AdsManagerVantor::Instance.get()) ads->HideAdaptiveBanner();
  adsRequested = false;
  if (auto* o = AdLoader.get()) o->set_active(false);
  if (callback) callback();
  // The callback may have destroyed this controller, for instance by changing the scene, so it is
  // tested again before members are written.
  if (!self) co_return;
  TimeAdShownAt.assign(2, now());
  AnyRequestServed = false;
}

void BannerConroller::HideAdsFromUI(bool ShortDuration) {
  // Hides at once, without the minimum time or the overlay.
  if (auto* ads = AdsManagerVantor::Instance.get()) ads->HideAdaptiveBanner();
}
