/*
 * Moves a focus between on-screen controls by key or gamepad and turns key presses into clicks or
 * messages. Each frame update picks the top panel, rebuilds its list of controls, repairs the
 * focus if it has dropped out of that list, then handles directions, confirm and back in turn. A
 * press is remembered when the key goes down and finished when it comes up, so the state between
 * the two lives in pressing_ and backing_. The frame is placed last, from the state this frame has
 * just settled.
 */
#include "game/frontend/menu_navigation.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/collider.h"

namespace {

bool has_area(const nw::ScreenRect& r) { return r.w > 0 && r.h > 0; }
glm::vec2 centre(const nw::ScreenRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

bool confirm_pressed(const nw::Input& in) {
  return in.key_down(nw::Key::Return) || in.gamepad_button_down(nw::kPadSouth);
}
bool confirm_released(const nw::Input& in) { return in.key_up(nw::Key::Return) || in.gamepad_button_up(nw::kPadSouth); }

struct DirectionInput {
  nw::Key key;
  int pad;
  glm::vec2 dir;
};
constexpr DirectionInput kDirections[] = {
    {nw::Key::Left, nw::kPadDpadLeft, {-1, 0}},
    {nw::Key::Right, nw::kPadDpadRight, {1, 0}},
    {nw::Key::Up, nw::kPadDpadUp, {0, 1}},
    {nw::Key::Down, nw::kPadDpadDown, {0, -1}},
};

}  // namespace

void MenuPanel::reflect(nw::ClassBuilder<MenuPanel>& b) {
  b.field("layer", &MenuPanel::layer)
      .field("defaultFocus", &MenuPanel::defaultFocus)
      .field("backButton", &MenuPanel::backButton)
      .field("rayCamera", &MenuPanel::rayCamera)
      .field("remembered", &MenuPanel::remembered);
}

void MenuNavigation::reflect(nw::ClassBuilder<MenuNavigation>& b) {
  b.field("focusFrame", &MenuNavigation::focusFrame)
      .field("panel", &MenuNavigation::panel)
      .field("focused", &MenuNavigation::focused)
      .field("showing", &MenuNavigation::showing);
}

// ---------------------------------------------------------------- finding

MenuPanel* MenuNavigation::top_panel() const {
  MenuPanel* top = nullptr;
  for (nw::Component* c : MenuPanel::static_class().instances()) {
    auto* p = static_cast<MenuPanel*>(c);
    if (p->being_destroyed() || !p->is_active_and_enabled()) continue;
    if (!top || p->layer >= top->layer) top = p;  // instances run in scene order
  }
  return top;
}

std::vector<nw::SceneObject*> MenuNavigation::controls_of(const MenuPanel& p) {
  std::vector<nw::SceneObject*> out;
  std::vector<nw::Selectable*> widgets;
  p.object().get_all_in_children(widgets);
  for (nw::Selectable* s : widgets)
    if (s->can_press()) out.push_back(&s->object());
  // Colliders count only with a ray camera, because screen_rect_of needs one to place them on the
  // screen.
  if (p.rayCamera) {
    std::vector<nw::Collider*> colliders;
    p.object().get_all_in_children(colliders);
    for (nw::Collider* c : colliders)
      if (c->is_active_and_enabled()) out.push_back(&c->object());
  }
  // An object with both a widget and a collider, or with two colliders, would be listed twice. The
  // linear search keeps the first occurrence and the order, which matters because the front entry
  // is the fallback focus.
  std::vector<nw::SceneObject*> unique;
  for (nw::SceneObject* o : out)
    if (std::find(unique.begin(), unique.end(), o) == unique.end()) unique.push_back(o);
  return unique;
}

nw::ScreenRect MenuNavigation::screen_rect_of(const nw::SceneObject& control, const MenuPanel& owner) {
  if (const auto* r = control.get<nw::RectTransform>()) return r->screen_rect();
  const nw::Collider* col = control.get<nw::Collider>();
  const nw::Camera* cam = owner.rayCamera.get();
  if (!col || !cam) return {};
  const nw::Aabb box = col->world_bounds();
  // Starts inside out, so the first projected corner sets both limits.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the max or min side per axis: i = 5 (binary 101) gives max x, min y,
    // max z.
    const glm::vec3 corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                           (i & 4) ? box.max.z : box.min.z};
    const glm::vec3 s = cam->world_to_screen_point(corner);
    // One corner at or behind the camera empties the whole rectangle, as its projection would not
    // be a usable screen point. The negated test also rejects NaN.
    if (!(s.z > 0)) return {};
    lo = glm::min(lo, glm::vec2(s));
    hi = glm::max(hi, glm::vec2(s));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

nw::SceneObject* MenuNavigation::neighbour(const std::vector<nw::SceneObject*>& controls, const nw::SceneObject& from,
                                           glm::vec2 dir, const MenuPanel& owner) {
  const nw::ScreenRect fr = screen_rect_of(from, owner);
  if (!has_area(fr)) return nullptr;
  const glm::vec2 c0 = centre(fr);
  nw::SceneObject* best = nullptr;
  float best_score = 0;
  for (nw::SceneObject* o : controls) {
    if (o == &from) continue;
    const nw::ScreenRect r = screen_rect_of(*o, owner);
    if (!has_area(r)) continue;
    const glm::vec2 d = centre(r) - c0;
    const float ahead = glm::dot(d, dir);
    // Controls level with the start or behind it are no candidates; the centre must lie more than
    // one pixel ahead.
    if (ahead <= 1) continue;
    const float side = std::fabs(d.x * dir.y - d.y * dir.x);
    // The cross product with the unit direction gives the sideways distance. Moving right, an
    // offset of (100, 30) scores 100 + 2 * 30 = 160, so a control at (150, 0) with score 150 wins
    // although it is farther away.
    const float score = ahead + 2 * side;
    if (!best || score < best_score) {
      best = o;
      best_score = score;
    }
  }
  return best;
}

// ---------------------------------------------------------------- the frame

glm::vec2 MenuNavigation::direction_pressed() {
  const nw::Input& in = nw::Input::current();
  // A fresh press moves at once and restarts the repeat clock. Pressed at 10.00 s, it repeats at
  // about 10.45, 10.60 and 10.75. If two directions go down in the same frame, the earlier table
  // row wins.
  for (const DirectionInput& d : kDirections)
    if (in.key_down(d.key) || in.gamepad_button_down(d.pad)) {
      held_dir_ = d.dir;
      repeat_at_ = nw::real_time() + kRepeatDelay;
      return d.dir;
    }
  if (held_dir_ == glm::vec2(0)) return {0, 0};
  bool still = false;
  // held_dir_ was copied from this table, so the exact float comparison finds its row.
  for (const DirectionInput& d : kDirections)
    if (d.dir == held_dir_) still = in.key(d.key) || in.gamepad_button(d.pad);
  if (!still) {
    held_dir_ = {0, 0};
    return {0, 0};
  }
  if (nw::real_time() < repeat_at_) return {0, 0};
  // Advances from the due time rather than from now, so frame length does not stretch the repeat
  // rate.
  repeat_at_ += kRepeatEvery;
  return held_dir_;
}

void MenuNavigation::press_down(nw::SceneObject& control, MenuPanel& owner) {
  // A 2D button clicks on the release, as under the pointer.
  if (control.get<nw::Selectable>()) return;
  owner.object().send_message("OnFocusPress", nw::OpArg::of_object(control.handle()), false);
}

void MenuNavigation::press_up(nw::SceneObject& control, MenuPanel& owner) {
  // The same test as in press_down, so a control gets either a single click on release or the pair
  // of messages, not a mix.
  if (nw::Selectable* s = control.get<nw::Selectable>()) {
    s->activate();
    return;
  }
  owner.object().send_message("OnFocusRelease", nw::OpArg::of_object(control.handle()), false);
}

void MenuNavigation::update() {
  MenuPanel* top = top_panel();
  // The old panel keeps its focus for its return. Pending presses and the held direction are
  // dropped, so a key that went down on one panel neither releases nor repeats on the next.
  if (top != panel.get()) {
    if (MenuPanel* old = panel.get()) old->remembered = focused;
    panel = top;
    focused = top ? top->remembered.get() : nullptr;
    pressing_ = nullptr;
    backing_ = nullptr;
    held_dir_ = {0, 0};
  }
  const nw::Input& in = nw::Input::current();
  const glm::vec2 p = in.pointer_position();
  // The far-off initial last_pointer_ means no position is known yet, so the first frame does not
  // count as a move. Shifts of up to 2 between frames leave the focus showing.
  if (in.pointer_pressed() || (last_pointer_.x > -1e8f && glm::distance(p, last_pointer_) > 2)) showing = false;
  last_pointer_ = p;
  if (!top) {
    focused = nullptr;
    place_frame();
    return;
  }

  const std::vector<nw::SceneObject*> controls = controls_of(*top);
  auto present = [&](const nw::SceneObject* o) {
    return o && std::find(controls.begin(), controls.end(), o) != controls.end();
  };
  // Checked each frame because a control can be hidden or disabled while focused. The default is
  // taken only if it can be pressed now; with no controls at all the focus is null.
  if (!present(focused.get())) {
    nw::SceneObject* d = top->defaultFocus.get();
    focused = present(d) ? d : (controls.empty() ? nullptr : controls.front());
  }

  const glm::vec2 dir = direction_pressed();
  if (dir != glm::vec2(0)) {
    if (!showing) showing = true;  // the first key only shows where the focus is
    else if (nw::SceneObject* f = focused.get())
      if (nw::SceneObject* next = neighbour(controls, *f, dir, *top)) focused = next;
  }

  if (confirm_pressed(in))
    if (nw::SceneObject* f = focused.get()) {
      // Unlike the first arrow, confirm acts even while the focus is hidden, and shows it as well.
      showing = true;
      pressing_ = f;
      press_down(*f, *top);
    }
  if (confirm_released(in))
    if (nw::SceneObject* f = pressing_.get()) {
      pressing_ = nullptr;
      // The control may have gone since the key went down; the press is then used up without
      // effect.
      if (present(f)) press_up(*f, *top);
    }

  // The back button is pressed without a look at the control list and leaves the focus where it
  // is. Its own reference, backing_, lets confirm and back be held at the same time.
  if (nw::SceneObject* back = top->backButton.get()) {
    if (nwg::back_key_pressed()) {
      backing_ = back;
      press_down(*back, *top);
    }
    if (nwg::back_key_released())
      if (nw::SceneObject* b = backing_.get()) {
        backing_ = nullptr;
        press_up(*b, *top);
      }
  }
  place_frame();
}

void MenuNavigation::place_frame() {
  nw::RectTransform* frame = focusFrame.get();
  if (!frame) return;
  const MenuPanel* top = panel.get();
  const nw::SceneObject* f = focused.get();
  nw::ScreenRect r;
  if (showing && top && f) r = screen_rect_of(*f, *top);
  const bool on = has_area(r);
  // Switches the object only on a change, not every frame.
  if (frame->object().active_self() != on) frame->object().set_active(on);
  if (!on) return;
  // Held down: the frame closes in a little, as a pressed button shrinks.
  const float pad = pressing_ ? kFramePadding * 0.4f : kFramePadding;
  // With anchor and pivot at the bottom left, the position is the frame's lower left corner. A
  // control at x = 100, 200 wide, gets a frame at 94, 212 wide; while pressed the padding is 2.4,
  // giving 97.6 and 204.8.
  frame->set_anchor({0, 0});
  frame->set_pivot({0, 0});
  frame->set_anchored_position({r.x - pad, r.y - pad});
  frame->set_size({r.w + 2 * pad, r.h + 2 * pad});
}

// No update runs while disabled, so a release would go unseen and the frame would stay on screen.
void MenuNavigation::on_disable() {
  pressing_ = nullptr;
  backing_ = nullptr;
  if (auto* frame = focusFrame.get()) frame->object().set_active(false);
}
