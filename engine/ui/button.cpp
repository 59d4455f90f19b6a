/*
 * A click runs the handlers or returns false; remapping covers the base class and then the
 * handlers.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"

namespace nw {

bool Button::click() {
  if (!can_press()) return false;
  on_click_.invoke(object());
  return true;
}

void Button::remap_refs(const RefRemap& m) {
  Selectable::remap_refs(m);
  on_click_.remap(m);
}

}  // namespace nw
