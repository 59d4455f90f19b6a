#pragma once
// A recording behaviour for core tests: every lifecycle step and named
// operation appends "<name>.<step>" to one shared journal.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace nwtest {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public nw::Behaviour {
  NW_COMPONENT(Recorder, nw::Behaviour)
 public:
  std::string label = "r";
  int hits = 0;
  float last_arg = 0;
  nw::Ref<nw::SceneObject> link;  // remapped by clone when inside the subtree
  static void reflect(nw::ClassBuilder<Recorder>& b) {
    b.field("label", &Recorder::label).field("hits", &Recorder::hits).field("link", &Recorder::link);
    b.op("Hit", &Recorder::Hit).op("HitWith", &Recorder::HitWith);
  }
  void Hit() {
    ++hits;
    log("Hit");
  }
  void HitWith(float v) {
    last_arg = v;
    log("HitWith");
  }
  void awake() override { log("awake"); }
  void on_enable() override { log("enable"); }
  void start() override { log("start"); }
  void update() override { log("update"); }
  void fixed_update() override { log("fixed"); }
  void late_update() override { log("late"); }
  void on_disable() override { log("disable"); }
  void on_destroy() override { log("destroy"); }
  void log(const char* step) { journal().push_back(label + "." + step); }
};

// Counts entries of the journal that match exactly.
inline int count(const std::string& entry) {
  int n = 0;
  for (auto& e : journal()) n += e == entry;
  return n;
}

}  // namespace nwtest
