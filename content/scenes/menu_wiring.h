#pragma once
// Small pieces of scene wiring for the menu screens.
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
