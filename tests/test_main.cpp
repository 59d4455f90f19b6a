// Test entry point: every test starts from a fresh process's state.
#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  nw::set_log_echo(false);
  return RUN_ALL_TESTS();
}
