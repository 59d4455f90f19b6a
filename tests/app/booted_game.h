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
#include "game/ride/gameplay_controller.h"
#include "game/ride/traffic/traffic_vehicle.h"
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

  // In a ride: a stopped vehicle 60 units ahead in the bike's lane, nothing
  // else on the road, and full throttle until the bike hits it.
  void crash_into_a_stopped_vehicle() {
    GamePlayController& ctrl = *world().find_of_type<GamePlayController>();
    ctrl.cancel_delayed();
    nw::SceneObject& bike = *ctrl.playerObj.get();
    nw::SceneObject& car = world().clone(*ctrl.trafficCars[0]);
    const glm::vec3 p = bike.transform().position();
    car.transform().set_position({p.x, 0, p.z + 60});
    car.get<trafficCar>()->speed = 0;
    ok("axis Vertical 1");
    for (int i = 0; i < 400 && !GamePlayController::isGameEnded; ++i) ok("step");
    ok("axis Vertical release");
    ASSERT_TRUE(GamePlayController::isGameEnded) << "the bike never reached the vehicle";
  }

 private:
  nwtest::TempFolder folder_;
  std::unique_ptr<nwa::Boot> boot_;
  std::unique_ptr<nwa::Console> console_;
};

}  // namespace nwatest
