#pragma once
// Tween requests for game code. Each names its target object and takes a
// table of named arguments (keys without regard to case):
//
//   nw::tween::move_to(panel, {{"position", glm::vec3(0)}, {"time", 1.0f}, {"isLocal", true},
//                              {"easetype", nw::Ease::InOutBack}, {"oncomplete", "tweenComplete"}});
//
// Common keys: "time" (seconds, default 1), "delay" (0), "easetype" (an Ease
// or its name, default out-exponential), "ignoretimescale" (false: game
// time), "onupdate" / "oncomplete" (operation names, sent as messages that
// need no receiver) and "onupdatetarget" / "oncompletetarget" (default: the
// tweened object; an absent one drops the callback). Per kind:
//   move_to         "position", "islocal"   (world position by default)
//   rotate_to       "rotation" (Euler degrees), "islocal"
//   shake_position  "amount", "islocal"
//   value_to        "from", "to"; "onupdate" gets the current value as its float argument
//   fade_to         "alpha" (default 0), "includechildren" (default true)
// An unknown key, one the kind does not use, or a value of the wrong type
// logs one warning and the request goes on with that argument's default.
// A null target does nothing; requests need a TweenModule in the world.
// The module's header describes timing, replacement and the end of a tween.
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/fadeable.h"
#include "engine/tween/tween_args.h"
#include "engine/tween/tween_module.h"

namespace nw::tween {

// True when the tween was queued.
bool move_to(SceneObject* o, const TweenArgs& args);
bool rotate_to(SceneObject* o, const TweenArgs& args);
bool shake_position(SceneObject* o, const TweenArgs& args);
bool value_to(SceneObject* o, const TweenArgs& args);
bool fade_to(SceneObject* o, const TweenArgs& args);

inline bool move_to(SceneObject& o, const TweenArgs& args) { return move_to(&o, args); }
inline bool rotate_to(SceneObject& o, const TweenArgs& args) { return rotate_to(&o, args); }
inline bool shake_position(SceneObject& o, const TweenArgs& args) { return shake_position(&o, args); }
inline bool value_to(SceneObject& o, const TweenArgs& args) { return value_to(&o, args); }
inline bool fade_to(SceneObject& o, const TweenArgs& args) { return fade_to(&o, args); }
inline bool move_to(const Ref<SceneObject>& o, const TweenArgs& args) { return move_to(o.get(), args); }
inline bool rotate_to(const Ref<SceneObject>& o, const TweenArgs& args) { return rotate_to(o.get(), args); }
inline bool shake_position(const Ref<SceneObject>& o, const TweenArgs& args) { return shake_position(o.get(), args); }
inline bool value_to(const Ref<SceneObject>& o, const TweenArgs& args) { return value_to(o.get(), args); }
inline bool fade_to(const Ref<SceneObject>& o, const TweenArgs& args) { return fade_to(o.get(), args); }

// Ends the object's tweens (all, or those of one kind) without callbacks.
void stop(const SceneObject& o);
void stop(const SceneObject& o, TweenKind kind);
// Tweens on the object, those still waiting out a delay included.
int count(const SceneObject& o);
int count(const SceneObject& o, TweenKind kind);

}  // namespace nw::tween
