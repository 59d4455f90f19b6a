/*
 * Forwards the free functions of game code to whichever module TweenModule::current() returns at
 * the moment of the call. The starters share queue(), which adds the kind and turns away a null
 * target or a world without a module. No state is kept here, so without a module starting logs and
 * returns false, stopping does nothing and counting gives 0.
 */
#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace nw::tween {
namespace {

bool queue(TweenKind kind, SceneObject* o, const TweenArgs& args) {
  // Must come before the module check, whose warning reads the object's name.
  if (!o) return false;
  TweenModule* m = TweenModule::current();
  if (!m) {
    log_printf("%s tween on \"%s\" ignored: the world has no tween module", tween_kind_name(kind), o->name.c_str());
    return false;
  }
  return m->request(kind, o, args);
}

}  // namespace

bool move_to(SceneObject* o, const TweenArgs& args) { return queue(TweenKind::Move, o, args); }
bool rotate_to(SceneObject* o, const TweenArgs& args) { return queue(TweenKind::Rotate, o, args); }
bool shake_position(SceneObject* o, const TweenArgs& args) { return queue(TweenKind::Shake, o, args); }
bool value_to(SceneObject* o, const TweenArgs& args) { return queue(TweenKind::Value, o, args); }
bool fade_to(SceneObject* o, const TweenArgs& args) { return queue(TweenKind::Fade, o, args); }

void stop(const SceneObject& o) {
  if (auto* m = TweenModule::current()) m->stop(o);
}
void stop(const SceneObject& o, TweenKind kind) {
  if (auto* m = TweenModule::current()) m->stop(o, kind);
}
int count(const SceneObject& o) {
  auto* m = TweenModule::current();
  return m ? m->count(o) : 0;
}
int count(const SceneObject& o, TweenKind kind) {
  auto* m = TweenModule::current();
  return m ? m->count(o, kind) : 0;
}

}  // namespace nw::tween
