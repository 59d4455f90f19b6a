#pragma once
// A long-press control: the on-screen pedals and the nitrous button. A finger
// (or the mouse) that goes down over it runs its "pressed" handlers; when the
// last finger holding it lifts, wherever it is by then, the "released"
// handlers run. Several controls can be held at once, one finger each, since
// every touch of the input facade is followed on its own; the primary pointer
// counts as one more finger while no touch is down.
//
// A press reaches the control where its rectangle lies on a screen-overlay
// canvas, unless something that catches the pointer lies on top at that pixel
// (a button, or the picture of a panel shown over the controls). Handlers are std::functions or
// named operations of a behaviour, as with a button's click; scenes wire the
// pedal operations with the fixed argument true: add(target, "brakelongpress",
// OpArg::of(true)).
//
// hold() / release() are the automation console's finger: they press and
// let go as a player would, without the pointer.
//
// Hiding or disabling a held control forgets its fingers without running the
// released handlers (a hidden control hears nothing more, as with buttons).
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_handlers.h"

namespace nw {

// One finger as the touch controls see it this frame.
struct PointerContact {
  enum Phase : uint8_t { Began, Held, Ended };
  int id = 0;
  glm::vec2 position{0};
  Phase phase = Began;
};
// The primary pointer's id while no touch is down (mouse, scripted pointer).
inline constexpr int kPrimaryPointerContact = -1;

// Calls f(const PointerContact&) for every touch of the current input frame,
// or for the primary pointer when no touch is down (it follows a touch
// otherwise, so counting both would press twice).
template <class F>
void for_each_contact(F&& f);

// Whether a press at this pixel reaches the widget on `o`: its rectangle on a
// screen-overlay canvas holds the pixel and nothing outside `o` that catches
// the pointer (pictures and labels that are raycast targets, buttons,
// toggles) is drawn over it there.
bool touch_reaches(const SceneObject& o, glm::vec2 pixel);

class LongPress : public Behaviour {
  NW_COMPONENT(LongPress, nw::Behaviour)
 public:
  LongPress() = default;
  // Handlers and settings; a copy starts released.
  LongPress(const LongPress& o)
      : Behaviour(o), interactable(o.interactable), on_pressed_(o.on_pressed_), on_released_(o.on_released_) {}
  static void reflect(ClassBuilder<LongPress>& b) {
    b.field("interactable", &LongPress::interactable).op("Hold", &LongPress::hold).op("Release", &LongPress::release);
  }

  bool interactable = true;

  ClickHandlers& on_pressed() { return on_pressed_; }
  ClickHandlers& on_released() { return on_released_; }
  const ClickHandlers& on_pressed() const { return on_pressed_; }
  const ClickHandlers& on_released() const { return on_released_; }

  bool held() const { return count_ > 0; }
  // Pressable now: interactable, enabled, on an object active in the scene.
  bool can_press() const { return interactable && is_active_and_enabled(); }

  // The console's finger. hold() is false when the control cannot be pressed
  // now or the console already holds it; release() is false when it does not.
  bool hold();
  bool release();
  bool held_by_console() const;

  void update() override;
  void on_disable() override;
  void remap_refs(const RefRemap& m) override;
  void describe(Description& out) const override;

 private:
  static constexpr int kMaxContacts = 8;
  static constexpr int kConsoleContact = -2;
  int find(int id) const;
  void press(int id);
  void lift(int id);

  ClickHandlers on_pressed_, on_released_;
  int contacts_[kMaxContacts] = {};
  int count_ = 0;
};

}  // namespace nw

#include "engine/input/input.h"

template <class F>
void nw::for_each_contact(F&& f) {
  const Input& in = Input::current();
  const auto& touches = in.touches();
  if (!touches.empty()) {
    for (const TouchPoint& t : touches) {
      const PointerContact::Phase ph = t.phase == TouchPoint::Began   ? PointerContact::Began
                                       : t.phase == TouchPoint::Ended ? PointerContact::Ended
                                                                      : PointerContact::Held;
      f(PointerContact{t.id, t.position, ph});
    }
    return;
  }
  if (in.pointer_pressed()) f(PointerContact{kPrimaryPointerContact, in.pointer_position(), PointerContact::Began});
  else if (in.pointer_released())
    f(PointerContact{kPrimaryPointerContact, in.pointer_position(), PointerContact::Ended});
  else if (in.pointer_held()) f(PointerContact{kPrimaryPointerContact, in.pointer_position(), PointerContact::Held});
}
