/*
 * Maps tween progress to eased progress and turns easing names into enum values. ease() settles
 * the end points first, computes a few curves directly and derives the rest from one in curve per
 * family by mirroring or halving it. That derivation depends on the enumerator order: Linear, then
 * triples of in, out and in-out. kNames has to follow the same order, because parse_ease() turns a
 * matching index straight into an Ease.
 */
#include "engine/tween/ease.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/math/math.h"

namespace nw {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness, each shifted so that neighbours meet at 1. Since n / (d *
// d) is 1, the first piece reaches 1 at t = 1 / d, and the second gives 0.25 + 0.75 there as well.
// Changing one offset without its constant makes the curve jump.
float out_bounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Families with in = f(t), out = 1 - f(1 - t), in-out = the halves of both.
float in_curve(Ease family_in, float t) {
  switch (family_in) {
    case Ease::InQuad: return t * t;
    case Ease::InCubic: return t * t * t;
    case Ease::InQuart: return t * t * t * t;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::InExpo: return std::exp2(10 * t - 10);
    // fmax keeps the radicand from dropping below 0, where sqrt would return NaN.
    case Ease::InCirc: return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::InBounce: return 1 - out_bounce(1 - t);
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    default: return t;
  }
}

}  // namespace

float ease(Ease e, float t) {
  // Written as a negated test because comparisons with NaN are false: "t <= 0" would let NaN
  // through to the curves.
  if (!(t > 0)) return 0;  // NaN lands at the start
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear: return t;
    // In-out back and in-out elastic have their own constants; the rest are
    // the two halves of the in curve.
    case Ease::InOutBack: {
      const float u = 2 * t;
      if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
      // v runs from -1 to 0 over the second half. At t = 0.5 both halves give 0.5, so the curve
      // has no step in the middle.
      const float v = u - 2;
      return 0.5f * (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2);
    }
    case Ease::InOutElastic: {
      constexpr float c = 2 * kPi / 4.5f;
      if (t < 0.5f) return -0.5f * std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c);
      return 0.5f * std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c) + 1;
    }
    case Ease::OutBounce: return out_bounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
    default: break;
  }
  // Position within the triples. InOutCubic is 6, so i = 5: i / 3 * 3 = 3 leads back to InCubic,
  // and i % 3 = 2 picks the in-out form.
  const int i = int(e) - int(Ease::InQuad);
  if (i < 0 || e >= Ease::Count) return t;
  const Ease in = Ease(int(Ease::InQuad) + (i / 3) * 3);
  switch (i % 3) {
    case 0: return in_curve(in, t);
    case 1: return 1 - in_curve(in, 1 - t);
    // The second half is the first one turned around the midpoint: InOutQuad at 0.75 gives 1 -
    // 0.25 / 2 = 0.875.
    default: return t < 0.5f ? in_curve(in, 2 * t) / 2 : 1 - in_curve(in, 2 - 2 * t) / 2;
  }
}

namespace {
constexpr const char* kNames[] = {
    "Linear",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",    "OutCubic",   "InOutCubic",   "InQuart",
    "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint", "InSine",     "OutSine",      "InOutSine",
    "InExpo",    "OutExpo",    "InOutExpo", "InCirc",      "OutCirc",    "InOutCirc",  "InBack",       "OutBack",
    "InOutBack", "InBounce",   "OutBounce", "InOutBounce", "InElastic",  "OutElastic", "InOutElastic",
};
// Catches a missing or surplus name, but not two names in the wrong order.
static_assert(sizeof kNames / sizeof kNames[0] == size_t(Ease::Count));

// Lower case without separators; "exponential"/"circular" shortened.
std::string fold(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '_' && c != '-' && c != ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
  for (auto [longer, shorter] : {std::pair{"exponential", "expo"}, std::pair{"circular", "circ"}}) {
    const auto at = out.find(longer);
    if (at != std::string::npos) out.replace(at, std::string_view(longer).size(), shorter);
  }
  return out;
}
}  // namespace

std::span<const char* const> enum_names(Ease) { return kNames; }

bool parse_ease(std::string_view name, Ease& out) {
  std::string key = fold(name);
  // The size test leaves a bare "ease" whole; it then matches no name and is rejected.
  if (key.size() > 4 && key.compare(0, 4, "ease") == 0) key.erase(0, 4);
  for (size_t i = 0; i < size_t(Ease::Count); ++i) {
    // Both sides go through fold(), so the table can keep its display spelling. On failure out
    // stays untouched, and the request reader counts on that to keep its default.
    if (fold(kNames[i]) == key) {
      out = Ease(i);
      return true;
    }
  }
  return false;
}

}  // namespace nw
