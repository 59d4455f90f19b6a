#pragma once
// A push button. click() runs the click handlers when the button can be
// pressed (interactable, enabled, object active in the scene); the pointer
// clicks it through the UI module with a press and a release over it.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_handlers.h"

namespace nw {

class Button : public Selectable {
  NW_COMPONENT(Button, nw::Selectable)
 public:
  Button() = default;
  Button(const Button&) = default;
  static void reflect(ClassBuilder<Button>& b) { b.op("Click", &Button::click); }

  ClickHandlers& on_click() { return on_click_; }
  const ClickHandlers& on_click() const { return on_click_; }
  // False when the button cannot be pressed now.
  bool click();
  bool activate() override { return click(); }

  void remap_refs(const RefRemap& m) override;

 private:
  ClickHandlers on_click_;
};

}  // namespace nw
