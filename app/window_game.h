#pragma once
#include "app/options.h"

namespace nwa {

// The game in a desktop window (with --bench-render: the render benchmark).
// Without a display or a GL ES 3 context it says so in one line and runs
// headless instead.
int run_window(const Options& o);

}  // namespace nwa
