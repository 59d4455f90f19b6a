#pragma once
// What the outside-service sandboxes answer: the outcomes a tester or a
// player picks for ads, consent, the store's update service and the games
// services. They come from the settings file, the command line and the
// console's `sdk` requests; tests set them directly. Network reachability
// is the application services' own (AppServices::reachability).
#include <span>

namespace nw::sdk {

// The user-consent service's status, numbered as the service numbers it.
enum class ConsentStatus : int { Undetermined = 0, NotRequired = 1, Required = 2, Obtained = 3 };
std::span<const char* const> enum_names(ConsentStatus);  // "undetermined" "notrequired" "required" "obtained"

struct AdsSettings {
  bool fill = true;         // an ad is available for every request
  bool loadError = false;   // loads end in an error instead
  bool showFails = false;   // a loaded ad fails when it is shown
  double latency = 0.5;     // seconds from a load (or the initialisation) to its answer
  double closeAfter = 5;    // interstitial and app-open ads: seconds until they can be closed
  double rewardAfter = 10;  // rewarded videos: seconds of watching until the reward
};

struct ConsentSettings {
  // What the service finds for this user once the consent information is
  // updated (before that, and after an update error, it reads undetermined).
  ConsentStatus status = ConsentStatus::NotRequired;
  bool formAvailable = true;
  bool updateError = false;
  bool loadError = false;
  bool showError = false;
  double latency = 0.3;
};

struct UpdateSettings {
  bool available = false;  // the store has a newer version
  bool requestFails = false;
  double latency = 0.3;
  double installSeconds = 4;  // how long the immediate update's download takes
};

struct GamesSettings {
  bool signIn = true;  // sign-in succeeds
  bool reportFails = false;
  double latency = 1;
};

struct SandboxSettings {
  AdsSettings ads;
  ConsentSettings consent;
  UpdateSettings update;
  GamesSettings games;
};

}  // namespace nw::sdk
