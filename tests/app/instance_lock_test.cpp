// Two games on one data directory: the second says so in one line and
// exits 2, and the first one's saved game is untouched.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/store/data_dir_lock.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string game(const fs::path& data) {
  return std::string("ALSOFT_DRIVERS=null ") + NW_BINARY_DIR "/nitroway --automation --data-dir " + data.string();
}

class InstanceLock : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nw_lock_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(InstanceLock, ASecondGameOnTheSameDataStopsWithOneLine) {
  const fs::path data = dir_ / "data", first_out = dir_ / "first.out";
  // The first game keeps running while its standard input is open.
  FILE* first = ::popen((game(data) + " >" + first_out.string() + " 2>/dev/null").c_str(), "w");
  ASSERT_NE(first, nullptr);
  std::fputs("pref set int TotalCoins 500\n", first);
  std::fflush(first);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (slurp(first_out).find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(slurp(first_out).find("\"durable\":true"), std::string::npos) << slurp(first_out);

  const fs::path err = dir_ / "second.err", out = dir_ / "second.out";
  const int raw = std::system((game(data) + " --fresh </dev/null >" + out.string() + " 2>" + err.string()).c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  const std::string said = slurp(err);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("another Nitroway"), std::string::npos) << said;
  EXPECT_NE(said.find(data.string()), std::string::npos) << said;
  EXPECT_TRUE(slurp(out).empty());

  std::fputs("quit\n", first);
  EXPECT_EQ(::pclose(first), 0);

  // The second game's --fresh never ran: the coins are there, and the data
  // directory is free again for the next game.
  const fs::path in = dir_ / "in";
  std::ofstream(in) << "pref get int TotalCoins\nquit\n";
  const int again = std::system((game(data) + " <" + in.string() + " >" + out.string() + " 2>/dev/null").c_str());
  EXPECT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0);
  const std::string answers = slurp(out);
  ASSERT_NE(answers.find('\n'), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(answers.substr(0, answers.find('\n')))["value"], 500);
}

TEST_F(InstanceLock, TheLockGoesWithItsHolder) {
  {
    nw::DataDirLock a(dir_.string());
    ASSERT_EQ(a.result(), nw::DataDirLock::Result::kHeld) << a.why();
    // flock locks belong to the open file, so a second one in this process
    // is refused like another process would be.
    nw::DataDirLock b(dir_.string());
    EXPECT_EQ(b.result(), nw::DataDirLock::Result::kBusy);
    EXPECT_NE(b.why().find("process " + std::to_string(::getpid())), std::string::npos) << b.why();
  }
  nw::DataDirLock c(dir_.string());
  EXPECT_EQ(c.result(), nw::DataDirLock::Result::kHeld);
  // A place where no lock file can be made is no reason to refuse to play.
  nw::DataDirLock d("/proc/nitroway-cannot-be-here");
  EXPECT_EQ(d.result(), nw::DataDirLock::Result::kUnavailable);
}

}  // namespace
