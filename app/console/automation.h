#pragma once
#include "app/options.h"

namespace nwa {

// `nitroway --automation`: boots the game headless and serves console
// requests from stdin until end of input or `quit`. Standard output carries
// only the answers: the process's stdout is pointed at stderr for everything
// else (so no library can slip a line in between), and the answers go to a
// private copy of the original stdout.
int run_automation(const Options& o);

}  // namespace nwa
