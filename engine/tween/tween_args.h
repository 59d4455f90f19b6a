#pragma once
// The named arguments of a tween request. Keys are matched without regard to
// case when the request is read; a TweenValue holds one number, flag,
// 3-vector, text, easing or object.
//
// A request is built for every tween a game starts, so it keeps its keys,
// texts and up to kInline arguments inside itself: building one allocates
// nothing unless a text is longer than SmallText::kInline or there are more
// arguments.
#include <cstring>
#include <glm/glm.hpp>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace nw {

class SceneObject;

// A text kept inline up to kInline bytes (longer ones go to the heap).
class SmallText {
 public:
  static constexpr size_t kInline = 31;
  SmallText() = default;
  SmallText(std::string_view s) { assign(s); }
  SmallText(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
  SmallText(const std::string& s) { assign(s); }
  SmallText(const SmallText& o) { assign(o.view()); }
  SmallText& operator=(const SmallText& o) {
    if (this != &o) assign(o.view());
    return *this;
  }
  void assign(std::string_view s) {
    if (s.size() <= kInline) {
      if (!s.empty()) std::memcpy(buf_, s.data(), s.size());
      buf_[s.size()] = 0;
      len_ = uint8_t(s.size());
      spilled_ = false;
    } else {
      long_.assign(s.data(), s.size());
      spilled_ = true;
    }
  }
  std::string_view view() const { return spilled_ ? std::string_view(long_) : std::string_view(buf_, len_); }
  const char* c_str() const { return spilled_ ? long_.c_str() : buf_; }
  operator std::string_view() const { return view(); }
  bool operator==(std::string_view o) const { return view() == o; }

 private:
  char buf_[kInline + 1] = {};
  uint8_t len_ = 0;
  bool spilled_ = false;
  std::string long_;
};

class TweenValue {
 public:
  TweenValue() : v_(0.0f) {}
  // Whole numbers and doubles are taken as float numbers.
  TweenValue(float f) : v_(f) {}
  TweenValue(double d) : v_(float(d)) {}
  TweenValue(int i) : v_(float(i)) {}
  TweenValue(bool b) : v_(b) {}
  TweenValue(const glm::vec3& v) : v_(v) {}
  TweenValue(const char* s) : v_(SmallText(s ? s : "")) {}
  TweenValue(const std::string& s) : v_(SmallText(s)) {}
  TweenValue(std::string_view s) : v_(SmallText(s)) {}
  TweenValue(Ease e) : v_(e) {}
  TweenValue(SceneObject* o) : v_(o) {}
  TweenValue(SceneObject& o) : v_(&o) {}
  TweenValue(std::nullptr_t) : v_(static_cast<SceneObject*>(nullptr)) {}
  TweenValue(const Ref<SceneObject>& r);

  const float* number() const { return std::get_if<float>(&v_); }
  const bool* flag() const { return std::get_if<bool>(&v_); }
  const glm::vec3* vec3() const { return std::get_if<glm::vec3>(&v_); }
  const SmallText* text() const { return std::get_if<SmallText>(&v_); }
  const Ease* easing() const { return std::get_if<Ease>(&v_); }
  // Null when the value is not an object reference.
  SceneObject* const* object() const { return std::get_if<SceneObject*>(&v_); }
  // "number", "true/false", "3-vector", "text", "easing" or "object", for warnings.
  const char* type_name() const;

 private:
  std::variant<float, bool, glm::vec3, SmallText, Ease, SceneObject*> v_;
};

struct TweenArg {
  SmallText key;
  TweenValue value;
};

class TweenArgs {
 public:
  static constexpr size_t kInline = 12;
  TweenArgs() = default;
  TweenArgs(std::initializer_list<TweenArg> args) {
    for (const TweenArg& a : args) append(a);
  }
  TweenArgs(const TweenArgs& o) {
    for (const TweenArg& a : o.entries()) append(a);
  }
  TweenArgs& operator=(const TweenArgs& o) {
    if (this != &o) {
      n_ = 0;
      spilled_ = false;
      spill_.clear();
      for (const TweenArg& a : o.entries()) append(a);
    }
    return *this;
  }

  // Adds (or, for a key already given with the same spelling, replaces) one argument.
  TweenArgs& set(std::string_view key, TweenValue v);

  // Shorthands for the usual keys.
  TweenArgs& time(float seconds) { return set("time", seconds); }
  TweenArgs& delay(float seconds) { return set("delay", seconds); }
  TweenArgs& ease(Ease e) { return set("easetype", e); }
  TweenArgs& position(const glm::vec3& p) { return set("position", p); }
  TweenArgs& rotation(const glm::vec3& euler_deg) { return set("rotation", euler_deg); }
  TweenArgs& amount(const glm::vec3& a) { return set("amount", a); }
  TweenArgs& from(float v) { return set("from", v); }
  TweenArgs& to(float v) { return set("to", v); }
  TweenArgs& alpha(float a) { return set("alpha", a); }
  TweenArgs& local(bool on = true) { return set("islocal", on); }
  TweenArgs& ignore_time_scale(bool on = true) { return set("ignoretimescale", on); }
  TweenArgs& on_update(std::string_view op) { return set("onupdate", op); }
  TweenArgs& on_complete(std::string_view op) { return set("oncomplete", op); }
  TweenArgs& on_complete_target(SceneObject* o) { return set("oncompletetarget", o); }

  std::span<const TweenArg> entries() const { return {data(), n_}; }

 private:
  void append(const TweenArg& a);
  TweenArg* data() { return spilled_ ? spill_.data() : inline_; }
  const TweenArg* data() const { return spilled_ ? spill_.data() : inline_; }
  TweenArg inline_[kInline];
  std::vector<TweenArg> spill_;  // every argument once there are more than kInline
  size_t n_ = 0;
  bool spilled_ = false;
};

// Case-insensitive key comparison.
bool same_key(std::string_view a, std::string_view b);

}  // namespace nw
