/*
 * Takes the game's ads from start-up to tear-down. Waking up claims Instance and, directly or
 * after a store update check, initialises the ads SDK, whose answer starts the app-open phase;
 * that phase ends by raising OnOpenAppDone. Full-screen ads share one loader, which puts the ad in
 * its slot, attaches the handlers and then runs the show step for that kind. The caller's
 * callbacks wait in members and are moved out before they run. SDK answers can arrive late, so
 * they first check that the manager still exists.
 */
#include "game/services/ads_manager.h"

#include "engine/appsvc/app_services.h"
#include "engine/core/log.h"
#include "engine/math/number_text.h"
#include "engine/render/screen.h"
#include "engine/sdk/app_update.h"
#include "engine/sdk/sandbox.h"

namespace {

// Anything but NotReachable counts as online, whatever the kind of connection.
bool network_reachable() { return nw::AppServices::reachability() != nw::Reachability::NotReachable; }

// Runs a stored callback once: the field is cleared first, so a second
// notification of the same request cannot run it again.
void run_once(std::function<void()>& slot) {
  // Moving alone leaves a std::function in an unspecified state, so the slot is also set to null.
  // As f is local, the callback may start a new request and refill the slot without that being
  // wiped afterwards.
  std::function<void()> f = std::move(slot);
  slot = nullptr;
  if (f) f();
}

}  // namespace

void AdsManagerVantor::reflect(nw::ClassBuilder<AdsManagerVantor>& b) {
  // Static members are registered as process values, per-object ones as fields and callable
  // methods as ops.
  b.process_value("Instance", &AdsManagerVantor::Instance)
      .process_value("OpenAppShownInSession", &AdsManagerVantor::OpenAppShownInSession);
  b.field("InterstitialPerSession", &AdsManagerVantor::InterstitialPerSession)
      .field("BannerPerSession", &AdsManagerVantor::BannerPerSession)
      .field("RewardedPerSession", &AdsManagerVantor::RewardedPerSession)
      .field("LoadingPanel", &AdsManagerVantor::LoadingPanel)
      .field("bannerShown", &AdsManagerVantor::bannerShown)
      .field("interstitialShown", &AdsManagerVantor::interstitialShown)
      .field("rewardedShownCount", &AdsManagerVantor::rewardedShownCount)
      .field("bannerId_android", &AdsManagerVantor::bannerId_android)
      .field("interestitialId_android", &AdsManagerVantor::interestitialId_android)
      .field("rewardedVideoId_android", &AdsManagerVantor::rewardedVideoId_android)
      .field("OpenApp_Android", &AdsManagerVantor::OpenApp_Android)
      .field("TestModeEnabled", &AdsManagerVantor::TestModeEnabled)
      .field("IsInitialized", &AdsManagerVantor::IsInitialized)
      .field("interstitialAd", &AdsManagerVantor::interstitialAd)
      .field("_OnInterstitialFailed", &AdsManagerVantor::_OnInterstitialFailed)
      .field("_OnInterstitialClosed", &AdsManagerVantor::_OnInterstitialClosed)
      .field("rewardedAd", &AdsManagerVantor::rewardedAd)
      .field("IsRewarded", &AdsManagerVantor::IsRewarded)
      .field("_OnRewardedFailed", &AdsManagerVantor::_OnRewardedFailed)
      .field("_OnRewarded", &AdsManagerVantor::_OnRewarded)
      .field("ThirdPary", &AdsManagerVantor::ThirdPary)
      .field("isOpenAppShowingAd", &AdsManagerVantor::isOpenAppShowingAd)
      .field("appOpenAd", &AdsManagerVantor::appOpenAd)
      .field("AdaptiveBannerCallback", &AdsManagerVantor::AdaptiveBannerCallback)
      .field("AdaptiveBannerView", &AdsManagerVantor::AdaptiveBannerView);
  b.op("LoadOpenAppAd", &AdsManagerVantor::LoadOpenAppAd)
      .op("DisableLoading", &AdsManagerVantor::DisableLoading)
      .op("HideLoadingScreen", &AdsManagerVantor::HideLoadingScreen)
      .op("HideAdaptiveBanner", &AdsManagerVantor::HideAdaptiveBanner)
      .op("Destroy", &AdsManagerVantor::Destroy)
      .op("InitialiseAll", &AdsManagerVantor::InitialiseAll);
}

// The choice is made on each call, so a change of TestModeEnabled takes effect with the next ad
// requested.
std::string AdsManagerVantor::OpenAppId() const {
  return TestModeEnabled ? nw::sdk::kTestAppOpenUnit : OpenApp_Android;
}
std::string AdsManagerVantor::bannerId() const { return TestModeEnabled ? nw::sdk::kTestBannerUnit : bannerId_android; }
std::string AdsManagerVantor::interestitialId() const {
  return TestModeEnabled ? nw::sdk::kTestInterstitialUnit : interestitialId_android;
}
std::string AdsManagerVantor::rewardedVideoId() const {
  return TestModeEnabled ? nw::sdk::kTestRewardedUnit : rewardedVideoId_android;
}

// ---------------------------------------------------------------- wake-up

void AdsManagerVantor::OpenAppDone(nw::Object*, const nw::EventArgs&) { OpenAppShownInSession = true; }

void AdsManagerVantor::awake() {
  // Clearing first leaves the manager's own handler subscribed once. It is in place before the SDK
  // starts, so the end of the app-open phase is recorded even when no ad could be loaded.
  OnOpenAppDone.clear();
  OnOpenAppDone.subscribe(*this, &AdsManagerVantor::OpenAppDone);
  // If a second manager wakes up while one is registered, it removes itself, and the first keeps
  // its counts, ads and waiting callbacks.
  if (Instance && Instance.get() != this) {
    nw::world().destroy(object());
    return;
  }
  Instance = this;
  nw::world().keep_across_scenes(object());
  nw::AppServices::set_sleep_timeout(-1);  // never sleep; the engine cannot refuse it here
  show_loading_panel();
  if (nw::AppServices::platform() == nw::RuntimePlatform::DevelopmentEditor || ThirdPary) InitialiseAll();
  else start_routine(CheckForUpdate());
}

nw::Routine AdsManagerVantor::CheckForUpdate() {
  // The manager may be destroyed during either wait below, so self is tested after each one before
  // a member is touched.
  nw::Ref<AdsManagerVantor> self = this;
  nw::sdk::AppUpdateManager manager;
  std::shared_ptr<nw::sdk::UpdateInfoRequest> info = manager.request_app_update_info();
  co_await nw::finished(info);
  if (!self) co_return;
  // A failed query, or no update on offer, falls through to InitialiseAll(), so a store problem
  // does not hold back the ads.
  if (info->success && info->result.availability == nw::sdk::UpdateAvailability::UpdateAvailable) {
    std::shared_ptr<nw::sdk::UpdateRequest> update = manager.start_update(info->result, {true, false});
    co_await nw::finished(update);
    // An update that ran ends the check: no ads in this run. One that could
    // not start is a failed check like any other.
    if (!self || update->success) co_return;
  }
  InitialiseAll();
}

void AdsManagerVantor::InitialiseAll() {
  if (IsInitialized) return;
  InitializeAds();
}

void AdsManagerVantor::InitializeAds() {
  if (IsInitialized) return;
  // Asked for before initialize(), because the callbacks change members and scene objects
  // directly, without locking.
  nw::sdk::MobileAds::set_raise_events_on_main_thread(true);
  nw::sdk::MobileAds::set_request_configuration();
  nw::Ref<AdsManagerVantor> self = this;
  nw::sdk::MobileAds::initialize([self] {
    AdsManagerVantor* m = self.get();
    if (!m) return;
    // Set before LoadOpenAppAd(), which tests it and would otherwise end the phase without loading
    // an ad.
    m->IsInitialized = true;
    m->show_loading_panel();
    m->LoadOpenAppAd();
  });
}

// ---------------------------------------------------------------- loading panel

void AdsManagerVantor::show_loading_panel() {
  if (auto* p = LoadingPanel.get()) p->set_active(true);
}

void AdsManagerVantor::DisableLoading() {
  if (auto* p = LoadingPanel.get()) p->set_active(false);
}

void AdsManagerVantor::HideLoadingScreen() {
  if (auto* p = LoadingPanel.get()) p->set_active(false);
}

// ---------------------------------------------------------------- app-open phase

void AdsManagerVantor::LoadOpenAppAd() {
  // The shown flag is static, so it also holds for a later manager in the same process. When a
  // condition fails, the panel is hidden and the event still raised, so listeners go on when
  // offline too.
  if (!OpenAppShownInSession && IsInitialized && network_reachable()) {
    load_full_screen(nw::sdk::AdKind::AppOpen, OpenAppId(), &AdsManagerVantor::appOpenAd,
                     &AdsManagerVantor::ShowOpenAppAd, &AdsManagerVantor::DoneWithOpenAppAD);
    return;
  }
  HideLoadingScreen();
  OnOpenAppDone.raise(this);
}

// Runs as the loaded step of the app-open ad. Each path that shows nothing ends the phase here; a
// shown ad ends it later, through its closed or failed-to-show handler.
void AdsManagerVantor::ShowOpenAppAd() {
  if (IsInitialized && network_reachable() && appOpenAd) {
    if (isOpenAppShowingAd) {
      HideLoadingScreen();
      OnOpenAppDone.raise(this);
    } else if (appOpenAd->can_show()) {
      appOpenAd->show();
    } else {
      HideLoadingScreen();
      OnOpenAppDone.raise(this);
    }
    return;
  }
  HideLoadingScreen();
  OnOpenAppDone.raise(this);
}

// Common end for an ad that was closed, could not be shown or never loaded, which is why the slot
// may be empty. The ad is released and the flag cleared before the event, so listeners find the
// phase fully over.
void AdsManagerVantor::DoneWithOpenAppAD() {
  if (appOpenAd) appOpenAd->destroy();
  appOpenAd.reset();
  isOpenAppShowingAd = false;
  HideLoadingScreen();
  OnOpenAppDone.raise(this);
}

// ---------------------------------------------------------------- notifications

void AdsManagerVantor::RegisterEventHandlers(nw::sdk::FullScreenAd& ad) {
  nw::Ref<AdsManagerVantor> self = this;
  // Each handler acts only while its ad is still the one held: a later
  // request of the same kind has destroyed and replaced it.
  std::weak_ptr<nw::sdk::FullScreenAd> which = ad.shared_from_this();
  // The handlers are stored in the ad itself, so a shared_ptr captured here would form a cycle and
  // keep the ad alive; hence the weak_ptr. The argument picks the slot to compare: once
  // interstitialAd holds a newer ad, a late close of the old one gets null and does nothing.
  auto held = [self, which](std::shared_ptr<nw::sdk::FullScreenAd> AdsManagerVantor::*slot) -> AdsManagerVantor* {
    AdsManagerVantor* m = self.get();
    if (!m) return nullptr;
    auto a = which.lock();
    return a && (m->*slot) == a ? m : nullptr;
  };
  switch (ad.kind()) {
    case nw::sdk::AdKind::AppOpen:
      // The flag follows the SDK's opened notification, not the call to show().
      ad.on_opened = [held] {
        if (auto* m = held(&AdsManagerVantor::appOpenAd)) m->isOpenAppShowingAd = true;
      };
      ad.on_closed = [held] {
        if (auto* m = held(&AdsManagerVantor::appOpenAd)) m->DoneWithOpenAppAD();
      };
      ad.on_failed_to_show = [held](const nw::sdk::AdError&) {
        if (auto* m = held(&AdsManagerVantor::appOpenAd)) m->DoneWithOpenAppAD();
      };
      break;
    case nw::sdk::AdKind::Interstitial:
      ad.on_closed = [held] {
        AdsManagerVantor* m = held(&AdsManagerVantor::interstitialAd);
        if (!m) return;
        // The caller's callback runs while the ad is still held. It may ask for another ad, which
        // empties the slot, so the slot is tested again afterwards.
        m->RunInterstitialClosed();
        if (m->interstitialAd) m->interstitialAd->destroy();
        m->interstitialAd.reset();
        // An ad closed within two seconds of being shown is ahead of the delayed hide, so the
        // panel is taken down here as well.
        m->HideLoadingScreen();
      };
      ad.on_failed_to_show = [held](const nw::sdk::AdError&) {
        if (auto* m = held(&AdsManagerVantor::interstitialAd)) m->InterstitialFailed();
      };
      break;
    case nw::sdk::AdKind::Rewarded:
      ad.on_closed = [held] {
        AdsManagerVantor* m = held(&AdsManagerVantor::rewardedAd);
        if (!m) return;
        // Closing early, without a reward, is reported as a failure. After a reward the caller has
        // already been answered by RunRewarded().
        if (!m->IsRewarded) m->RunRewardedFailed();
        if (m->rewardedAd) m->rewardedAd->destroy();
        m->rewardedAd.reset();
      };
      ad.on_failed_to_show = [held](const nw::sdk::AdError&) {
        AdsManagerVantor* m = held(&AdsManagerVantor::rewardedAd);
        if (!m) return;
        m->RunRewardedFailed();
        if (m->rewardedAd) m->rewardedAd->destroy();
        m->rewardedAd.reset();
      };
      break;
  }
}

// ---------------------------------------------------------------- interstitial

void AdsManagerVantor::RunInterstitialFailed() {
  // Both members hold the same caller's function, so the one not used must be dropped, or a later
  // notification would run the caller's flow a second time.
  _OnInterstitialClosed = nullptr;  // one request, one callback
  run_once(_OnInterstitialFailed);
}

void AdsManagerVantor::RunInterstitialClosed() {
  _OnInterstitialFailed = nullptr;
  run_once(_OnInterstitialClosed);
}

void AdsManagerVantor::ShowInterstitial(std::function<void()> OnClosed) {
  // Closed and failed lead to the same callback: the caller goes on either way and is not told
  // whether an ad was seen.
  _OnInterstitialFailed = OnClosed;
  _OnInterstitialClosed = OnClosed;
  // With the default cap of 100, a count of 99 still passes and 100 is refused. The count rises in
  // ShowLoadedInterstitial(), so failed loads do not use it up.
  if (interstitialShown >= InterstitialPerSession || !network_reachable()) {
    HideLoadingScreen();
    RunInterstitialFailed();
    return;
  }
  if (!LoadingPanel) {
    // Deliberate change: without the loading panel no ad is loaded, and the
    // caller goes on at once instead of waiting for a callback that never comes.
    RunInterstitialFailed();
    return;
  }
  show_loading_panel();
  LoadInterstitial();
}

void AdsManagerVantor::LoadInterstitial() {
  // A request made before the SDK is ready is answered at once as failed, not queued until it is.
  if (!IsInitialized || !network_reachable()) {
    HideLoadingScreen();
    RunInterstitialFailed();
    return;
  }
  load_full_screen(nw::sdk::AdKind::Interstitial, interestitialId(), &AdsManagerVantor::interstitialAd,
                   &AdsManagerVantor::ShowLoadedInterstitial, &AdsManagerVantor::InterstitialFailed);
}

void AdsManagerVantor::ShowLoadedInterstitial() {
  // The slot needs no null test, because load_full_screen() fills it right before running this
  // step.
  if (!interstitialAd->can_show()) {
    InterstitialFailed();
    return;
  }
  interstitialAd->show();
  ++interstitialShown;
  // Keeps the panel up for two more seconds while the ad comes on screen. The string is the name
  // under which reflect() registers the method.
  delay("HideLoadingScreen", 2.0f);
}

// Serves a failed load, an ad that cannot be shown and a show that failed. The ad and the panel go
// before the callback runs, so the caller may ask for another ad from inside it.
void AdsManagerVantor::InterstitialFailed() {
  if (interstitialAd) interstitialAd->destroy();
  interstitialAd.reset();
  HideLoadingScreen();
  RunInterstitialFailed();
}

// ---------------------------------------------------------------- rewarded

void AdsManagerVantor::RunRewardedFailed() {
  // The opposite callback is dropped before this one runs, since the callback may itself start a
  // rewarded request; clearing afterwards would wipe the new request's callback.
  _OnRewarded = nullptr;  // one request, one callback
  run_once(_OnRewardedFailed);
}

void AdsManagerVantor::RunRewarded() {
  _OnRewardedFailed = nullptr;
  run_once(_OnRewarded);
}

void AdsManagerVantor::ShowRewarded(std::function<void()> OnFailed, std::function<void()> OnRewarded) {
  _OnRewardedFailed = std::move(OnFailed);
  _OnRewarded = std::move(OnRewarded);
  // Rewarded requests tell the two outcomes apart, so a refusal here runs only the failure
  // callback. No loading panel is involved.
  if (rewardedShownCount >= RewardedPerSession || !network_reachable() || !IsInitialized) {
    RunRewardedFailed();
    return;
  }
  // Reset for each request: a true left over from the previous ad would make a close without
  // reward pass unreported.
  IsRewarded = false;
  load_full_screen(nw::sdk::AdKind::Rewarded, rewardedVideoId(), &AdsManagerVantor::rewardedAd,
                   &AdsManagerVantor::ShowRewardedAdInternal, &AdsManagerVantor::RunRewardedFailed);
}

// The ad held in `slot` goes first, and again if one is there when the new
// one arrives; an answer that comes after the manager is gone destroys its ad.
void AdsManagerVantor::load_full_screen(nw::sdk::AdKind kind, const std::string& unit, AdSlot slot, Step loaded,
                                        Step failed) {
  if (auto& held = this->*slot) {
    held->destroy();
    held.reset();
  }
  nw::Ref<AdsManagerVantor> self = this;
  nw::sdk::MobileAds::load(
      kind, unit,
      [self, slot, loaded, failed](std::shared_ptr<nw::sdk::FullScreenAd> ad, std::optional<nw::sdk::AdError> err) {
        AdsManagerVantor* m = self.get();
        if (!m) {
          if (ad) ad->destroy();
          return;
        }
        if (!ad || err) {
          (m->*failed)();
          return;
        }
        auto& held = m->*slot;
        if (held) held->destroy();
        // The slot is filled before the handlers are attached and the show step runs, because the
        // handlers compare their ad with the slot and the show steps read the ad from it.
        held = ad;
        m->RegisterEventHandlers(*ad);
        (m->*loaded)();
      });
}

void AdsManagerVantor::ShowRewardedAdInternal() {
  if (rewardedAd && rewardedAd->can_show()) {
    // Counted before the show call, so an ad that then fails to show still uses up one of the
    // session's rewarded ads.
    ++rewardedShownCount;
    nw::Ref<AdsManagerVantor> self = this;
    std::weak_ptr<nw::sdk::FullScreenAd> which = rewardedAd;
    rewardedAd->show([self, which](const nw::sdk::Reward&) {
      AdsManagerVantor* m = self.get();
      // A reward from an ad that has since been replaced by another is dropped.
      if (!m || m->rewardedAd != which.lock()) return;
      // Set before the callback, so the close handler, which comes separately, does not report a
      // failure.
      m->IsRewarded = true;
      m->RunRewarded();
    });
    return;
  }
  RunRewardedFailed();
  if (rewardedAd) rewardedAd->destroy();
  rewardedAd.reset();
}

// ---------------------------------------------------------------- banner

AdsManagerVantor::PixelRect AdsManagerVantor::RectTransformToScreenSpace(const nw::RectTransform& t) {
  const glm::vec2 size = t.size();
  const glm::vec3 scale = t.world_scale();
  const glm::vec2 pos = t.position();
  const glm::vec2 pivot = t.pivot();
  PixelRect r;
  r.w = size.x * scale.x;
  r.h = size.y * scale.y;
  r.x = pos.x - r.w * pivot.x;
  // Positions count up from the bottom edge, the result down from the top, so the rectangle's top
  // edge is taken from the screen height. With height 1920, position y 100, scaled height 100 and
  // pivot 0.5, this gives 1920 - 100 - 50 = 1770.
  r.y = float(nw::Screen::height()) - pos.y - r.h * (1 - pivot.y);
  return r;
}

float AdsManagerVantor::convertPixelsToDp(float pixels) { return convertPixelsToDp(pixels, nw::Screen::dpi()); }

float AdsManagerVantor::convertPixelsToDp(float pixels, float dpi) {
  // The negated comparison also catches NaN, besides zero, which would otherwise be divided by. At
  // 320 dpi, 600 pixels give 600 / 2 = 300 units.
  if (!(dpi >= 1)) return pixels;
  return pixels / (dpi / 160.0f);
}

void AdsManagerVantor::ShowAdaptiveBanner(nw::RectTransform* container, std::function<void(bool)> callback) {
  // A refused request is answered with false at once and leaves a banner that is already up
  // untouched. Outside a device build this is the only outcome.
  if (bannerShown >= BannerPerSession || !IsInitialized || !container || !network_reachable() ||
      nw::AppServices::platform() != nw::RuntimePlatform::DeviceBuild) {
    if (callback) callback(false);
    return;
  }
  const PixelRect px = RectTransformToScreenSpace(*container);
  const float x = convertPixelsToDp(px.x), y = convertPixelsToDp(px.y);
  const float w = convertPixelsToDp(px.w), h = convertPixelsToDp(px.h);
  AdaptiveBannerCallback = std::move(callback);
  // The old view goes before the new one is created, so one banner at most is held.
  HideAdaptiveBanner();
  nw::sdk::AdSize size;
  // Values are cut to whole units, so 300.9 becomes 300. A container without a positive width asks
  // for a full-width banner instead.
  size.width = w > 0 ? nw::truncate_to_int(w) : nw::sdk::AdSize::kFullWidth;
  size.height = nw::truncate_to_int(h);
  AdaptiveBannerView = nw::sdk::BannerView::create(bannerId(), size, nw::truncate_to_int(x), nw::truncate_to_int(y));
  nw::Ref<AdsManagerVantor> self = this;
  std::weak_ptr<nw::sdk::BannerView> which = AdaptiveBannerView;
  // Answers count only for the view now held. The weak pointer keeps the view from owning itself
  // through the handlers stored in it.
  auto current = [self, which]() -> AdsManagerVantor* {
    AdsManagerVantor* m = self.get();
    return m && m->AdaptiveBannerView && m->AdaptiveBannerView == which.lock() ? m : nullptr;
  };
  AdaptiveBannerView->on_loaded = [current] {
    if (auto* m = current()) m->OnAdaptiveBannerLoaded();
  };
  AdaptiveBannerView->on_load_failed = [current](const nw::sdk::AdError&) {
    if (auto* m = current()) m->OnAdaptiveBannerFailed();
  };
  // Loading starts once both handlers are set, so an early answer is not lost.
  AdaptiveBannerView->load();
}

void AdsManagerVantor::OnAdaptiveBannerLoaded() {
  if (TestModeEnabled)
    nw::log_line("Ad Height: " + nw::float_shortest(AdaptiveBannerView->height_px()) +
                 ", width: " + nw::float_shortest(AdaptiveBannerView->width_px()));
  // The first load takes the callback, so a further load notification for the same view neither
  // shows nor counts it again.
  if (!AdaptiveBannerCallback) return;
  AdaptiveBannerView->show();
  // Moved out before the call, so the callback may request a new banner and store its own callback
  // here.
  std::function<void(bool)> cb = std::move(AdaptiveBannerCallback);
  AdaptiveBannerCallback = nullptr;
  cb(true);
  ++bannerShown;
}

void AdsManagerVantor::OnAdaptiveBannerFailed() {
  if (!AdaptiveBannerCallback) return;
  std::function<void(bool)> cb = std::move(AdaptiveBannerCallback);
  AdaptiveBannerCallback = nullptr;
  cb(false);
}

void AdsManagerVantor::HideAdaptiveBanner() {
  // Callers need not know whether a banner is up.
  if (!AdaptiveBannerView) return;
  AdaptiveBannerView->hide();
  AdaptiveBannerView->destroy();
  AdaptiveBannerView.reset();
}

// ---------------------------------------------------------------- tear-down

void AdsManagerVantor::Destroy() {
  // Acts on the registered manager, whichever object it is called on. Routines and the delayed
  // hide are stopped first, and Instance is emptied before the object goes, so other code already
  // finds no manager.
  AdsManagerVantor* m = Instance.get();
  if (!m) return;
  m->stop_routines();
  m->cancel_delayed();
  Instance.reset();
  nw::world().destroy(m->object());
}
