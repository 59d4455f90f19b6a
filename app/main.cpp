// nitroway: the game's entry point.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/boot.h"
#include "app/console/automation.h"
#include "app/options.h"
#include "app/replay/replay_session.h"
#include "app/window_game.h"
#include "engine/store/data_dir.h"
#include "engine/store/data_dir_lock.h"

int main(int argc, char** argv) {
  const nwa::ParsedOptions parsed = nwa::parse_options(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "nitroway: %s\n", parsed.error.c_str());
    return 2;
  }
  nwa::Options o = parsed.options;
  if (o.help) {
    std::fputs(nwa::usage_text().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::puts(nwa::kVersionText);
    return 0;
  }
  // Either variable counts as a display once it is set, even to an empty value.
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  // parse_options refuses these options together with --headless but does not look at the
  // environment, so the display is checked here.
  if (const char* needs = nwa::window_only_option(o); needs && !display) {
    std::fprintf(stderr, "nitroway: %s needs a window, and there is no display (DISPLAY is not set)\n", needs);
    return 2;
  }

  nwa::ReplaySession session;
  std::string why;
  if (!o.record.empty() && !session.start_recording(o.record, why)) {
    std::fprintf(stderr, "nitroway: %s\n", why.c_str());
    return 2;
  }
  if (!o.replay.empty()) {
    if (!session.load_replay(o.replay, why)) {
      std::fprintf(stderr, "nitroway: %s\n", why.c_str());
      return 2;
    }
    session.apply_to(o);
    // Set after apply_to, so the recording's mode decides. parse_options has already run, so
    // headless has to be set again here for automation.
    o.automation = session.replay().mode == "automation";
    if (o.automation) o.headless = true;
  }
  if (!o.record.empty() || !o.replay.empty()) nwa::ReplaySession::set_current(&session);

  // A replay keeps its saved game in memory: it needs no data directory.
  std::unique_ptr<nw::DataDirLock> lock;
  // The lock is declared outside this block so that it lives until main returns, past the whole
  // run. Only kBusy stops the start; another result lets the run go on.
  if (o.replay.empty()) {
    if (o.data_dir.empty()) o.data_dir = nw::default_data_dir();
    lock = std::make_unique<nw::DataDirLock>(o.data_dir);
    if (lock->result() == nw::DataDirLock::Result::kBusy) {
      std::fprintf(stderr, "nitroway: %s\n", lock->why().c_str());
      return 2;
    }
  }

  int status;
  // Automation is tested first because it also sets headless. Without a display, a run that did
  // not ask for headless falls back to it.
  if (o.automation) {
    status = nwa::run_automation(o);
  } else if (!o.headless && display) {
    status = nwa::run_window(o);
  } else {
    if (o.replay.empty())
      std::fprintf(stderr, "nitroway: running headless (%s; Ctrl+C stops)\n",
                   o.headless ? "as asked" : "no display found");
    status = nwa::run_headless(o);
  }
  return session.finish(status);
}
