/*
 * Drops pointer state that no longer applies: losing interactable ends a press, and being disabled
 * ends hovering too.
 */
#include "engine/ui/selectable.h"

namespace nw {

void Selectable::set_interactable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
}

void Selectable::describe(Description& out) const { out.push_back({"interactable", Value(interactable_)}); }

void Selectable::on_disable_internal() { hovered_ = pressed_ = false; }

}  // namespace nw
