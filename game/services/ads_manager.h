#pragma once
// The one long-lived advertising manager: owns every call into the mobile-ads
// SDK and the store's update service and offers the game four kinds of ad
// (app-open at start-up, adaptive banner, interstitial, rewarded video),
// each capped per process, guarded by the network and by the SDK having
// initialised. Every request ends in exactly one callback to its caller,
// shown or not, so callers chain their own flow behind an ad. While a
// full-screen ad loads, the manager shows its loading panel.
//
// It sits on an object of the start-up scene that the start-up flow
// activates once the consent gate has passed; from its wake-up on it
// survives scene changes and serves the process through Instance.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/sdk/mobile_ads.h"
#include "engine/ui/rect_transform.h"
#include "game/services/service_fields.h"

class AdsManagerVantor : public nw::Behaviour {
  NW_COMPONENT(AdsManagerVantor, nw::Behaviour)
 public:
  int InterstitialPerSession = 100;
  int BannerPerSession = 100;
  int RewardedPerSession = 100;
  // Raised when the app-open phase is over (OpenAppDoneHandler: no arguments).
  nw::Event OnOpenAppDone;
  static inline nw::Ref<AdsManagerVantor> Instance;
  nw::Ref<nw::SceneObject> LoadingPanel;
  int bannerShown = 0;
  int interstitialShown = 0;
  int rewardedShownCount = 0;
  std::string bannerId_android;
  std::string interestitialId_android;
  std::string rewardedVideoId_android;
  std::string OpenApp_Android;
  bool TestModeEnabled = false;
  bool IsInitialized = false;
  std::shared_ptr<nw::sdk::FullScreenAd> interstitialAd;
  std::function<void()> _OnInterstitialFailed;
  std::function<void()> _OnInterstitialClosed;
  std::shared_ptr<nw::sdk::FullScreenAd> rewardedAd;
  bool IsRewarded = false;
  std::function<void()> _OnRewardedFailed;
  std::function<void()> _OnRewarded;
  bool ThirdPary = false;  // not installed from the store: no update check
  bool isOpenAppShowingAd = false;
  static inline bool OpenAppShownInSession = false;
  std::shared_ptr<nw::sdk::FullScreenAd> appOpenAd;
  std::function<void(bool)> AdaptiveBannerCallback;
  std::shared_ptr<nw::sdk::BannerView> AdaptiveBannerView;

  static void reflect(nw::ClassBuilder<AdsManagerVantor>& b);

  // The ad unit of each kind: the network's test unit in test mode.
  std::string OpenAppId() const;
  std::string bannerId() const;
  std::string interestitialId() const;
  std::string rewardedVideoId() const;

  void awake() override;

  // --- offered to the game ---
  void ShowInterstitial(std::function<void()> OnClosed);
  void ShowRewarded(std::function<void()> OnFailed, std::function<void()> OnRewarded);
  void ShowAdaptiveBanner(nw::RectTransform* container, std::function<void(bool)> callback);
  void HideAdaptiveBanner();
  void LoadOpenAppAd();
  void DisableLoading();
  void HideLoadingScreen();
  void Destroy();

  // --- internal steps ---
  void InitialiseAll();
  void InitializeAds();
  nw::Routine CheckForUpdate();
  void ShowOpenAppAd();
  void DoneWithOpenAppAD();
  void LoadInterstitial();
  void InterstitialFailed();
  void ShowRewardedAdInternal();
  // Subscribes the notifications of a full-screen ad, by its kind.
  void RegisterEventHandlers(nw::sdk::FullScreenAd& ad);

  // The container in screen pixels with the origin at the top-left corner.
  struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
  };
  static PixelRect RectTransformToScreenSpace(const nw::RectTransform& t);
  // Pixels to density-independent units at the screen's dots per inch (or
  // the given ones): pixels / (dpi / 160), unchanged below 1 dpi.
  static float convertPixelsToDp(float pixels);
  static float convertPixelsToDp(float pixels, float dpi);

 private:
  using AdSlot = std::shared_ptr<nw::sdk::FullScreenAd> AdsManagerVantor::*;
  using Step = void (AdsManagerVantor::*)();
  // Loads an ad of `kind` into `slot`; `loaded` runs once it is held there,
  // `failed` when none came.
  void load_full_screen(nw::sdk::AdKind kind, const std::string& unit, AdSlot slot, Step loaded, Step failed);
  void ShowLoadedInterstitial();
  void OpenAppDone(nw::Object*, const nw::EventArgs&);
  void show_loading_panel();
  void RunInterstitialFailed();
  void RunInterstitialClosed();
  void RunRewardedFailed();
  void RunRewarded();
  void OnAdaptiveBannerLoaded();
  void OnAdaptiveBannerFailed();
};
