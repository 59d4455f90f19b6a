#pragma once
// A clip is a mono sample buffer, made once and shared by every source that
// plays it. Backends cache their own copy per clip (keyed by the pointer), so
// a clip's samples must not change after it was first played.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace nw {

struct AudioClip {
  std::string name;
  int sample_rate = 44100;
  std::vector<float> samples;  // mono, nominally in [-1, 1]

  double length() const { return sample_rate > 0 ? double(samples.size()) / sample_rate : 0.0; }
  bool empty() const { return samples.empty() || sample_rate <= 0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

inline ClipPtr make_clip(std::string name, int sample_rate, std::vector<float> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sample_rate = sample_rate;
  c->samples = std::move(samples);
  return c;
}

// Reflection shows a clip by its name; clips are set up by the scene, not
// written from outside.
template <>
struct FieldTraits<ClipPtr> {
  static Value to_value(const ClipPtr& c) { return c ? Value(c->name) : Value(); }
  static bool from_value(const Value&, ClipPtr&) { return false; }
};

}  // namespace nw
