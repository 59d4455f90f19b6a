/*
 * Passes the value through clamp() in the setters and again on reading, so a field that reflection
 * writes directly still reads back in range.
 */
#include "engine/ui/slider.h"

#include <cmath>

namespace nw {

void Slider::reflect(ClassBuilder<Slider>& b) {
  b.field("minValue", &Slider::min_)
      .field("maxValue", &Slider::max_)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::whole_numbers)
      .field("interactable", &Slider::interactable);
  b.op("SetValue", &Slider::set_value);
}

float Slider::clamp(float v) const {
  // Rounding comes before the limits, so a fractional limit wins: 2.6 in 0..2.5 rounds to 3, then
  // gives 2.5.
  if (whole_numbers) v = std::round(v);
  if (!(v >= min_)) return min_;  // NaN lands on min too
  // With min 5 and max 1, a value of 7 gets here and gives 5.
  if (v > max_) return max_ < min_ ? min_ : max_;
  return v;
}

void Slider::set_range(float min, float max) {
  min_ = min;
  max_ = max;
  value_ = clamp(value_);
}

float Slider::value() const { return clamp(value_); }

void Slider::set_value(float v) { value_ = clamp(v); }

float Slider::normalized() const {
  const float span = max_ - min_;
  return span > 0 ? (value() - min_) / span : 0;
}

void Slider::set_normalized(float t) { set_value(min_ + (max_ - min_) * t); }

void Slider::describe(Description& out) const {
  out.push_back({"value", Value(value())});
  out.push_back({"minValue", Value(min_)});
  out.push_back({"maxValue", Value(max_)});
}

}  // namespace nw
