// nitroway_soak: the game's whole flow, many times over, as a player drives
// it through the console: launch, the start-up flow, rides that end in
// crashes (steered into traffic) and in empty tanks, the result screen,
// restarts and returns to the menu. Built with the sanitizers (the debug
// preset) it is the soak gate: every report fails it, and the resident
// memory after the last ride must be within 10 % of the memory after the
// first.
//
//   nitroway_soak [RIDES]      (make soak; default 50 rides)
// Prints one line of JSON with the counts and figures; status 1 on a miss.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/boot.h"
#include "app/console/console.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"

namespace {

long rss_kib() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

double cpu_seconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

class Soak {
 public:
  explicit Soak(const std::string& dir) {
    nwa::Options o;
    o.headless = o.fresh = true;
    o.data_dir = dir;
    o.seed = 20261224;
    boot_ = std::make_unique<nwa::Boot>(o);
    console_ = std::make_unique<nwa::Console>(boot_->world());
  }

  nlohmann::json ask(const std::string& line) {
    nlohmann::json a = nlohmann::json::parse(console_->handle_line(line));
    if (!a.value("ok", false)) {
      ++bad_answers_;
      std::fprintf(stderr, "soak: %s -> %s\n", line.c_str(), a.dump().c_str());
    }
    return a;
  }
  bool active(const char* object) { return ask(std::string("object ") + object)["activeInScene"] == true; }
  bool in_ride() { return boot_->world().current_scene_name() == "highWayGameplay"; }

  // Into a ride from wherever the game is: the start-up flow opens one, the
  // menu is left the way its ride button leaves it.
  bool start_ride() {
    if (!in_ride()) ask("load highWayGameplay");
    ask("wait scene highWayGameplay max 30");
    ask("step 2");
    return in_ride();
  }

  // One ride to its result screen. A crash ride lets the autopilot ride 5 s,
  // then turns it off and steers at the nearest car ahead; a fuel ride lets
  // the autopilot ride on a nearly empty tank. Either way the end menu must
  // come within `max_s`.
  bool ride(bool crash, double max_s) {
    if (crash) {
      ask("autopilot on");  // a while of ordinary riding, coins and pickups
      ask("run 5");
      if (active("gameEndMenu")) return finish();
      ask("autopilot off");
      ask("hold btnAccelerate");
    } else {
      ask("autopilot on");
      ask("set playerBIKEControl.bikeFuel 2");
    }
    const int frames = int(max_s * 60);
    for (int f = 0; f < frames; f += 5) {
      if (crash) steer_at_traffic();
      ask("step 5");
      if (active("gameEndMenu")) break;
      if (crash && f == frames / 2) ask("set playerBIKEControl.bikeFuel 0");  // no car met: end it anyway
    }
    if (crash) {
      ask("release btnAccelerate");
      ask("axis Horizontal release");
    }
    ask("autopilot off");
    return finish();
  }

  bool finish() {
    if (!active("gameEndMenu")) return false;
    (GamePlayController::isGameEnded ? crashes_ : empty_tanks_)++;
    ask("run 3");  // the result screen counts up
    return true;
  }

  void steer_at_traffic() {
    const glm::vec3 bike = playerBIKEControl::thisPosition;
    float best = 1e9f, x = bike.x;
    for (nw::SceneObject* car : boot_->world().find_all_by_tag("trafficCar")) {
      const glm::vec3 p = car->transform().position();
      if (p.z > bike.z && p.z - bike.z < best) {
        best = p.z - bike.z;
        x = p.x;
      }
    }
    const float v = std::clamp((x - bike.x) / 4.0f, -1.0f, 1.0f);
    char line[64];
    std::snprintf(line, sizeof line, "axis Horizontal %.3f", v);
    ask(line);
  }

  void after_ride(int i) {
    if (i % 3 == 2) {
      ask("press MainMenu");  // back to the menu; the next ride starts from there
      ask("step 3");
      ++menu_returns_;
    } else {
      ask("press Restart");
      ask("step 3");
      ++restarts_;
    }
  }

  int crashes_ = 0, empty_tanks_ = 0, restarts_ = 0, menu_returns_ = 0, bad_answers_ = 0;

 private:
  std::unique_ptr<nwa::Boot> boot_;
  std::unique_ptr<nwa::Console> console_;
};

}  // namespace

int main(int argc, char** argv) {
  const int rides = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  nw::set_log_echo(false);
  const std::string dir = std::filesystem::temp_directory_path().string() + "/nw_soak_" + std::to_string(::getpid());
  const double cpu0 = cpu_seconds();
  long rss_first = 0, rss_last = 0;
  int finished = 0, stuck = 0;
  {
    Soak soak(dir);
    for (int i = 0; i < rides; ++i) {
      if (!soak.start_ride()) {
        ++stuck;
        break;
      }
      if (soak.ride(/*crash=*/i % 2 == 0, 60)) ++finished;
      else ++stuck;
      nw::drain_log();
      if (i == 0) rss_first = rss_kib();
      if (i == rides - 1) rss_last = rss_kib();
      else soak.after_ride(i);
    }
    nlohmann::json out = {{"rides", rides},
                          {"finished", finished},
                          {"stuck", stuck},
                          {"crashes", soak.crashes_},
                          {"empty_tanks", soak.empty_tanks_},
                          {"restarts", soak.restarts_},
                          {"menu_returns", soak.menu_returns_},
                          {"bad_answers", soak.bad_answers_},
                          {"rss_kib_after_first", rss_first},
                          {"rss_kib_after_last", rss_last},
                          {"rss_growth", rss_first ? double(rss_last - rss_first) / double(rss_first) : 0.0},
                          {"cpu_s", cpu_seconds() - cpu0}};
    std::printf("%s\n", out.dump().c_str());
    const bool ok = finished == rides && stuck == 0 && soak.bad_answers_ == 0 && soak.crashes_ > 0 &&
                    soak.empty_tanks_ > 0 && rss_last <= rss_first * 11 / 10;
    std::filesystem::remove_all(dir);
    if (!ok) std::fprintf(stderr, "soak: FAILED\n");
    return ok ? 0 : 1;
  }
}
