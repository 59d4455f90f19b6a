/*
 * Stores the value and notifies its handlers on a real change.
 */
#include "engine/ui/toggle.h"

namespace nw {

void Toggle::set_is_on(bool on) {
  if (is_on_ == on) return;
  // Stored before the handlers run, so is_on() already gives them the new value.
  is_on_ = on;
  on_value_changed_.invoke(on);
}

bool Toggle::activate() {
  if (!can_press()) return false;
  set_is_on(true);
  return true;
}

void Toggle::describe(Description& out) const {
  out.push_back({"isOn", Value(is_on_)});
  Selectable::describe(out);
}

void Toggle::remap_refs(const RefRemap& m) {
  Selectable::remap_refs(m);
  on_value_changed_.remap(m);
}

}  // namespace nw
