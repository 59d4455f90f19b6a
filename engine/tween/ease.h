#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out. The curves
// are the usual Penner forms (back overshoots by the classic 1.70158, elastic
// uses a 0.3 period, 0.45 for in-out).
#include <cstdint>
#include <span>
#include <string_view>

namespace nw {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
  Count
};

// A tween without an "easetype" eases out exponentially.
inline constexpr Ease kDefaultEase = Ease::OutExpo;

// t is clamped to 0..1; ease(e, 0) is exactly 0 and ease(e, 1) exactly 1.
// Back and elastic curves leave 0..1 in between.
float ease(Ease e, float t);

// Names as the console shows them: "Linear", "InQuad", ... "InOutElastic".
std::span<const char* const> enum_names(Ease);

// Reads an easing name without regard to case, with or without an "ease"
// prefix, ignoring '_', '-' and spaces: "easeInOutCubic", "inOutCubic",
// "in_out_cubic". "exponential" and "circular" are taken for "expo"/"circ".
bool parse_ease(std::string_view name, Ease& out);

}  // namespace nw
