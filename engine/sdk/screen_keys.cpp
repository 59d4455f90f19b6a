/*
 * Turns key and pad presses into focus moves and button presses on the sandbox's top screen. Each
 * update lists the buttons that can be pressed, settles which one has the focus, applies the keys
 * and redraws the frame, then returns the pressed button for the caller to click. The focus is
 * held as a scene object, not an index, so it stays put when other buttons come or go.
 */
#include "engine/sdk/screen_keys.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string_view>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/sdk/screen_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace nw::sdk {
namespace {

constexpr float kFrameWidth = 4;  // canvas units of each edge of the focus frame
constexpr float kFrameGap = 3;    // between the button and the frame

bool any_down(const Input& in, std::initializer_list<Key> keys, std::initializer_list<int> pads) {
  for (Key k : keys)
    if (in.interface_key_down(k)) return true;
  for (int p : pads)
    if (in.interface_gamepad_button_down(p)) return true;
  return false;
}

}  // namespace

std::vector<Button*> ScreenKeys::buttons_of(SceneObject& screen) {
  std::vector<Button*> all;
  screen.get_all_in_children<Button>(all);
  std::vector<Button*> out;
  for (Button* b : all)
    if (b->can_press()) out.push_back(b);
  // Reading order: rows from the top, then left to right.
  auto key = [](const Button* b) {
    const ScreenRect r = b->object().get<RectTransform>()->screen_rect();
    return std::pair{-(r.y + r.h / 2), r.x};
  };
  std::stable_sort(out.begin(), out.end(), [&](const Button* a, const Button* b) {
    const auto ka = key(a), kb = key(b);
    // Centres within one pixel of each other count as one row, so 100.0 and 100.4 are ordered by
    // their left edges.
    if (std::abs(ka.first - kb.first) > 1) return ka.first < kb.first;
    return ka.second < kb.second;
  });
  return out;
}

Button* ScreenKeys::close_of(const std::vector<Button*>& buttons) {
  for (Button* b : buttons) {
    const std::string_view n = b->object().name;
    // The length test comes first because size() - 5 would wrap round for a shorter name.
    // "Leaderboard Close" matches.
    if (n.size() >= 5 && n.substr(n.size() - 5) == "Close") return b;
  }
  return nullptr;
}

Button* ScreenKeys::update(SceneObject* screen) {
  // Focus and frame belong to one screen. A rebuilt leaderboard is a new object, so it starts
  // afresh too.
  if (screen != screen_.get()) {
    if (SceneObject* f = frame_.get()) world().destroy(*f);
    frame_.reset();
    focused_.reset();
    showing_ = false;
    if (screen) screen_ = *screen;
    else screen_.reset();
  }
  if (!screen) return nullptr;
  const std::vector<Button*> buttons = buttons_of(*screen);
  const Input& in = Input::current();
  const glm::vec2 p = in.pointer_position();
  // last_pointer_ starts far off at -1e9, and the first test keeps that from counting as a move.
  // Shifts of up to 2 between frames are ignored as jitter.
  if (in.interface_pointer_pressed() || (last_pointer_.x > -1e8f && glm::distance(p, last_pointer_) > 2))
    showing_ = false;
  last_pointer_ = p;

  auto at = std::find_if(buttons.begin(), buttons.end(), [&](Button* b) { return &b->object() == focused_.get(); });
  // Reached on a new screen, or when the focused button is gone or can no longer be pressed. With
  // no buttons at all, at stays at the end and the steps below skip it.
  if (at == buttons.end()) {
    // On the close control when there is one, else the first.
    Button* first = close_of(buttons);
    if (!first && !buttons.empty()) first = buttons.front();
    if (first) focused_ = first->object();
    else focused_.reset();
    at = std::find(buttons.begin(), buttons.end(), first);
  }

  const bool back = any_down(in, {Key::Left, Key::Up}, {kPadDpadLeft, kPadDpadUp});
  const bool next = any_down(in, {Key::Right, Key::Down, Key::Tab}, {kPadDpadRight, kPadDpadDown});
  Button* pressed = nullptr;
  // The focus stops at either end. On the signed-out leaderboard it starts on Close: the first
  // Left shows the frame there, the second moves to Sign in, a third changes nothing.
  if ((back || next) && at != buttons.end()) {
    if (!showing_) showing_ = true;  // the first key only shows where the focus is
    else if (next && at + 1 != buttons.end()) focused_ = (*(at + 1))->object();
    else if (back && at != buttons.begin()) focused_ = (*(at - 1))->object();
  }
  // Works before the frame has been shown, so Return on a fresh screen presses the default button.
  if (any_down(in, {Key::Return, Key::Space}, {kPadSouth}) && at != buttons.end()) {
    showing_ = true;
    pressed = *at;
  }
  // Comes last, so the back key overrides Return in the same frame, even with null when no close
  // control can be pressed.
  if (any_down(in, {Key::Escape}, {kPadEast})) pressed = close_of(buttons);
  place_frame();
  return pressed;
}

void ScreenKeys::place_frame() {
  SceneObject* target = showing_ ? focused_.get() : nullptr;
  SceneObject* frame = frame_.get();
  // The frame is a child of the button it surrounds, so its parent tells whether it is still in
  // the right place.
  if (frame && (!target || frame->transform().parent() != &target->transform())) {
    world().destroy(*frame);
    frame_.reset();
    frame = nullptr;
  }
  if (!target || frame) return;
  // Four edges just outside the button, drawn over it.
  const glm::vec2 size = target->get<RectTransform>()->size() + glm::vec2(2 * (kFrameGap + kFrameWidth));
  SceneObject& f = kit::rect(*target, "Key Focus", {0.5f, 0.5f}, {0, 0}, size);
  const float w = kFrameWidth;
  const struct {
    glm::vec2 anchor, size;
  } edges[] = {{{0.5f, 1}, {size.x, w}}, {{0.5f, 0}, {size.x, w}}, {{0, 0.5f}, {w, size.y}}, {{1, 0.5f}, {w, size.y}}};
  for (const auto& e : edges) kit::box(kit::rect(f, "Edge", e.anchor, {0, 0}, e.size), kit::kWhite);
  frame_ = f;
}

}  // namespace nw::sdk
