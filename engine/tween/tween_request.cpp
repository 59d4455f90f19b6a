// Reading a request's named arguments into a tween entry.
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_module.h"

namespace nw {
namespace {

// Turns the named arguments of a tween request into the settings of one entry. Each key is looked
// up in a table, checked against the tween kinds that may use it, and then read by a typed reader
// that stores the value or warns. Defaults are whatever the entry holds beforehand, so the entry
// must arrive reset and with its kind already set. Time, delay and whether a target was given are
// collected in locals and stored after the last argument.
enum class Key : uint8_t {
  Time,
  Delay,
  EaseType,
  IsLocal,
  Position,
  Rotation,
  Amount,
  From,
  To,
  Alpha,
  OnUpdate,
  OnUpdateTarget,
  OnComplete,
  OnCompleteTarget,
  IgnoreTimeScale,
  IncludeChildren,
};

// One bit per kind, from its enum value: Move (0) gives 1, Shake (2) gives 4, Fade (4) gives 16.
constexpr uint8_t bit(TweenKind k) { return uint8_t(1u << unsigned(k)); }
// The five kind bits together, 1 + 2 + 4 + 8 + 16 = 31. A sixth kind must be added here, or it
// would be refused shared keys such as "time".
constexpr uint8_t kAll = 0x1F;

struct KeyInfo {
  const char* name;
  Key key;
  uint8_t kinds;  // the tween kinds that use it
};

constexpr KeyInfo kKeys[] = {
    {"time", Key::Time, kAll},
    {"delay", Key::Delay, kAll},
    {"easetype", Key::EaseType, kAll},
    {"onupdate", Key::OnUpdate, kAll},
    {"onupdatetarget", Key::OnUpdateTarget, kAll},
    {"oncomplete", Key::OnComplete, kAll},
    {"oncompletetarget", Key::OnCompleteTarget, kAll},
    {"ignoretimescale", Key::IgnoreTimeScale, kAll},
    {"islocal", Key::IsLocal, uint8_t(bit(TweenKind::Move) | bit(TweenKind::Rotate) | bit(TweenKind::Shake))},
    {"position", Key::Position, bit(TweenKind::Move)},
    {"rotation", Key::Rotation, bit(TweenKind::Rotate)},
    {"amount", Key::Amount, bit(TweenKind::Shake)},
    {"from", Key::From, bit(TweenKind::Value)},
    {"to", Key::To, bit(TweenKind::Value)},
    {"alpha", Key::Alpha, bit(TweenKind::Fade)},
    {"includechildren", Key::IncludeChildren, bit(TweenKind::Fade)},
};

// Returns a pointer into the constant table, or null when no row matches.
const KeyInfo* find_key(std::string_view k) {
  for (const auto& info : kKeys)
    if (same_key(k, info.name)) return &info;
  return nullptr;
}

// Warnings name the tween, its object and the key as the caller wrote it.
struct Reader {
  TweenKind kind;
  const SceneObject& target;

  void warn_type(const TweenArg& a, const char* wanted) const {
    log_printf("%s tween on \"%s\": \"%s\" must be a %s, not a %s; using the default", tween_kind_name(kind),
               target.name.c_str(), a.key.c_str(), wanted, a.value.type_name());
  }
  // On a wrong type, out keeps its earlier value, which is how the default survives.
  bool number(const TweenArg& a, float& out) const {
    if (auto* f = a.value.number()) {
      out = *f;
      return true;
    }
    warn_type(a, "number");
    return false;
  }
  bool flag(const TweenArg& a, bool& out) const {
    if (auto* b = a.value.flag()) {
      out = *b;
      return true;
    }
    warn_type(a, "true/false");
    return false;
  }
  bool vec3(const TweenArg& a, glm::vec3& out) const {
    if (auto* v = a.value.vec3()) {
      out = *v;
      return true;
    }
    warn_type(a, "3-vector");
    return false;
  }
  bool text(const TweenArg& a, std::string& out) const {
    if (auto* s = a.value.text()) {
      // Copies the characters into the entry's own string.
      out.assign(s->view());
      return true;
    }
    warn_type(a, "text");
    return false;
  }
  bool object(const TweenArg& a, Handle& out) const {
    if (auto* o = a.value.object()) {
      // A null object has the right type, so it gives an empty handle without a warning.
      out = *o ? (*o)->handle() : Handle{};
      return true;
    }
    warn_type(a, "object");
    return false;
  }
  bool easing(const TweenArg& a, Ease& out) const {
    if (auto* e = a.value.easing()) {
      // An out-of-range easing is not stored; it falls through to the type warning at the end.
      if (*e < Ease::Count) {
        out = *e;
        return true;
      }
    } else if (auto* s = a.value.text()) {
      if (parse_ease(s->view(), out)) return true;
      log_printf("%s tween on \"%s\": \"%s\" names no easing (\"%s\"); using the default", tween_kind_name(kind),
                 target.name.c_str(), a.key.c_str(), s->c_str());
      return false;
    }
    warn_type(a, "easing");
    return false;
  }
};

}  // namespace

const char* tween_kind_name(TweenKind k) {
  // Indexed by the enum value, so the names must follow the order of TweenKind.
  static constexpr const char* kNames[] = {"move", "rotate", "shake", "value", "fade"};
  return kNames[size_t(k)];
}

void TweenModule::read_args(Entry& e, SceneObject& target, const TweenArgs& args) {
  const Reader r{e.kind, target};
  float time = 1, delay = 0;
  bool has_to = false;
  for (const TweenArg& a : args.entries()) {
    const KeyInfo* info = find_key(a.key);
    if (!info) {
      log_printf("%s tween on \"%s\": unknown argument \"%s\"; ignored", tween_kind_name(e.kind), target.name.c_str(),
                 a.key.c_str());
      continue;
    }
    // Keys share entry fields ("to" and "alpha" both write fb), so a key of another kind must not
    // get through.
    if (!(info->kinds & bit(e.kind))) {
      log_printf("%s tween on \"%s\": \"%s\" is not used by this kind of tween; ignored", tween_kind_name(e.kind),
                 target.name.c_str(), a.key.c_str());
      continue;
    }
    switch (info->key) {
      case Key::Time: r.number(a, time); break;
      case Key::Delay: r.number(a, delay); break;
      case Key::EaseType: r.easing(a, e.ease); break;
      case Key::IsLocal: r.flag(a, e.local); break;
      case Key::IgnoreTimeScale: r.flag(a, e.real_time); break;
      case Key::IncludeChildren: r.flag(a, e.include_children); break;
      case Key::Position:
      // The reader stands left of || so that it runs even when has_to is already true; a repeated
      // key then overwrites the earlier value.
      case Key::Rotation: has_to = r.vec3(a, e.b) || has_to; break;
      case Key::Amount: r.vec3(a, e.c); break;
      case Key::From: r.number(a, e.fa); break;
      case Key::To: has_to = r.number(a, e.fb) || has_to; break;
      // Leaves has_to alone, so it stays false for a fade even when an alpha was given.
      case Key::Alpha: r.number(a, e.fb); break;
      case Key::OnUpdate: r.text(a, e.on_update); break;
      case Key::OnComplete: r.text(a, e.on_complete); break;
      case Key::OnUpdateTarget: r.object(a, e.update_target); break;
      case Key::OnCompleteTarget: r.object(a, e.complete_target); break;
    }
  }
  // Negative and NaN times fail the comparison and become 0; a missing time stays 1.
  e.duration = time > 0 ? time : 0;
  e.wait = delay > 0 ? delay : 0;
  e.has_to = has_to;
  // Waits until the loop is over because "from" may come anywhere in the list; from 5 without a
  // usable "to" gives 5 to 5.
  if (e.kind == TweenKind::Value && !has_to) e.fb = e.fa;  // nothing to go to: hold "from"
}

}  // namespace nw
