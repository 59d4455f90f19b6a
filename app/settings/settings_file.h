#pragma once
// The game's settings file, $XDG_CONFIG_HOME/nitroway/settings.toml (by
// default ~/.config/nitroway/), or settings.toml in the --data-dir. It sets
// what the advertising, the leaderboard and the store buttons use and what
// the outside-service sandboxes answer; the README lists every key. A file
// that does not parse, or holds a key or value the game does not know, is
// reported in one line naming its line and key, and the game starts on the
// default settings. No file: the defaults, quietly.
#include <string>
#include <string_view>

#include "engine/sdk/sandbox_settings.h"
#include "game/common/settings.h"

namespace nwa {

struct GameSettings {
  bool devKeys = false;
  bool adsTestMode = nwg::Settings::kDefaultAdsTestMode;
  std::string appOpenUnit = nwg::Settings::kDefaultAppOpenUnit;
  std::string bannerUnit = nwg::Settings::kDefaultBannerUnit;
  std::string interstitialUnit = nwg::Settings::kDefaultInterstitialUnit;
  std::string rewardedUnit = nwg::Settings::kDefaultRewardedUnit;
  bool thirdParty = false;
  std::string leaderboardId = nwg::Settings::kDefaultLeaderboardId;
  std::string storeAddress = nwg::Settings::kDefaultStoreAddress;
  std::string moreGamesAddress = nwg::Settings::kDefaultMoreGamesAddress;
  bool networkReachable = true;
  nw::sdk::SandboxSettings sandbox;
};

struct SettingsRead {
  GameSettings settings;  // the defaults when there is an error
  std::string error;      // "line N, key K: what is wrong"; empty when the text is fine
  bool ok() const { return error.empty(); }
};

// Reads settings from the text of a settings file. Pure: no files, no logs,
// nothing global is touched.
SettingsRead parse_settings(std::string_view text);

// Where the settings file is: <data_dir>/settings.toml when a data directory
// is given, else $XDG_CONFIG_HOME/nitroway/settings.toml when that is an
// absolute path, else ~/.config/nitroway/settings.toml ("" without a home).
std::string settings_path(const std::string& data_dir);

// Reads the file at path: the defaults when there is none; on an error, one
// log line ("settings: PATH line N, key K: ...; starting on the default
// settings") and the defaults.
GameSettings load_settings(const std::string& path);

// Hands the settings to the game (nwg::Settings), the application services
// (network reachability) and, when given, a sandbox.
void apply_settings(const GameSettings& s, nw::sdk::SandboxSettings* sandbox);

}  // namespace nwa
