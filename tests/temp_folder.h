#pragma once
// A folder of its own under the test temp dir for one test's files (a saved
// game, a settings file), removed with everything in it when the test ends.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace nwtest {

class TempFolder {
 public:
  explicit TempFolder(const std::string& stem = "nw_test") {
    std::string pattern = ::testing::TempDir() + stem + "_XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr) << "mkdtemp " << pattern;
    path_ = made ? std::string(made) : pattern;
  }
  ~TempFolder() {
    // A test may have left parts of it read-only.
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path_, ec)) ::chmod(e.path().c_str(), 0700);
    ::chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace nwtest
