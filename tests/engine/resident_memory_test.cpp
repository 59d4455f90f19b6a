// The soak's memory gate reads this figure: it must follow the pages the
// process really touches.
#include "engine/appsvc/resident_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(ResidentMemory, RisesWithThePagesTheProcessTouches) {
  const long before = nw::resident_kib();
  ASSERT_GT(before, 0);
  constexpr size_t kBytes = size_t(64) << 20;
  auto block = std::make_unique<char[]>(kBytes);
  std::memset(block.get(), 1, kBytes);
  const long after = nw::resident_kib();
  EXPECT_GE(after - before, 48L * 1024) << before << " KiB before, " << after << " KiB after";
  EXPECT_EQ(block[kBytes - 1], 1);
}
