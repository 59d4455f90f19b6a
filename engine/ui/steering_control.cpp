/*
 * Follows one contact by its id from landing to lift and turns its sideways drag into the virtual
 * axis value and the knob's offset. update() takes the finger and moves the value; let_go() is the
 * single way back to rest, whether the finger lifts, vanishes or the control is disabled.
 */
#include "engine/ui/steering_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/long_press.h"

namespace nw {

void SteeringControl::awake() {
  if (RectTransform* k = knob.get()) knob_rest_ = k->anchored_position();
}

float SteeringControl::travel_pixels() const {
  const RectTransform* rt = object().get<RectTransform>();
  if (!rt) return travel > 0 ? travel : 1;
  const float px = travel > 0 ? travel * std::abs(rt->world_scale().x) : rt->screen_rect().w * 0.5f;
  // At least one pixel, so the division in update() stays finite for a rectangle without width or
  // scale.
  return px > 1 ? px : 1;
}

void SteeringControl::set_value(float v) {
  value_ = std::clamp(v, -1.0f, 1.0f);
  Input::current().set_virtual_axis(axis, value_);
  if (RectTransform* k = knob.get()) k->set_anchored_position(knob_rest_ + glm::vec2(value_ * knob_travel, 0));
}

void SteeringControl::let_go() {
  // Disabling comes here without a finger too, and must not clear an axis this control does not
  // hold.
  if (!finger_set_) return;
  finger_set_ = false;
  value_ = 0;
  Input::current().clear_virtual_axis(axis);
  if (RectTransform* k = knob.get()) k->set_anchored_position(knob_rest_);
}

void SteeringControl::update() {
  bool seen = false;
  for_each_contact([&](const PointerContact& c) {
    if (finger_set_ && c.id == finger_) {
      seen = true;
      // With 120 pixels of travel, a drag of 30 gives 0.25, while 200 is clamped to 1.
      if (c.phase == PointerContact::Ended) let_go();
      else set_value((c.position.x - start_x_) / travel_pixels());
      return;
    }
    if (!finger_set_ && c.phase == PointerContact::Began && interactable && touch_reaches(object(), c.position)) {
      finger_set_ = true;
      seen = true;
      finger_ = c.id;
      start_x_ = c.position.x;
      set_value(0);
    }
  });
  if (finger_set_ && !seen) let_go();  // the finger went away without a lift we saw
}

void SteeringControl::on_disable() { let_go(); }

void SteeringControl::describe(Description& out) const {
  out.push_back({"held", Value(held())});
  out.push_back({"value", Value(value_)});
}

}  // namespace nw
