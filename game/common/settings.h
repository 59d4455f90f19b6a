#pragma once
// Settings of the running game that are not part of its saved state. They
// come from the settings file and the command line (app/settings/); the
// scenes hand them to the objects that use them.
#include <string>

namespace nwg {

struct Settings {
  static constexpr bool kDefaultAdsTestMode = true;
  static constexpr const char* kDefaultAppOpenUnit = "nitroway/app-open";
  static constexpr const char* kDefaultBannerUnit = "nitroway/banner";
  static constexpr const char* kDefaultInterstitialUnit = "nitroway/interstitial";
  static constexpr const char* kDefaultRewardedUnit = "nitroway/rewarded";
  static constexpr const char* kDefaultLeaderboardId = "nitroway.best_scores";
  static constexpr const char* kDefaultStoreAddress = "https://play.google.com/store/apps/details?id=com.nitroway.game";
  static constexpr const char* kDefaultMoreGamesAddress = "https://play.google.com/store/apps/developer?id=Nitroway";

  // Developer keys that add coins or erase the store (G, D in the wallet; P, Q
  // in the garage) and reload the ride (R) only work when the game runs with --dev-keys or the setting
  // of that name: on a desktop keyboard they are ordinary keys.
  static inline bool devKeys = false;

  // Advertising: the ad unit of each kind, and test mode (the ad network's
  // test units instead, and the banner size logged).
  static inline bool adsTestMode = kDefaultAdsTestMode;
  static inline std::string appOpenUnit = kDefaultAppOpenUnit;
  static inline std::string bannerUnit = kDefaultBannerUnit;
  static inline std::string interstitialUnit = kDefaultInterstitialUnit;
  static inline std::string rewardedUnit = kDefaultRewardedUnit;
  // A build not installed from the store: no update check at start-up.
  static inline bool thirdParty = false;
  // The games services' leaderboard of best scores.
  static inline std::string leaderboardId = kDefaultLeaderboardId;
  // Store pages of the main menu's rate and more-games buttons (http or https only).
  static inline std::string storeAddress = kDefaultStoreAddress;
  static inline std::string moreGamesAddress = kDefaultMoreGamesAddress;

  // Back to the defaults (tests).
  static void reset() {
    devKeys = false;
    adsTestMode = kDefaultAdsTestMode;
    appOpenUnit = kDefaultAppOpenUnit;
    bannerUnit = kDefaultBannerUnit;
    interstitialUnit = kDefaultInterstitialUnit;
    rewardedUnit = kDefaultRewardedUnit;
    thirdParty = false;
    leaderboardId = kDefaultLeaderboardId;
    storeAddress = kDefaultStoreAddress;
    moreGamesAddress = kDefaultMoreGamesAddress;
  }
};

}  // namespace nwg
