#pragma once
// An on/off option. Every change of the value raises the value-changed
// handlers, whether the player or code made it; setting the value it already
// has raises nothing. A player's tap on an interactable toggle turns it on
// (choices of one among several are game logic on top).
#include <functional>
#include <string_view>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_handlers.h"

namespace nw {

class Toggle : public Selectable {
  NW_COMPONENT(Toggle, nw::Selectable)
 public:
  Toggle() = default;
  Toggle(const Toggle&) = default;
  static void reflect(ClassBuilder<Toggle>& b) { b.op("SetIsOn", &Toggle::set_is_on); }

  bool is_on() const { return is_on_; }
  void set_is_on(bool on);
  // Scene set-up: no handlers run.
  void set_is_on_silently(bool on) { is_on_ = on; }

  ValueChangedHandlers& on_value_changed() { return on_value_changed_; }
  void add_listener(std::function<void(bool)> fn) { on_value_changed_.add(std::move(fn)); }
  // The operation must take a bool; false (and logged) otherwise.
  bool add_listener(Behaviour& target, std::string_view op) { return on_value_changed_.add(target, op); }
  void remove_all_listeners() { on_value_changed_.clear(); }

  bool activate() override;
  void describe(Description& out) const override;
  void remap_refs(const RefRemap& m) override;

 private:
  bool is_on_ = false;
  ValueChangedHandlers on_value_changed_;
};

}  // namespace nw
