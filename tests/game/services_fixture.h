#pragma once
// A world with the engine modules and the service sandboxes, as the game's
// services meet them: the device build, the network up, answers at once
// unless a test sets a latency. Frames are 1/60 s of real and game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/appsvc/app_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/app_update.h"
#include "engine/sdk/games_services.h"
#include "engine/sdk/sandbox.h"
#include "engine/sdk/screen_kit.h"
#include "engine/sdk/user_consent.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "game/services/ads_manager.h"
#include "interface_modules.h"

namespace nwgtest {

class ServicesTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  ServicesTest() {
    install_interface_modules(world);
    sandbox = &nw::sdk::Sandbox::install(world);
    nw::AppServices::set_platform(nw::RuntimePlatform::DeviceBuild);
    nw::sdk::SandboxSettings& s = sandbox->settings();
    s.ads.latency = s.consent.latency = s.update.latency = s.games.latency = 0;
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.step_frame(kFrame);
  }
  // Frames covering that much time (a partial frame counts whole).
  void run(double seconds) { frames(int(seconds / kFrame + 0.999)); }
  void offline(bool off = true) {
    nw::AppServices::set_reachability(off ? nw::Reachability::NotReachable : nw::Reachability::ViaLocalNetwork);
  }
  nw::sdk::SandboxSettings& settings() { return sandbox->settings(); }
  nw::sdk::AdNetwork& network() { return sandbox->ads(); }
  bool press(const char* name) {
    nw::SceneObject* o = world.find_by_name(name);
    return o && nw::UiModule::press(*o);
  }
  // A test-mode advertising manager past its start-up: initialised, and the
  // app-open ad it showed closed as a player closes it.
  AdsManagerVantor& started_ads_manager() {
    nw::SceneObject& ads = world.create("AdsManager");
    ads.set_active(false);
    AdsManagerVantor& m = ads.add<AdsManagerVantor>();
    m.ThirdPary = m.TestModeEnabled = true;
    m.LoadingPanel = &world.create("LoadingPanel", &ads);
    ads.set_active(true);
    frames(3);
    network().close();
    frames();
    return m;
  }
  // Log lines since the last call that are one of `wanted` (the sandbox's
  // own debug lines are left out).
  std::vector<std::string> log_lines() {
    std::vector<std::string> out;
    for (std::string& l : nw::drain_log())
      if (l.rfind("games services:", 0) != 0) out.push_back(std::move(l));
    return out;
  }

  nw::World world;
  nw::sdk::Sandbox* sandbox = nullptr;
};

}  // namespace nwgtest
