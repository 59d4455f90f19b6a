/*
 * Connects components to the current World: enabling, delayed calls, routines and membership of
 * the per-frame lists. Behaviour methods turn an operation name into an OpInfo through the class's
 * reflection, then hand that pointer to the scheduler or call it directly. Operations registered
 * by a base class work too, since the lookup climbs the chain.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace nw {

// The root of the class tree: its null base is what ends every walk along base_.
const ClassInfo& Component::static_class() {
  static ClassInfo& ci = ClassRegistry::create("Component", nullptr);
  return ci;
}

const ClassInfo& Behaviour::static_class() {
  static ClassInfo& ci = ClassRegistry::create("Behaviour", &Component::static_class());
  return ci;
}

Component::~Component() = default;

// Needs an attached component, since object_ is null until then.
Transform& Component::transform() const { return object_->transform(); }

// The flag is stored before the world is told, so on_set_enabled already sees the new state.
// Outside the world only the flag changes.
void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_ && object_->in_world_) World::current().on_set_enabled(*this, on);
}

Behaviour::~Behaviour() = default;

// A class that does not override a per-frame hook lands here once; from then
// on no instance of it is dispatched for that hook.
void Behaviour::update() { class_info().unused_hooks |= kHookUpdate; }
// The bit is set on the instance's most derived class. An override must therefore not call this
// base version, or its whole class would be marked as not using the hook.
void Behaviour::fixed_update() { class_info().unused_hooks |= kHookFixedUpdate; }
void Behaviour::late_update() { class_info().unused_hooks |= kHookLateUpdate; }

// These four forward the engine's lifecycle steps to the overridable hooks; a subclass that
// overrides an internal step must call this version to keep its hook running.
void Behaviour::on_awake_internal() { awake(); }
void Behaviour::on_enable_internal() { on_enable(); }
void Behaviour::on_disable_internal() { on_disable(); }
void Behaviour::on_destroy_internal() { on_destroy(); }

const OpInfo* Behaviour::resolve(std::string_view op) const {
  const OpInfo* info = class_info().find_op(op);
  // A string_view need not end in a zero byte, so the length is passed along with the pointer.
  if (!info) log_printf("%s has no operation named \"%.*s\"", class_info().name().c_str(), int(op.size()), op.data());
  return info;
}

void Behaviour::delay(std::string_view op, float seconds) {
  if (const OpInfo* info = resolve(op)) {
    auto& w = World::current();
    w.scheduler().schedule(*this, info, w.time().game, seconds, 0);
  }
}

void Behaviour::repeat(std::string_view op, float first, float every) {
  if (const OpInfo* info = resolve(op)) {
    auto& w = World::current();
    // An interval of 0 is how the scheduler is told to run a call once, so repeat("x", 2, 0) logs
    // a message and runs x a single time after 2 seconds.
    if (every <= 0) {
      log_printf("repeating call \"%.*s\" needs a positive interval; running it once", int(op.size()), op.data());
      w.scheduler().schedule(*this, info, w.time().game, first, 0);
      return;
    }
    w.scheduler().schedule(*this, info, w.time().game, first, every);
  }
}

void Behaviour::cancel_delayed() { World::current().scheduler().cancel_all(*this); }

void Behaviour::cancel_delayed(std::string_view op) {
  // Uses find_op rather than resolve: cancelling an unknown name does nothing and logs nothing.
  if (const OpInfo* info = class_info().find_op(op)) World::current().scheduler().cancel(*this, info);
}

bool Behaviour::has_delayed(std::string_view op) const {
  const OpInfo* info = class_info().find_op(op);
  return info && World::current().scheduler().pending(*this, info);
}

bool Behaviour::has_delayed() const { return !delayed_.empty(); }

RoutineHandle Behaviour::start_routine(Routine r) {
  // Checks the object's state, not this component's enabled flag. On refusal the caller gets an
  // empty handle.
  if (!object().active_in_hierarchy()) {
    log_printf("routine not started: %s is not active in the scene", object().name.c_str());
    return {};
  }
  return World::current().routines().start(*this, std::move(r));
}

void Behaviour::stop_routines() { World::current().routines().stop_owned_by(*this); }

void Behaviour::set_frame_updates(bool on) {
  // The stored flag is the negation of on, so equality here means nothing changes.
  if (frame_updates_off_ == !on) return;
  frame_updates_off_ = !on;
  // Before waking only the flag is kept; enlist takes it into account when the behaviour wakes.
  if (is_awake() && !being_destroyed()) World::current().relist_update(*this);
}

bool Behaviour::call(std::string_view op, const OpArg& arg) {
  const OpInfo* info = class_info().find_op(op);
  return info && info->call(*this, arg);
}

}  // namespace nw
