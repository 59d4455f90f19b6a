#pragma once
// The on-screen steering control: a finger that lands on it and drags left
// or right feeds the input facade's virtual axis (Horizontal by default),
// -1 at `travel` canvas units to the left of where it landed, +1 as far to
// the right, 0 where it landed. Lifting the finger, or hiding the control,
// clears the axis so the keys and pads have it back.
//
// It follows one finger of its own, so a pedal held with another finger
// (engine/ui/long_press.h) works at the same time; the primary pointer
// counts as a finger while no touch is down. Presses reach it as they reach
// a long-press control.
//
// An optional knob (a child rectangle) slides sideways with the value, up
// to knob_travel canvas units from where it rests.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace nw {

class SteeringControl : public Behaviour {
  NW_COMPONENT(SteeringControl, nw::Behaviour)
 public:
  SteeringControl() = default;
  // Settings only; a copy starts released.
  SteeringControl(const SteeringControl& o)
      : Behaviour(o),
        axis(o.axis),
        travel(o.travel),
        interactable(o.interactable),
        knob(o.knob),
        knob_travel(o.knob_travel) {}
  static void reflect(ClassBuilder<SteeringControl>& b) {
    b.field("axis", &SteeringControl::axis)
        .field("travel", &SteeringControl::travel)
        .field("interactable", &SteeringControl::interactable)
        .field("knob", &SteeringControl::knob)
        .field("knobTravel", &SteeringControl::knob_travel);
  }

  std::string axis = "Horizontal";
  float travel = 0;  // canvas units of drag to full lock; 0: half the control's width
  bool interactable = true;
  Ref<RectTransform> knob;
  float knob_travel = 0;  // canvas units

  bool held() const { return finger_set_; }
  float value() const { return value_; }

  void awake() override;
  void update() override;
  void on_disable() override;
  void describe(Description& out) const override;

 private:
  float travel_pixels() const;
  void set_value(float v);
  void let_go();

  bool finger_set_ = false;
  int finger_ = 0;
  float start_x_ = 0;
  float value_ = 0;
  glm::vec2 knob_rest_{0};
};

}  // namespace nw
