#pragma once
// The window and renderer tests need a display and a GL ES 3 context. Without
// them they skip, unless NW_REQUIRE_DISPLAY=1 (CI sets it, .ci/run): then it
// is a failure, so a run with those tests quietly skipped cannot pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace nwtest {

inline bool display_required() {
  const char* v = std::getenv("NW_REQUIRE_DISPLAY");
  return v && std::string(v) == "1";
}

inline bool has_display() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace nwtest

// Leaves the test (or its SetUp) saying why: skipped, or failed when a
// display is required.
#define NW_NO_DISPLAY(why)                                                         \
  do {                                                                             \
    if (::nwtest::display_required()) GTEST_FAIL() << "no display or GL: " << why; \
    GTEST_SKIP() << why;                                                           \
  } while (0)
