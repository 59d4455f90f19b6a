// nitroway: the game's entry point.
#include <cstdio>
#include <cstdlib>

#include "app/boot.h"
#include "app/console/automation.h"
#include "app/options.h"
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
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (const char* needs = nwa::window_only_option(o); needs && !display) {
    std::fprintf(stderr, "nitroway: %s needs a window, and there is no display (DISPLAY is not set)\n", needs);
    return 2;
  }

  if (o.data_dir.empty()) o.data_dir = nw::default_data_dir();
  const nw::DataDirLock lock(o.data_dir);
  if (lock.result() == nw::DataDirLock::Result::kBusy) {
    std::fprintf(stderr, "nitroway: %s\n", lock.why().c_str());
    return 2;
  }

  if (o.automation) return nwa::run_automation(o);
  if (!o.headless && display) return nwa::run_window(o);
  std::fprintf(stderr, "nitroway: running headless (%s; Ctrl+C stops)\n", o.headless ? "as asked" : "no display found");
  return nwa::run_headless(o);
}
