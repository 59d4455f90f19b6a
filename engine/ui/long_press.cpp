/*
 * Keeps a small set of contact ids for each control and runs handlers when the set stops being
 * empty or becomes empty. update feeds it from the pointer contacts, while hold and release feed
 * it a console id; both go through press and lift, so a control held by a finger and the console
 * is released only when both let go.
 */
#include "engine/ui/long_press.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace nw {

namespace {

bool inside(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// Something that catches the pointer lies over `o` at the pixel.
template <class T, class Pred>
bool covered_by(const SceneObject& o, int sort, glm::vec2 pixel, Pred&& catches) {
  for (const Component* c : T::static_class().instances()) {
    if (!c->is_active_and_enabled() || !catches(static_cast<const T&>(*c))) continue;
    const SceneObject& other = c->object();
    // The control's own picture and label, being on it or below it, do not block it.
    if (inside(other, o)) continue;
    const RectTransform* rt = other.get<RectTransform>();
    const Canvas* canvas = rt ? Canvas::root_of(other) : nullptr;
    if (!canvas || !canvas->screen_overlay() || !rt->contains(pixel)) continue;
    // Canvas sort order decides first; hierarchy order only settles a tie.
    if (canvas->sort_order > sort || (canvas->sort_order == sort && drawn_after(other, o))) return true;
  }
  return false;
}

}  // namespace

bool touch_reaches(const SceneObject& o, glm::vec2 pixel) {
  const RectTransform* rt = o.get<RectTransform>();
  if (!rt || !o.active_in_hierarchy()) return false;
  const Canvas* canvas = Canvas::root_of(o);
  if (!canvas || !canvas->screen_overlay() || !rt->contains(pixel)) return false;
  // Whatever the pointer would hit over the control takes the press: a
  // button, or a panel's picture shown on top.
  const int sort = canvas->sort_order;
  auto any = [](const auto&) { return true; };
  return !covered_by<Image>(o, sort, pixel, [](const Image& i) { return i.raycast_target; }) &&
         !covered_by<Text>(o, sort, pixel, [](const Text& t) { return t.raycast_target; }) &&
         !covered_by<Selectable>(o, sort, pixel, any);
}

int LongPress::find(int id) const {
  for (int i = 0; i < count_; ++i)
    if (contacts_[i] == id) return i;
  return -1;
}

void LongPress::press(int id) {
  // A repeated id or one beyond the capacity is ignored, and its later lift then finds nothing.
  if (find(id) >= 0 || count_ == kMaxContacts) return;
  contacts_[count_++] = id;
  // The count is raised first, so held() is already true inside the handlers. Further fingers join
  // silently.
  if (count_ == 1) on_pressed_.invoke(object());
}

void LongPress::lift(int id) {
  const int i = find(id);
  // Every ended contact comes here, including fingers that never pressed this control.
  if (i < 0) return;
  // The last entry fills the gap, as order does not matter: lifting 3 from {3, 5, 7} leaves {7,
  // 5}.
  contacts_[i] = contacts_[--count_];
  if (count_ == 0) on_released_.invoke(object());
}

bool LongPress::hold() {
  if (!can_press() || held_by_console()) return false;
  press(kConsoleContact);
  return true;
}

bool LongPress::release() {
  if (!held_by_console()) return false;
  lift(kConsoleContact);
  return true;
}

bool LongPress::held_by_console() const { return find(kConsoleContact) >= 0; }

void LongPress::update() {
  // Gates new presses only, so a control made non-interactable while held still sees its fingers
  // lift.
  const bool pressable = can_press();
  for_each_contact([&](const PointerContact& c) {
    if (c.phase == PointerContact::Began) {
      if (pressable && touch_reaches(object(), c.position)) press(c.id);
    } else if (c.phase == PointerContact::Ended) {
      lift(c.id);
    }
  });
  // A finger we never saw lift (the pointer went away without a release).
  if (count_ > 0 && Input::current().touches().empty() && !Input::current().pointer_held() &&
      !Input::current().pointer_released())
    lift(kPrimaryPointerContact);
}

// Resetting the count empties the set, since find reads only the first count_ entries.
void LongPress::on_disable() { count_ = 0; }

void LongPress::remap_refs(const RefRemap& m) {
  Behaviour::remap_refs(m);
  on_pressed_.remap(m);
  on_released_.remap(m);
}

void LongPress::describe(Description& out) const {
  out.push_back({"held", Value(held())});
  out.push_back({"interactable", Value(interactable)});
}

}  // namespace nw
