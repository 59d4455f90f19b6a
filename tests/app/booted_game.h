#pragma once
// The whole game booted as the automation console boots it (headless, the
// real scene table and services), in a data folder of its own, with a
// console on it. Relaunching keeps the folder, as the saved game outlives
// the process.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/boot.h"
#include "app/console/console.h"
#include "tests/app/console_answers.h"
#include "tests/temp_folder.h"

namespace nwatest {

class BootedGame {
 public:
  // The folder only: the test launches when it has set up what it needs.
  explicit BootedGame(const std::string& stem = "nw_game") : folder_(stem) {}
  BootedGame(nwa::Options o, const std::string& stem) : folder_(stem) { launch(std::move(o)); }
  ~BootedGame() { shut_down(); }

  // A new process on the same data folder (options as given, headless).
  void launch(nwa::Options o) {
    shut_down();
    o.headless = true;
    o.data_dir = folder_.path();
    boot_ = std::make_unique<nwa::Boot>(o);
    console_ = std::make_unique<nwa::Console>(boot_->world());
  }
  void shut_down() {
    console_.reset();
    boot_.reset();
  }

  nw::World& world() { return boot_->world(); }
  nwa::Boot& boot() { return *boot_; }
  nwa::Console& console() { return *console_; }
  const nwtest::TempFolder& folder() const { return folder_; }

  nlohmann::json ask(const std::string& line) { return nwatest::ask(*console_, line); }
  nlohmann::json ok(const std::string& line) { return nwatest::ok(*console_, line); }

 private:
  nwtest::TempFolder folder_;
  std::unique_ptr<nwa::Boot> boot_;
  std::unique_ptr<nwa::Console> console_;
};

}  // namespace nwatest
