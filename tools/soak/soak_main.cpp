// nitroway_soak: the game's whole flow, many times over, as a player drives
// it through the console: launch, the start-up flow and its ads, the main
// menu, the garage (browsing, a purchase, upgrades, a refused upgrade), the
// control and traffic choice, rides that end in crashes (steered into
// traffic) and in empty tanks, the result screen, restarts and returns to
// the menu. Built with the sanitizers (the debug preset) it is the soak
// gate: every report fails it, and the resident memory after the last ride
// must be within 10 % of the memory after the first.
//
//   nitroway_soak [RIDES]      (make soak; default 50 rides; below 20 the
//                              memory is not judged, the flow still is)
// Prints one line of JSON with the counts and figures; status 1 on a miss.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/boot.h"
#include "app/console/console.h"
#include "engine/appsvc/resident_memory.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"

namespace {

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
  bool in_scene(const char* name) { return boot_->world().current_scene_name() == name; }
  bool in_ride() { return in_scene("highWayGameplay"); }

  // An ad that shows is closed the way a player closes it.
  void close_ads() {
    if (ask("sdk state")["ads"].value("showing", "none") != "none") {
      ask("sdk ads close");
      ++ads_closed_;
    }
  }
  // Frames until `object` shows, closing ads on the way; false after max_s.
  bool until_shown(const char* object, double max_s) {
    for (int f = 0; f < int(max_s * 60); f += 5) {
      if (active(object)) return true;
      close_ads();
      ask("step 5");
    }
    return active(object);
  }
  int pref_int(const std::string& key) { return ask("pref get int " + key).value("value", -1); }
  void tap(const char* control) {
    ask(std::string("press ") + control);
    ask("step 2");
  }

  // Launch to the main menu: the start-up flow (consent, loading splash,
  // logo, the app-open ad), with a wallet saved up for the garage.
  bool reach_menu() {
    ask("wait scene MainMenu max 60");
    ask("step 2");
    ask("pref set int TotalCoins 15000");
    return in_scene("MainMenu") && until_shown("MainMenuPanel", 10);
  }

  // From the main menu through the garage to a ride, as a player gets
  // there: "Play" (and its interstitial), the bikes browsed, the second bike
  // bought on the first visit, an upgrade on each visit (refused when the
  // wallet is short), the control and traffic choice, the loading panel.
  bool garage_to_ride(int visit) {
    tap("Play");
    if (!until_shown("GaragePanel", 15)) return false;
    ++garage_visits_;
    const int browse = 1 + visit % 5;
    for (int k = 0; k < browse; ++k) tap("NextArrow");
    for (int k = 0; k < browse; ++k) tap("BackArrow");
    if (visit == 0) {
      tap("NextArrow");
      tap("BuyBike");
      tap("Yes");
      tap("OK");
      if (pref_int("isBIKE1Purchased") == 1) ++purchases_;
      tap("BackArrow");  // the upgrade button shows once the garage shows the bike as owned again
      tap("NextArrow");
    }
    if (active("Upgrade")) {
      const int before = pref_int("TotalCoins");
      if (visit == 3) ask("pref set int TotalCoins 0");  // a short wallet: the dialog says so
      tap("Upgrade");
      static const char* const kStats[] = {"UpdateSpeed", "UpdateWheel", "UpdateHandling"};
      tap(kStats[visit % 3]);
      if (active("InsufficientDialog")) {
        tap("OK");
        ++refused_;
        if (visit == 3) ask("pref set int TotalCoins " + std::to_string(before));
      } else if (pref_int("TotalCoins") < before) {
        ++upgrades_;
      }
      tap("CloseUpgrade");
    }
    tap("Next");
    tilt_ = visit % 2 == 1;
    tap(tilt_ ? "tilt" : "touch");
    ask(std::string("press ") + (visit % 2 ? "twoway" : "oneway"));
    ask("wait scene highWayGameplay max 10");
    return in_ride();
  }

  // Into a ride from wherever the game is: the menu goes through the garage;
  // a restart reloads the ride.
  bool start_ride(int visit) {
    if (in_scene("MainMenu") && !garage_to_ride(visit)) return false;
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
      // A tilt ride shows no pedals: the throttle is the forward key (the
      // Vertical axis), as on a desktop or a pad.
      ask(tilt_ ? "axis Vertical 1" : "hold btnAccelerate");
    } else {
      ask("autopilot on");
      ask("set playerBIKEControl.bikeFuel 2");
    }
    const int frames = int(max_s * 60);
    for (int f = 0; f < frames; f += 5) {
      if (crash) steer_at_traffic();
      ask("step 5");
      close_ads();  // the ride's end shows an interstitial before its menu
      if (active("gameEndMenu")) break;
      if (crash && f == frames / 2) ask("set playerBIKEControl.bikeFuel 0");  // no car met: end it anyway
    }
    if (crash) {
      // The end hides the pedal, which lets go of its hold.
      if (tilt_) {
        ask("axis Vertical release");
        ask("accel release");
      } else {
        if (active("btnAccelerate")) ask("release btnAccelerate");
        ask("axis Horizontal release");
      }
    }
    ask("autopilot off");
    return finish();
  }

  bool finish() {
    if (!active("gameEndMenu")) return false;
    (GamePlayController::isGameEnded ? crashes_ : empty_tanks_)++;
    ask("run 3");  // the result screen counts up
    close_ads();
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
    // Touch steering reads the axis; tilt steering the phone's lean (the
    // gravity's sideways share, doubled).
    if (tilt_) std::snprintf(line, sizeof line, "accel %.3f -0.8 0", v * 0.4f);
    else std::snprintf(line, sizeof line, "axis Horizontal %.3f", v);
    ask(line);
  }

  void after_ride(int i) {
    if (i % 3 == 2) {
      ask("press MainMenu");  // back to the menu; the next ride starts from there
      ask("wait scene MainMenu max 10");
      ask("step 3");
      if (in_scene("MainMenu")) ++menu_returns_;
    } else {
      ask("press Restart");
      ask("step 3");
      ++restarts_;
    }
  }

  int crashes_ = 0, empty_tanks_ = 0, restarts_ = 0, menu_returns_ = 0, bad_answers_ = 0;
  int garage_visits_ = 0, purchases_ = 0, upgrades_ = 0, refused_ = 0, ads_closed_ = 0;

 private:
  bool tilt_ = false;  // the steering the last garage visit chose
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
    const bool menu = soak.reach_menu();
    if (!menu) ++stuck;
    for (int i = 0; menu && i < rides; ++i) {
      if (!soak.start_ride(soak.garage_visits_)) {
        ++stuck;
        break;
      }
      if (soak.ride(/*crash=*/i % 2 == 0, 60)) ++finished;
      else ++stuck;
      nw::drain_log();
      if (i == 0) rss_first = nw::resident_kib();
      if (i == rides - 1) rss_last = nw::resident_kib();
      else soak.after_ride(i);
    }
    nlohmann::json out = {{"rides", rides},
                          {"finished", finished},
                          {"stuck", stuck},
                          {"crashes", soak.crashes_},
                          {"empty_tanks", soak.empty_tanks_},
                          {"restarts", soak.restarts_},
                          {"menu_returns", soak.menu_returns_},
                          {"garage_visits", soak.garage_visits_},
                          {"bikes_bought", soak.purchases_},
                          {"upgrades", soak.upgrades_},
                          {"upgrades_refused", soak.refused_},
                          {"ads_closed", soak.ads_closed_},
                          {"bad_answers", soak.bad_answers_},
                          {"rss_kib_after_first", rss_first},
                          {"rss_kib_after_last", rss_last},
                          {"rss_growth", rss_first ? double(rss_last - rss_first) / double(rss_first) : 0.0},
                          {"cpu_s", cpu_seconds() - cpu0}};
    std::printf("%s\n", out.dump().c_str());
    // Every part of the flow was met: a short run (RIDES below 6) meets
    // fewer of them.
    const bool flow = soak.crashes_ > 0 && soak.empty_tanks_ > 0 && soak.garage_visits_ == 1 + soak.menu_returns_ &&
                      soak.purchases_ == 1 && (rides < 6 || (soak.upgrades_ > 0 && soak.refused_ > 0));
    // Memory is judged over the gate's long run only: in a short one the
    // sanitizer's quarantine (256 MB unless make soak caps it) still fills.
    const bool memory = rides < 20 || rss_last <= rss_first * 11 / 10;
    const bool ok = finished == rides && stuck == 0 && soak.bad_answers_ == 0 && flow && memory;
    std::filesystem::remove_all(dir);
    if (!ok) std::fprintf(stderr, "soak: FAILED\n");
    return ok ? 0 : 1;
  }
}
