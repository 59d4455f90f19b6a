#pragma once
// The autopilot: a bot that rides through the same input facade a player
// uses (the steering and throttle axes, key N for nitrous), steering around
// traffic and dynamite and toward coins and fuel. Outside a ride it taps its
// way through the menus to one (Play, Next, touch, one-way). The soak runs, the
// benchmarks and the desktop demo use it; the console switches it.
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace nwg {

struct RideSummary {
  int distance = 0, coins = 0, overtakes = 0, score = 0;
  std::string ended;  // "crash" or "fuel"
};

class Autopilot final : public nw::Module {
 public:
  Autopilot();
  ~Autopilot() override;
  static Autopilot* current();

  void set_enabled(bool on);
  bool enabled() const { return enabled_; }
  // After a ride ends, press "Restart" this many real seconds later (< 0: never).
  void set_restart_delay(double seconds) { restart_delay_ = seconds; }
  // Every this many real seconds of a ride, one log line of progress (0: none).
  void set_progress_interval(double seconds) { progress_every_ = seconds; }
  int rides_finished() const { return rides_; }
  const RideSummary& last_summary() const { return last_; }

  void frame_end() override;
  void scene_loaded() override;

 private:
  void drive();
  void through_the_menus();
  void watch_for_end();
  void release_controls();
  float choose_lane(const glm::vec3& bike, float speed) const;
  void refresh_spots();

  struct Spot {
    float x, z;
    bool hazard;
  };
  std::vector<Spot> spots_;  // fuel cans and dynamite, refreshed every few frames
  uint64_t frames_ = 0;

  bool enabled_ = false;
  bool nitrous_held_ = false;
  bool ride_over_ = false;
  double ended_at_ = 0;
  double restart_delay_ = -1;
  double progress_every_ = 0;
  double next_progress_ = 0;
  double next_menu_tap_ = 0;
  double repeat_menu_tap_ = 0;
  const char* last_menu_tap_ = nullptr;
  int rides_ = 0;
  RideSummary last_;
  Autopilot* previous_ = nullptr;
};

}  // namespace nwg
