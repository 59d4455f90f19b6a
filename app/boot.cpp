/*
 * Brings a game up in a fixed order and drives it without a window. Boot opens the store, then
 * creates the world, its modules, the settings and the scene table, and loads the first scene last
 * so that it starts with all of these in place. A current ReplaySession alters that path: it
 * supplies the input backend, and when replaying also the store, the settings and the frame times.
 * run_headless owns a Boot and steps its world until a stop is asked for.
 */
#include "app/boot.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "app/replay/replay_session.h"
#include "app/settings/settings_file.h"
#include "content/scenes/ride_scene.h"
#include "content/scenes/scene_table.h"
#include "engine/appsvc/app_services.h"
#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_world.h"
#include "engine/sdk/sandbox.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/ui_module.h"
#include "engine/visibility/visibility_module.h"
#include "game/common/game_classes.h"
#include "game/common/settings.h"
#include "game/ride/autopilot.h"

namespace nwa {

void install_engine_modules(nw::World& w, bool audio_device) {
  // Within a phase modules run in this order: the interface reads the
  // pointer the input module has just sampled.
  nw::InputModule::install(w);
  w.add_module<nw::UiModule>();
  w.add_module<nw::PhysicsWorld>();
  w.add_module<nw::TweenModule>();
  w.add_module<nw::VisibilityModule>();
  nw::AudioModule::install(w, audio_device);
  nw::sdk::Sandbox::install(w);
}

Boot::Boot(const Options& o) {
  ReplaySession* replay = ReplaySession::current();
  store_ = replay && replay->replaying() ? replay->make_store() : open_pref_store(o.data_dir, o.fresh);
  // Only a raw pointer is handed over: store_ keeps ownership, so the destructor has to withdraw
  // it.
  nw::PrefStore::install(store_.get());
  if (replay) replay->begin(o, *store_);

  world_ = std::make_unique<nw::World>();
  nw::World& w = *world_;
  // Seeded before the modules, classes and scenes are set up, so that random draws made during
  // start-up already follow o.seed.
  w.random().reseed(o.seed);

  install_engine_modules(w, /*audio_device=*/!o.headless);
  if (replay) nw::Input::current().set_backend(replay->backend(nullptr));
  auto& pilot = w.add_module<nwg::Autopilot>();
  if (o.demo) {
    pilot.set_enabled(true);
    pilot.set_restart_delay(3.0);
    if (o.headless) pilot.set_progress_interval(10.0);
  }
  configure_services(o, w);

  nwg::register_game_classes();
  nwc::register_scenes(w);
  // The demo rides at once; everything else starts with the start-up scene.
  const int first = o.demo ? std::max(0, w.scene_index(nwc::kRideSceneName)) : 0;
  // A negative index for the demo's scene was raised to 0 above, so it falls back to the start-up
  // scene; with no scenes registered nothing is loaded.
  if (w.scene_count() > 0) w.load_scene_now(first);
}

void configure_services(const Options& o, nw::World& w) {
  // A replay runs on the settings the recording was made with.
  const ReplaySession* replay = ReplaySession::current();
  // The options applied below go over whichever source is chosen here, a replay's recorded
  // settings included.
  GameSettings s = replay && replay->replaying()
                       ? parse_settings(replay->replay().settings).settings
                       : load_settings(o.settings_file.empty() ? settings_path(o.data_dir) : o.settings_file);
  // The option can only switch this on; a true from the settings stays true without it.
  s.devKeys = s.devKeys || o.dev_keys;
  if (o.offline) s.networkReachable = false;
  if (o.no_ads_fill) s.sandbox.ads.fill = false;
  // A negative latency means the option leaves the settings alone, while 0 is applied as a value.
  if (o.ads_latency >= 0) s.sandbox.ads.latency = o.ads_latency;
  const auto statuses = nw::sdk::enum_names(nw::sdk::ConsentStatus{});
  // A name's position in the list becomes the enum value, so enum_names has to list them in value
  // order from 0. Text that matches no name leaves the status from the settings.
  for (size_t i = 0; i < statuses.size(); ++i)
    if (o.consent_status == statuses[i]) s.sandbox.consent.status = nw::sdk::ConsentStatus(i);
  if (o.update_available) s.sandbox.update.available = true;
  if (o.no_sign_in) s.sandbox.games.signIn = false;
  nw::sdk::Sandbox* sandbox = w.module<nw::sdk::Sandbox>();
  apply_settings(s, sandbox ? &sandbox->settings() : nullptr);
  // The running game is the device build, never the development editor.
  nw::AppServices::set_platform(nw::RuntimePlatform::DeviceBuild);
}

// The session ends first, while the world and store it is given still exist. The world goes next
// with the store still installed, since its teardown may use it; only then is the global pointer
// cleared, before store_ is freed as a member.
Boot::~Boot() {
  if (ReplaySession* replay = ReplaySession::current()) replay->end(*world_, *store_);
  world_.reset();
  nw::PrefStore::install(nullptr);
}

namespace {
// The handler does nothing but set this flag, as little else is allowed in a signal handler. The
// loops poll it between frames, so the current frame finishes and Boot's destructor runs.
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }
}  // namespace

int run_headless(const Options& o) {
  // Installed before Boot, so a signal during start-up is remembered and the loop ends before its
  // first frame.
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  Boot boot(o);
  if (ReplaySession* replay = ReplaySession::current(); replay && replay->replaying()) {
    // As fast as it goes: the recorded frame times are what count.
    while (!g_stop && !nw::AppServices::quit_requested() && replay->has_frame())
      boot.world().step_frame(replay->next_dt());
    return 0;
  }
  using clock = std::chrono::steady_clock;
  const auto dt = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(o.frame_dt));
  auto next = clock::now();
  while (!g_stop && !nw::AppServices::quit_requested()) {
    boot.world().step_frame(o.frame_dt);
    // Advancing from the last deadline, not from the present time, keeps frame costs from adding
    // up as drift. With a frame_dt of 0.02 frames are due 20, 40 and 60 ms in; one that ends at 45
    // still leaves the next due at 60.
    next += dt;
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace nwa
