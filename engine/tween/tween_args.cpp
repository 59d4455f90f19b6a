/*
 * Keeps tween arguments in the order they were first set, names a value's type, and compares keys
 * byte by byte without regard to case.
 */
#include "engine/tween/tween_args.h"

#include <cctype>

#include "engine/core/scene_object.h"

namespace nw {

TweenValue::TweenValue(const Ref<SceneObject>& r) : v_(r.get()) {}

const char* TweenValue::type_name() const {
  // Listed in the order of the variant's alternatives: an Ease has index 4 and so reads "easing".
  static constexpr const char* kNames[] = {"number", "true/false", "3-vector", "text", "easing", "object"};
  return kNames[v_.index()];
}

TweenArgs& TweenArgs::set(std::string_view key, TweenValue v) {
  for (TweenArg& a : args_)
    if (a.key == key) {
      a.value = std::move(v);
      return *this;
    }
  args_.push_back({SmallText(key), std::move(v)});
  return *this;
}

bool same_key(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace nw
