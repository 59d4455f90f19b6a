// The diagnostic log's buffer: what the console's `log` drains.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LogBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::set_log_echo(false);
    nw::drain_log();
  }
  void TearDown() override {
    nw::drain_log();
    nw::set_log_echo(true);
  }
};

// Lines of many lengths (empty, short, one of 600 KB that outgrows the kept
// storage) around the 20,000-line limit: the newest 20,000 come back whole
// and in order, and a drained buffer starts again empty.
TEST_F(LogBufferTest, KeepsTheNewestLinesWholeAndInOrder) {
  struct Case {
    size_t lines;
    size_t huge_at;  // index of the one huge line, or lines for none
  };
  for (Case c : {Case{3, 3}, Case{20000, 20000}, Case{20007, 20007}, Case{45001, 30000}, Case{25000, 2}}) {
    auto text = [&](size_t i) {
      if (i == c.huge_at) return std::string(600000, char('a' + i % 26));
      return i % 7 == 0 ? std::string() : std::to_string(i) + std::string(i % 300, '.');
    };
    for (size_t i = 0; i < c.lines; ++i) {
      const std::string t = text(i);
      if (i % 2) nw::log_line(t);
      else nw::log_printf("%s", t.c_str());
    }
    const std::vector<std::string> got = nw::drain_log();
    const size_t kept = std::min<size_t>(c.lines, 20000);
    ASSERT_EQ(got.size(), kept) << c.lines;
    for (size_t k = 0; k < kept; ++k) {
      const size_t i = c.lines - kept + k;
      ASSERT_EQ(got[k], text(i)) << c.lines << " lines, line " << i;
    }
    EXPECT_TRUE(nw::drain_log().empty());
  }
}

}  // namespace
