#pragma once
// What the pointer can press: buttons and toggles. Carries the pressable
// flag and the hover and pressed state the UI module keeps for drawing.
#include "engine/core/component.h"

namespace nw {

class Selectable : public Component {
  NW_COMPONENT(Selectable, nw::Component)
 public:
  Selectable() = default;
  // State flags are not configuration: a copy starts neither hovered nor pressed.
  Selectable(const Selectable& o) : Component(o), interactable_(o.interactable_) {}
  static void reflect(ClassBuilder<Selectable>& b) { b.field("interactable", &Selectable::interactable_); }

  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  // Enabled on an object active in the scene, and interactable.
  bool can_press() const { return interactable_ && is_active_and_enabled(); }
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }

  // A player's tap: what the widget does on a click. False when it cannot be
  // pressed now.
  virtual bool activate() { return false; }

  void describe(Description& out) const override;

 protected:
  void on_disable_internal() override;

 private:
  friend class UiModule;
  bool interactable_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace nw
