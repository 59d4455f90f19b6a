#pragma once
// The command line of the game.
#include <cstdint>
#include <string>
#include <vector>

namespace nwa {

struct Options {
  // Automation and headless runs.
  bool automation = false;  // read console requests on stdin
  bool headless = false;    // no window, no audio device (implied by automation)
  uint64_t seed = 1;
  std::string data_dir;          // empty: the platform's default data directory
  bool fresh = false;            // start with an empty preference store
  double frame_dt = 1.0 / 60.0;  // real time of one headless frame

  // The desktop window.
  int window_width = 1280, window_height = 720;
  bool window_set = false;
  bool fullscreen = false;
  bool dev_keys = false;        // developer shortcuts
  bool demo = false;            // the bot rides on its own
  std::string screenshot;       // write one frame to this file, then quit
  double screenshot_after = 0;  // seconds of game before the screenshot
  double bench_render = 0;      // render for this many seconds and report, 0: off
  uint64_t bench_frames = 0;    // with bench_render: stop after this many frames too, 0: no limit
  bool bench_warm = false;      // with bench_render: compile every shader program before the first frame

  // The outside-service sandboxes, over the settings file.
  std::string settings_file;   // another settings file than the usual one
  bool offline = false;        // the network is not reachable
  bool no_ads_fill = false;    // no ad is available
  double ads_latency = -1;     // seconds an ad takes to load; < 0: the setting's
  std::string consent_status;  // undetermined, notrequired, required or obtained; "": the setting's
  bool update_available = false;
  bool no_sign_in = false;  // signing in to the games services fails
  // Recording and replaying a run (app/replay).
  std::string record;  // write the run to this file
  std::string replay;  // run this recording again and check it ends the same

  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // one line saying what was wrong; empty when fine
  bool ok() const { return error.empty(); }
};

// argv[0] is the program name. Options take their value as the next word or
// after '=' (--seed 7, --seed=7). A later repeat of an option wins.
ParsedOptions parse_options(const std::vector<std::string>& args);
ParsedOptions parse_options(int argc, char** argv);

// The option that needs a window (--screenshot, --bench-render), or null.
// Headless they could never finish, so they are refused, not ignored.
const char* window_only_option(const Options& o);

std::string usage_text();
constexpr const char* kVersionText = "nitroway 0.1.0";

}  // namespace nwa
