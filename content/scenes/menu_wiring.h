#pragma once
// Small pieces of scene wiring for the menu screens.
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace nwc {

// Shows another object whenever its own object is shown: the showcase comes
// with the garage, the control choice with the selection panel.
class ShowAlongside : public nw::Behaviour {
  NW_COMPONENT(ShowAlongside, nw::Behaviour)
 public:
  nw::Ref<nw::SceneObject> target;
  static void reflect(nw::ClassBuilder<ShowAlongside>& b) { b.field("target", &ShowAlongside::target); }
  void on_enable() override {
    if (auto* o = target.get()) o->set_active(true);
  }
};

// Hides other objects while its own object shows, and shows them again when
// it goes: the traffic choice waits under the control choice, the garage's
// arrows under the upgrade panel.
class HideWhileShown : public nw::Behaviour {
  NW_COMPONENT(HideWhileShown, nw::Behaviour)
 public:
  std::vector<nw::Ref<nw::SceneObject>> targets;
  static void reflect(nw::ClassBuilder<HideWhileShown>& b) { b.field("targets", &HideWhileShown::targets); }
  void on_enable() override { show(false); }
  void on_disable() override { show(true); }

 private:
  void show(bool on) {
    for (const auto& t : targets)
      if (auto* o = t.get()) o->set_active(on);
  }
};

// While its panel shows, the selected bike waits at the garage door (one
// model per garage index, all hidden otherwise).
class ShowSelectedBike : public nw::Behaviour {
  NW_COMPONENT(ShowSelectedBike, nw::Behaviour)
 public:
  std::vector<nw::Ref<nw::SceneObject>> models;
  static void reflect(nw::ClassBuilder<ShowSelectedBike>& b) { b.field("models", &ShowSelectedBike::models); }
  void on_enable() override;
  void on_disable() override;
};

// A dialog or overlay that closes when the panel under it goes away, so the
// panel comes back clean.
class CloseWithPanel : public nw::Behaviour {
  NW_COMPONENT(CloseWithPanel, nw::Behaviour)
 public:
  void on_disable() override {
    if (object().active_self() && object().parent() && !object().parent()->active_in_hierarchy())
      object().set_active(false);
  }
};

// Fits the 1280x720 reference canvas inside any screen: wide screens scale
// by height, narrow and tall ones by width, so every panel keeps its room
// and anchored panels spread apart rather than pile up.
class ExpandToFit : public nw::Behaviour {
  NW_COMPONENT(ExpandToFit, nw::Behaviour)
 public:
  void awake() override { fit(); }
  void late_update() override { fit(); }
  void fit();
};

}  // namespace nwc
