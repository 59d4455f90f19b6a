// The game from launch to the menu, booted as the game boots, against the
// sandboxes: the consent gate's paths and what later launches remember, the
// loading splash's bar and its single load, the logo splash.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/appsvc/app_services.h"
#include "engine/core/process_values.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/sdk/app_update.h"
#include "engine/sdk/sandbox.h"
#include "engine/sdk/user_consent.h"
#include "engine/store/pref_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "game/frontend/loading_splash.h"
#include "game/frontend/startup_flow.h"
#include "game/services/ads_manager.h"
#include "game/services/consent_gate.h"
#include "tests/app/booted_game.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Each test boots the whole game through launch() and then steps frames by hand. A second launch()
// within a test acts as the player's next start: process-wide values are reset, while game_ and
// its data folder stay, so what the first run stored is still there. The first launch of a test
// passes fresh = true so that it starts without stored answers.
class StartupTest : public ::testing::Test {
 protected:
  void TearDown() override { game_.shut_down(); }

  // A launch of the game on this test's data directory: a new process.
  void launch(const std::function<void(nw::sdk::SandboxSettings&)>& setup = {}, bool fresh = false) {
    // The old game goes down before the process-wide values are reset, so nothing it does while
    // closing can carry over into the next launch.
    game_.shut_down();
    nw::ProcessValues::reset_all();
    nw::AppServices::reset();
    nwa::Options o;
    o.fresh = fresh;
    game_.launch(o);
    // The sandbox belongs to the world that launch creates, so setup can only run afterwards. It
    // still comes before the test steps its first frame.
    if (setup) setup(sandbox().settings());
  }
  nw::World& world() { return game_.world(); }
  nw::sdk::Sandbox& sandbox() { return *world().module<nw::sdk::Sandbox>(); }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world().step_frame(kFrame);
  }
  // Rounds a partial frame up: 0.01 s is 0.6 of a frame, and 0.6 + 0.999 truncates to 1. Whole
  // counts stay as they are, 0.5 s being 30 frames.
  void run(double s) { frames(int(s / kFrame + 0.999)); }
  // The condition is tested before each step, so one that already holds costs no frame, and once
  // more after the last step.
  bool run_until(const std::function<bool()>& done, double max_seconds) {
    for (int i = 0; i < int(max_seconds / kFrame); ++i) {
      if (done()) return true;
      frames();
    }
    return done();
  }
  const std::string& scene() { return world().current_scene_name(); }
  nw::SceneObject* any(const char* name) { return world().find_any_by_name(name); }
  // False for an object that is switched off and also for a name that is not found.
  bool active(const char* name) {
    nw::SceneObject* o = any(name);
    return o && o->active_in_hierarchy();
  }
  // Checks for the key first, because the fallback of get_int would make a missing answer look
  // like a stored 0.
  std::optional<int> stored_consent() {
    nw::PrefStore& p = nw::PrefStore::current();
    if (!p.has("consent")) return std::nullopt;
    return p.get_int("consent", 0);
  }

  nwatest::BootedGame game_{"nw_startup"};
};

using Status = nw::sdk::ConsentStatus;

TEST_F(StartupTest, OutsideTheConsentRegionTheGameGoesOnAndStoresFour) {
  launch([](auto& s) { s.consent.status = Status::NotRequired; }, true);
  EXPECT_EQ(scene(), "Startup");
  // The bar takes 8 s and the logo splash 2 s, so 20 s leaves ample room for the gate and the
  // scene loads.
  ASSERT_TRUE(run_until([&] { return scene() == "MainMenu"; }, 20)) << "the menu by itself";
  EXPECT_EQ(GDPRScript::CONSENT_STATE, GDPRScript::kNotRequired);
  EXPECT_EQ(stored_consent(), 4);
  EXPECT_FALSE(sandbox().consent().form_on_screen()) << "no form";

  // A later start skips the gate: the service is never asked.
  launch();
  frames();
  EXPECT_FALSE(active("Consent Panel"));
  EXPECT_TRUE(active("Splash")) << "switched on at the end of the first frame";
  // Each launch has a new sandbox, so this counts the requests of the second start alone.
  EXPECT_EQ(sandbox().consent().updates(), 0);
}

TEST_F(StartupTest, AnsweringTheFormStoresOneAndIsNotAskedAgain) {
  launch([](auto& s) { s.consent.status = Status::Required; }, true);
  run(1);
  ASSERT_TRUE(sandbox().consent().form_on_screen());
  EXPECT_EQ(GDPRScript::CONSENT_STATE, GDPRScript::kRequired);
  EXPECT_TRUE(active("Consent Panel"));
  run(5);
  EXPECT_FALSE(active("Splash")) << "nothing times out while the form waits";
  EXPECT_FALSE(active("AdsManager"));
  nw::SceneObject* accept = world().find_by_name("Consent Accept");
  ASSERT_NE(accept, nullptr);
  ASSERT_TRUE(nw::UiModule::press(*accept));
  run(0.5);
  EXPECT_EQ(GDPRScript::CONSENT_STATE, GDPRScript::kObtained);
  EXPECT_EQ(stored_consent(), 1);
  EXPECT_TRUE(active("Splash"));
  EXPECT_TRUE(active("AdsManager"));

  // The service would still require the form here, so only the stored answer can keep it away.
  launch([](auto& s) { s.consent.status = Status::Required; });
  frames();
  EXPECT_FALSE(active("Consent Panel"));
  EXPECT_TRUE(active("Splash"));
  // Longer than the 1 s in which the first launch had its form up.
  run(2);
  EXPECT_FALSE(sandbox().consent().form_on_screen()) << "no form at the next start";
}

TEST_F(StartupTest, AnUpdateErrorGoesOnWithoutStoringAndAsksAgainNextTime) {
  // Given to both launches, as sandbox settings do not outlast the game they were set in.
  auto setup = [](nw::sdk::SandboxSettings& s) {
    s.consent.status = Status::Required;
    s.consent.updateError = true;
  };
  launch(setup, true);
  run(1);
  EXPECT_EQ(GDPRScript::CONSENT_STATE, GDPRScript::kFailed);
  EXPECT_TRUE(active("Splash")) << "the start-up goes on";
  EXPECT_TRUE(active("AdsManager"));
  EXPECT_EQ(stored_consent(), std::nullopt) << "nothing stored";

  launch(setup);
  run(1);
  EXPECT_EQ(sandbox().consent().updates(), 1) << "the gate runs again";
  EXPECT_EQ(GDPRScript::CONSENT_STATE, GDPRScript::kFailed);
}

TEST_F(StartupTest, AFormThatCannotShowStoresThree) {
  launch(
      [](auto& s) {
        // The update itself succeeds and only showing the form fails. Unlike an update error, this
        // outcome is stored.
        s.consent.status = Status::Required;
        s.consent.showError = true;
      },
      true);
  run(1);
  EXPECT_EQ(stored_consent(), 3);
  EXPECT_TRUE(active("Splash")) << "the flow went on when it saw 3";
  EXPECT_FALSE(sandbox().consent().form_on_screen());
}

TEST_F(StartupTest, TheSplashFillsInEightSecondsAndLoadsOnce) {
  launch({}, true);
  ASSERT_TRUE(run_until([&] { return active("Splash"); }, 5));
  LoadingSplash* splash = any("Splash")->get<LoadingSplash>();
  ASSERT_NE(splash, nullptr);
  frames();
  EXPECT_EQ(splash->progresstxt->text(), "0%");
  // 4 of 8 s is 0.5. The extra frame adds 1/480, about 0.002, which is within the tolerance and
  // still reads 50%.
  run(4);  // the first frame's step and four seconds more
  EXPECT_EQ(splash->progresstxt->text(), "50%");
  EXPECT_NEAR(splash->slider->value(), 0.5f, 0.01f);
  EXPECT_FALSE(splash->once);
  int loads = 0;
  // Remembers the last scene so that a load is counted on the change, not on every frame spent in
  // the logo splash.
  int last = world().current_scene();
  const double before = nw::game_time();
  // 4 s for the rest of the bar and 2 s of logo splash leave about 1 s in which a second load
  // would show up.
  for (int i = 0; i < int(7 / kFrame); ++i) {
    frames();
    if (world().current_scene() != last) {
      last = world().current_scene();
      if (world().current_scene_name() == "LogoSplash") {
        ++loads;
        EXPECT_NEAR(nw::game_time() - before, 4, 0.1) << "the load started when the bar was full";
      }
    }
  }
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(scene(), "MainMenu") << "the logo splash went on after 2 s";
  EXPECT_TRUE(AdsManagerVantor::Instance) << "the manager came along";
  EXPECT_TRUE(AdsManagerVantor::OpenAppShownInSession);
}

TEST_F(StartupTest, TouchingTheLogoSplashLoadsTheMenuAtOnce) {
  launch({}, true);
  world().load_scene("LogoSplash");
  frames(2);
  ASSERT_EQ(scene(), "LogoSplash");
  // Well short of the 2 s timeout, so only the touch can bring up the menu.
  run(0.5);
  nw::Input::current().scripted().pointer_down({640, 360});
  frames(2);
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_LT(nw::time_since_scene_load(), 0.1);
  // The pointer must be up again before the next part, which measures the wait without a touch.
  nw::Input::current().scripted().pointer_up({640, 360});

  world().load_scene("LogoSplash");
  frames(2);
  // With the two frames above this makes 116 frames, just under the 120 of two seconds; the next
  // 0.2 s takes it to 128.
  run(1.9);
  EXPECT_EQ(scene(), "LogoSplash");
  run(0.2);
  EXPECT_EQ(scene(), "MainMenu") << "two seconds untouched";
  EXPECT_EQ(nw::AppServices::sleep_timeout(), -1);

  world().load_scene("LogoSplash");
  frames(2);
  nw::Input::current().scripted().key_down(nw::Key::Escape);
  frames(2);
  EXPECT_TRUE(nw::AppServices::quit_requested()) << "the back key quits";
}

TEST_F(StartupTest, TheSettingsFileSetsWhatTheServicesAnswer) {
  {
    // The inner block closes the stream, so the text is on disk before launch reads it. No setup
    // is passed, so the consent status comes from the file.
    std::ofstream f(game_.folder().file("settings.toml"));
    f << "[sandbox.consent]\nstatus = \"required\"\n[ads]\nthirdParty = true\n";
  }
  launch({}, true);
  run(1);
  EXPECT_TRUE(sandbox().consent().form_on_screen());
  EXPECT_EQ(sandbox().update().requests(), 0) << "a third-party build asks for no update";
  {
    // Opening the stream empties the old file, so the earlier valid settings are gone as well.
    std::ofstream f(game_.folder().file("settings.toml"));
    f << "[sandbox.consent]\nstatus = required\n";  // not TOML: the defaults
  }
  launch({}, true);
  run(1);
  EXPECT_FALSE(sandbox().consent().form_on_screen());
}

}  // namespace
