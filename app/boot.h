#pragma once
// Start-up of the game without a window: the preference store, the world,
// the engine modules, the game's process-wide values and the scene table,
// then the start-up scene. Used by the automation console and the headless
// run; the desktop window builds on it.
#include <memory>
#include <string>

#include "app/options.h"

namespace nw {
class World;
class PrefStore;
}  // namespace nw

namespace nwa {

// The engine modules of a running game, in their phase order (audio goes
// to the recording backend without a device).
void install_engine_modules(nw::World& w, bool audio_device);

// The settings file (or --settings FILE) with the command line's sandbox
// options over it, handed to the game, the application services and the
// world's sandbox.
void configure_services(const Options& o, nw::World& w);

class Boot {
 public:
  explicit Boot(const Options& o);
  ~Boot();
  Boot(const Boot&) = delete;
  Boot& operator=(const Boot&) = delete;

  nw::World& world() { return *world_; }
  nw::PrefStore& store() { return *store_; }

 private:
  // Declared first so it outlives the world that reads it.
  std::unique_ptr<nw::PrefStore> store_;
  std::unique_ptr<nw::World> world_;
};

// The preference store of a data directory ("" for the default one),
// emptied when fresh. Never fails: a store that cannot be opened falls back
// to memory (desktop: boot_store_desktop.cpp).
std::unique_ptr<nw::PrefStore> open_pref_store(const std::string& data_dir, bool fresh);

// Without a console: runs frames in real time (frame_dt apart) until the
// game quits or the process gets SIGINT / SIGTERM. Returns the exit status.
int run_headless(const Options& o);

}  // namespace nwa
