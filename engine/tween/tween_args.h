#pragma once
// The named arguments of a tween request. Keys are matched without regard to
// case when the request is read; a TweenValue holds one number, flag,
// 3-vector, text, easing or object.
//
// A request is built for every tween a game starts, so it keeps its keys,
// texts and up to kInline arguments inside itself: building one allocates
// nothing unless a text is longer than SmallText::kInline or there are more
// arguments.
#include <glm/glm.hpp>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/inline_text.h"
#include "engine/core/inline_vector.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace nw {

class SceneObject;

// Keys and texts up to 31 bytes are kept inside the request.
using SmallText = InlineText<31>;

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
    for (const TweenArg& a : args) args_.push_back(a);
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

  std::span<const TweenArg> entries() const { return {args_.data(), args_.size()}; }

 private:
  InlineVector<TweenArg, kInline> args_;
};

// Case-insensitive key comparison.
bool same_key(std::string_view a, std::string_view b);

}  // namespace nw
