#pragma once
// One launch of the whole game for a console test: a world with the engine
// modules (no audio device) and the real scene table, booted at the start-up
// scene, and a console on it. The preference store outlives it, as the saved
// game outlives the process.
#include "app/boot.h"
#include "app/console/console.h"
#include "content/scenes/scene_table.h"
#include "engine/core/world.h"
#include "tests/app/console_answers.h"

namespace nwatest {

struct GameLaunch {
  nw::World world;
  nwa::Console console{world};
  GameLaunch() {
    nwa::install_engine_modules(world, /*audio_device=*/false);
    nwc::register_scenes(world);
    world.load_scene_now(0);
  }
  nlohmann::json ask(const std::string& line) { return nwatest::ask(console, line); }
  nlohmann::json ok(const std::string& line) { return nwatest::ok(console, line); }
};

}  // namespace nwatest
