#pragma once
// Bars with a value inside a range: Slider (the player may drag it, once a
// renderer draws one) and ProgressBar (display only, 0..1 by default).
// The value is kept inside [min, max] on every write, and also when read, so
// a value written from the console or a range narrowed later still reads
// clamped. A reversed range (min > max) reads as min.
#include "engine/core/component.h"

namespace nw {

class Slider : public Component {
  NW_COMPONENT(Slider, nw::Component)
 public:
  Slider() = default;
  Slider(const Slider&) = default;
  static void reflect(ClassBuilder<Slider>& b);

  float min_value() const { return min_; }
  float max_value() const { return max_; }
  void set_range(float min, float max);
  float value() const;
  void set_value(float v);
  // (value - min) / (max - min); 0 for an empty range.
  float normalized() const;
  void set_normalized(float t);
  // Whole numbers only: values round to the nearest integer (halves away from 0).
  bool whole_numbers = false;
  bool interactable = true;

  void describe(Description& out) const override;

 private:
  float clamp(float v) const;
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
};

class ProgressBar : public Slider {
  NW_COMPONENT(ProgressBar, nw::Slider)
 public:
  ProgressBar() { interactable = false; }
  ProgressBar(const ProgressBar&) = default;
};

}  // namespace nw
