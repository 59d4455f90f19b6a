// The settings file: every key read into its place, and every mistake named
// by line and key with the game left on its defaults.
#include "app/settings/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "app/options.h"
#include "engine/appsvc/app_services.h"
#include "engine/core/log.h"
#include "game/common/settings.h"
#include "tests/temp_folder.h"

namespace {

using nw::sdk::ConsentStatus;

// Gives each key a value and checks the field it lands in. Where the default is known from the
// other checks, the file says the opposite: fill and reachable are true by default and false here,
// so a key that was parsed but not stored would show up.
TEST(SettingsFile, ReadsEveryKey) {
  const auto r = nwa::parse_settings(R"(
# Every key of the file.
[game]
devKeys = true

[ads]
testMode = false
appOpenUnit = "live/app-open"
bannerUnit = "live/banner"
interstitialUnit = "live/interstitial"
rewardedUnit = "live/rewarded"
thirdParty = true

[leaderboard]
id = "board"

[store]
address = "https://example.org/store"
moreGames = "http://example.org/more"

[sandbox.network]
reachable = false

[sandbox.ads]
fill = false
loadError = true
showFails = true
latency = 1.5
closeAfter = 2
rewardAfter = 30

[sandbox.consent]
status = "required"
formAvailable = false
updateError = true
loadError = true
showError = true
latency = 0

[sandbox.update]
available = true
requestFails = true
latency = 2
installSeconds = 9

[sandbox.games]
signIn = false
reportFails = true
latency = 0.25
)");
  // Stops here on a parse error and prints it; the field checks would otherwise only report
  // defaults.
  ASSERT_TRUE(r.ok()) << r.error;
  const nwa::GameSettings& s = r.settings;
  EXPECT_TRUE(s.devKeys);
  EXPECT_FALSE(s.adsTestMode);
  EXPECT_EQ(s.appOpenUnit, "live/app-open");
  EXPECT_EQ(s.bannerUnit, "live/banner");
  EXPECT_EQ(s.interstitialUnit, "live/interstitial");
  EXPECT_EQ(s.rewardedUnit, "live/rewarded");
  EXPECT_TRUE(s.thirdParty);
  EXPECT_EQ(s.leaderboardId, "board");
  EXPECT_EQ(s.storeAddress, "https://example.org/store");
  EXPECT_EQ(s.moreGamesAddress, "http://example.org/more");
  // Written under [sandbox.network] in the file, but kept beside the sandbox settings rather than
  // inside them.
  EXPECT_FALSE(s.networkReachable);
  const auto& a = s.sandbox.ads;
  EXPECT_TRUE(!a.fill && a.loadError && a.showFails);
  // Exact comparison is fine: 1.5 and 0.25 have exact binary forms.
  EXPECT_EQ(a.latency, 1.5);
  // Written as a whole number in the file; seconds may be given with or without a decimal point.
  EXPECT_EQ(a.closeAfter, 2);
  EXPECT_EQ(a.rewardAfter, 30);
  const auto& c = s.sandbox.consent;
  EXPECT_EQ(c.status, ConsentStatus::Required);
  EXPECT_TRUE(!c.formAvailable && c.updateError && c.loadError && c.showError);
  // Zero is the lowest latency allowed, so it must be accepted.
  EXPECT_EQ(c.latency, 0);
  const auto& u = s.sandbox.update;
  EXPECT_TRUE(u.available && u.requestFails);
  EXPECT_EQ(u.latency, 2);
  EXPECT_EQ(u.installSeconds, 9);
  const auto& g = s.sandbox.games;
  EXPECT_TRUE(!g.signIn && g.reportFails);
  EXPECT_EQ(g.latency, 0.25);

  // An empty text is a valid file and yields the defaults, including a reachable network.
  const auto empty = nwa::parse_settings("");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty.settings.networkReachable);
  EXPECT_EQ(empty.settings.sandbox.consent.status, ConsentStatus::NotRequired);
  EXPECT_EQ(empty.settings.storeAddress, nwg::Settings::kDefaultStoreAddress);
}

TEST(SettingsFile, AMistakeNamesItsLineAndKeyAndLeavesTheDefaults) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"[sandbox.ads]\nlatency = fast\n", "line 2, key sandbox.ads.latency: "},
      {"[sandbox.ads]\nfill = true\nfill = false\n", "line 3, key sandbox.ads.fill: "},
      {"[ads\ntestMode = true\n", "line 1, key ads: "},
      {"[sandbox.ads]\nfil = true\n", "line 2, key sandbox.ads.fil: unknown key"},
      {"[sandbox.ads]\nfill = 1\n", "line 2, key sandbox.ads.fill: expected true or false"},
      {"[sandbox.ads]\nlatency = -1\n", "line 2, key sandbox.ads.latency: expected seconds from 0 to 3600"},
      {"[sandbox.ads]\nlatency = inf\n", "line 2, key sandbox.ads.latency: expected seconds from 0 to 3600"},
      {"[sandbox.ads]\nlatency = \"1\"\n", "line 2, key sandbox.ads.latency: expected a number of seconds"},
      {"[sandbox.consent]\nstatus = \"maybe\"\n", "line 2, key sandbox.consent.status: expected \"undetermined\""},
      {"[store]\naddress = \"file:///etc/passwd\"\n", "line 2, key store.address: expected an http:// or https://"},
      {"[store]\naddress = \"https://a.example/$(reboot)\"\n", ""},  // no shell ever sees it: accepted text
      {"[ads]\nbannerUnit = \"a\\u0007b\"\n", "line 2, key ads.bannerUnit: expected a text without control"},
      {"ads = 3\n", "line 1, key ads: expected a table of settings"},
      {"[weather]\nrain = true\n", "line 1, key weather: unknown key"},
      {"\n\n[sandbox.games]\nsignIn = true\n[sandbox.games.extra]\nx = 1\n",
       "line 5, key sandbox.games.extra: unknown"},
      {"[game]\ndevKeys = true\n[sandbox.ads]\nfill = maybe\n", "line 4, key sandbox.ads.fill: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = nwa::parse_settings(c.text);
    // An accepted text has no error to compare, so the rest of the loop body is skipped.
    if (c.error[0] == 0) {
      EXPECT_TRUE(r.ok()) << r.error;
      continue;
    }
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    // The message goes into a single log line, so it must not contain a line break.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
    EXPECT_FALSE(r.settings.devKeys) << "nothing of a broken file is kept";
    EXPECT_TRUE(r.settings.sandbox.ads.fill);
  }
}

// A given data folder holds the file directly. Without one, XDG_CONFIG_HOME is used if it is an
// absolute path, and otherwise .config under HOME.
TEST(SettingsFile, WhereTheFileIs) {
  EXPECT_EQ(nwa::settings_path("/data"), "/data/settings.toml");
  const char* old_xdg = getenv("XDG_CONFIG_HOME");
  // Copied before the first setenv, because changing the variable may invalidate the pointer
  // getenv returned. After that the old pointer is only tested for null.
  const std::string keep = old_xdg ? old_xdg : "";
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(nwa::settings_path(""), "/cfg/nitroway/settings.toml");
  // A relative path is ignored, so the result falls back to HOME.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  // Gives HOME a value when it has none, since building a string from a null pointer below would
  // be undefined.
  setenv("HOME", getenv("HOME") ? getenv("HOME") : "/home/x", 1);
  EXPECT_EQ(nwa::settings_path(""), std::string(getenv("HOME")) + "/.config/nitroway/settings.toml");
  // A variable that was unset is removed again rather than left as an empty string.
  if (old_xdg) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFile, ABrokenFileIsReportedInOneLogLine) {
  const nwtest::TempFolder folder("nw_settings");
  const std::string path = folder.file("settings.toml");
  // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before it is loaded.
  std::ofstream(path) << "[sandbox.ads]\nfill = false\nlatency = soon\n";
  // Empties the log first, so the one line counted below comes from the load.
  nw::drain_log();
  const nwa::GameSettings s = nwa::load_settings(path);
  const auto lines = nw::drain_log();
  ASSERT_EQ(lines.size(), 1u);
  // Only the front of the line is pinned: the wording after the key is taken from the line itself.
  // The search starts at 18 to pass the ": " at index 8, after "settings", and so finds the one
  // after the key.
  EXPECT_EQ(lines[0],
            "settings: " + path + " line 3, key sandbox.ads.latency: " + lines[0].substr(lines[0].find(": ", 18) + 2));
  EXPECT_NE(lines[0].find("; starting on the default settings"), std::string::npos);
  // The file's fill = false was valid and came before the mistake, yet it is dropped with the
  // rest.
  EXPECT_TRUE(s.sandbox.ads.fill) << "defaults";
  EXPECT_TRUE(nwa::load_settings(folder.file("absent.toml")).sandbox.ads.fill);
  EXPECT_TRUE(nw::drain_log().empty()) << "no file: quietly the defaults";

  nwa::GameSettings applied;
  applied.networkReachable = false;
  applied.storeAddress = "https://example.org/x";
  nw::sdk::SandboxSettings into;
  applied.sandbox.ads.latency = 7;
  // Spreads the settings to three places: the process-wide reachability, the game's static store
  // address and the sandbox struct handed in.
  nwa::apply_settings(applied, &into);
  EXPECT_EQ(nw::AppServices::reachability(), nw::Reachability::NotReachable);
  EXPECT_EQ(nwg::Settings::storeAddress, "https://example.org/x");
  EXPECT_EQ(into.ads.latency, 7);
}

TEST(SettingsOptions, TheSandboxOptionsParse) {
  // The first element is the program name, as in argv, and is not an option.
  const auto p = nwa::parse_options(std::vector<std::string>{"nitroway", "--offline", "--no-ads-fill", "--ads-latency",
                                                             "2", "--consent", "required", "--update-available",
                                                             "--no-sign-in", "--settings", "/x.toml"});
  ASSERT_TRUE(p.ok()) << p.error;
  const nwa::Options& o = p.options;
  EXPECT_TRUE(o.offline && o.no_ads_fill && o.update_available && o.no_sign_in);
  EXPECT_EQ(o.ads_latency, 2);
  EXPECT_EQ(o.consent_status, "required");
  EXPECT_EQ(o.settings_file, "/x.toml");
  // Four ways to fail: a word outside the list, a negative latency, a value given to a plain flag,
  // and a missing value. Each list needs at least two elements, because the message below prints
  // the second.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"nitroway", "--consent", "maybe"},
                                                                                   {"nitroway", "--ads-latency", "-1"},
                                                                                   {"nitroway", "--offline=1"},
                                                                                   {"nitroway", "--settings"}}) {
    const auto b = nwa::parse_options(bad);
    EXPECT_FALSE(b.ok()) << bad[1];
    EXPECT_EQ(b.error.find('\n'), std::string::npos);
  }
}

}  // namespace
