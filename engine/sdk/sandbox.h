#pragma once
// The project's own stand-ins for the outside services a phone game reaches
// through published SDKs: the mobile-ads network, the user-consent service,
// the store's in-app update service and the games services. Toward the game
// they behave like the real ones: every answer arrives later, on the main
// thread, at the start of a frame (never inside the call that asked), and
// what they answer comes from SandboxSettings. Toward a person they show
// real screens: full-screen ads with a countdown and a close control,
// banners, a consent form, an update screen, a sign-in card and a
// leaderboard. Those screens are interface objects kept across scenes on
// canvases drawn above the game's own; while a full-screen one is up it
// captures the input (Input::set_captured), as the phone's screen would.
//
// One sandbox per world, installed with the engine modules. The game calls
// the services through the facades of mobile_ads.h, user_consent.h,
// app_update.h and games_services.h; in a world without a sandbox those
// requests are never answered, as with a service that is not installed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/sdk/sandbox_settings.h"
#include "engine/sdk/screen_keys.h"

namespace nw::sdk {

class AdNetwork;
class ConsentService;
class StoreUpdates;
class GamesService;

// Sort orders of the sandbox's canvases: banners above the game, the
// full-screen screens above everything.
inline constexpr int kBannerSortOrder = 29000;
inline constexpr int kScreenSortOrder = 30000;

class Sandbox final : public Module {
 public:
  Sandbox();
  ~Sandbox() override;
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // The current world's sandbox, or null when it has none.
  static Sandbox* current();
  static Sandbox& install(World& w);

  SandboxSettings& settings() { return settings_; }
  const SandboxSettings& settings() const { return settings_; }
  // Network reachability as the services see it (the application services').
  static bool network_reachable();

  // Runs fn at the start of the first frame whose real time is at least
  // `seconds` after now (a later frame in any case). Answers run in the order
  // they fall due, then in the order they were posted.
  void post(double seconds, std::function<void()> fn);
  size_t pending() const { return queue_.size(); }

  AdNetwork& ads() { return *ads_; }
  ConsentService& consent() { return *consent_; }
  StoreUpdates& update() { return *update_; }
  GamesService& games() { return *games_; }

  // Seconds of real time since start-up, the clock of every answer and countdown.
  static double now();
  // A full-screen screen of any service is up (the input is captured).
  bool screen_up() const;
  // The full-screen screen on top, or null.
  SceneObject* top_screen() const;
  // Re-reads whether a full-screen screen is up and captures or frees the input.
  void refresh_capture();
  // The keys and pad on the screens (see screen_keys.h).
  const ScreenKeys& keys() const { return keys_; }

  void input_phase() override;

 private:
  struct Posted {
    double due;
    uint64_t seq;
    uint64_t frame;  // posted during this frame
    std::function<void()> fn;
  };
  SandboxSettings settings_;
  bool captured_ = false;
  // A key closed a screen in this frame: the input stays held to its end,
  // so the same key press is not also the game's.
  uint64_t keep_captured_frame_ = ~uint64_t(0);
  ScreenKeys keys_;
  std::vector<Posted> queue_;
  uint64_t seq_ = 0;
  std::unique_ptr<AdNetwork> ads_;
  std::unique_ptr<ConsentService> consent_;
  std::unique_ptr<StoreUpdates> update_;
  std::unique_ptr<GamesService> games_;
};

}  // namespace nw::sdk
