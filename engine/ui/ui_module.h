#pragma once
// Pointer input for the 2D interface. In the input phase it reads the primary
// pointer (the input facade's unless another source is set; add this module
// after the InputModule, so the pointer is already sampled) and finds the
// top-most pressable widget under the primary pointer: a press and a release
// over the same button is a click, over a toggle turns it on. Releasing
// elsewhere does nothing.
//
// What the pointer hits: on screen-overlay canvases only, enabled pictures
// that are raycast targets, labels that are, and the buttons and toggles
// themselves. The top-most hit is on the canvas with the highest sort order,
// then the one drawn last (later in the hierarchy); it hands the press to the
// nearest button or toggle on its own object or above. A picture that belongs
// to no widget swallows the press (a panel over the HUD keeps the HUD's
// buttons from being pressed through it).
//
// Panels are shown and hidden with their object's active flag; an inactive
// widget is never hit.
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/ui/pointer_source.h"

namespace nw {

class Selectable;

class UiModule final : public Module {
 public:
  // Null: the input facade's primary pointer.
  explicit UiModule(PointerSource* pointer = nullptr);
  ~UiModule() override;
  static UiModule* current();

  void set_pointer(PointerSource* p);
  PointerSource* pointer() const { return pointer_; }

  // The widget that a press at this pixel reaches, or null (nothing there,
  // or something that is not a widget on top).
  static Selectable* widget_at(glm::vec2 pixel);
  // A player's tap on this object, as the automation console's `press` makes
  // it: a button's click or a toggle's turn-on. False when the object has no
  // such widget or it cannot be pressed now.
  static bool press(SceneObject& o);

  void input_phase() override;
  void scene_unloading() override;

 private:
  void set_hover(Selectable* s);
  PointerSource* pointer_ = nullptr;
  Ref<Selectable> held_widget_, hover_widget_;
  glm::vec2 last_pos_{-1e9f};
  static UiModule* current_;
};

}  // namespace nw
