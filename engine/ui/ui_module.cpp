/*
 * Turns the primary pointer into hovering, presses and clicks on widgets. Each input phase samples
 * the pointer source, asks widget_at() what lies on top and moves the hover and pressed flags; a
 * release over the held widget activates it. Hovered and held widgets are kept as references that
 * are resolved again before use.
 */
#include "engine/ui/ui_module.h"

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace nw {

UiModule* UiModule::current_ = nullptr;

namespace {
struct FacadePointer final : PointerSource {
  bool pressed() const override { return Input::current().interface_pointer_pressed(); }
  bool released() const override { return Input::current().interface_pointer_released(); }
  bool held() const override { return Input::current().interface_pointer_held(); }
  glm::vec2 position() const override { return Input::current().pointer_position(); }
};
FacadePointer g_facade_pointer;
}  // namespace

UiModule::UiModule(PointerSource* pointer) {
  set_pointer(pointer);
  current_ = this;
}

void UiModule::set_pointer(PointerSource* p) { pointer_ = p ? p : &g_facade_pointer; }

UiModule::~UiModule() {
  // A module created later has replaced this one as current and must stay registered.
  if (current_ == this) current_ = nullptr;
}

UiModule* UiModule::current() { return current_; }

namespace {

struct Best {
  const Component* c = nullptr;
  int sort = 0;

  void offer(const Component& c2, glm::vec2 p) {
    if (!c2.is_active_and_enabled()) return;
    const SceneObject& o = c2.object();
    const RectTransform* rt = o.get<RectTransform>();
    if (!rt) return;
    const Canvas* canvas = Canvas::root_of(o);
    if (!canvas || !canvas->screen_overlay() || !rt->contains(p)) return;
    const int s = canvas->sort_order;
    // A higher sort order wins outright and a tie goes to the object drawn later. Two components
    // of one object keep the first, as widget_at() looks up from the object either way.
    if (!c || s > sort || (s == sort && &o != &c->object() && drawn_after(o, c->object()))) {
      c = &c2;
      sort = s;
    }
  }
};

template <class T, class Pred>
void offer_all(Best& best, glm::vec2 p, Pred&& pred) {
  for (const Component* c : T::static_class().instances())
    if (pred(static_cast<const T&>(*c))) best.offer(*c, p);
}

}  // namespace

Selectable* UiModule::widget_at(glm::vec2 p) {
  Best best;
  auto any = [](const auto&) { return true; };
  offer_all<Image>(best, p, [](const Image& i) { return i.raycast_target; });
  offer_all<Text>(best, p, [](const Text& t) { return t.raycast_target; });
  offer_all<Selectable>(best, p, any);
  if (!best.c) return nullptr;
  // The search for a widget starts at the top hit only, so a picture without one, or a widget that
  // cannot be pressed, still blocks what lies beneath.
  Selectable* s = best.c->object().get_in_parent<Selectable>();
  return s && s->can_press() ? s : nullptr;
}

bool UiModule::press(SceneObject& o) {
  Selectable* s = o.get<Selectable>();
  return s && s->activate();
}

void UiModule::set_hover(Selectable* s) {
  Selectable* old = hover_widget_.get();
  if (old == s) return;
  if (old) old->hovered_ = false;
  hover_widget_ = s;
  if (s) s->hovered_ = true;
}

void UiModule::input_phase() {
  const glm::vec2 p = pointer_->position();
  const bool down = pointer_->pressed(), up = pointer_->released();
  // The search visits all instances, so a still pointer without a press or release skips it.
  if (down || up || p != last_pos_) {
    last_pos_ = p;
    Selectable* under = widget_at(p);
    set_hover(under);
    // The press is handled before the release, so a tap that starts and ends within one phase
    // still clicks.
    if (down) {
      if (Selectable* old = held_widget_.get()) old->pressed_ = false;
      held_widget_ = under;
      if (under) under->pressed_ = true;
    }
    if (up) {
      Selectable* s = held_widget_.get();
      // Hold and flag are cleared before activate(), whose handlers may change the scene; the
      // widget is not touched afterwards.
      held_widget_.reset();
      if (s) {
        s->pressed_ = false;
        if (s == under) s->activate();
      }
    }
  }
  if (!pointer_->held() && !up) {  // a release we never saw (focus lost...)
    if (Selectable* s = held_widget_.get()) s->pressed_ = false;
    held_widget_.reset();
  }
}

void UiModule::scene_unloading() {
  held_widget_.reset();
  hover_widget_.reset();
}

}  // namespace nw
