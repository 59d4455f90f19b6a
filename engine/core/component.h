#pragma once
// Components live on scene objects. Behaviours are the components with game
// code: the lifecycle steps, delayed calls by operation name and routines.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/delayed_calls.h"
#include "engine/core/routine.h"

namespace nw {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;

using Description = std::vector<std::pair<std::string, Value>>;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  ~Component() override;

  static const ClassInfo& static_class();
  static const ClassInfo* static_class_ptr() { return &static_class(); }
  virtual const ClassInfo& class_info() const = 0;
  virtual std::unique_ptr<Component> clone_component() const = 0;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // The component takes part in the frame: enabled on an object that is
  // active in the scene.
  bool is_active_and_enabled() const { return effective_; }
  bool is_awake() const { return awake_; }
  bool being_destroyed() const { return destroying_; }
  uint64_t order() const { return order_; }

  // Fields the automation console shows for this component besides the
  // object's own (a label's text, a slider's value...).
  virtual void describe(Description& out) const {}
  virtual void remap_refs(const RefRemap& m) { class_info().remap_refs(*this, m); }

 protected:
  // Engine-side lifecycle, used by built-in components (colliders, renderers,
  // audio sources...) to join and leave their module.
  virtual void on_awake_internal() {}
  virtual void on_enable_internal() {}
  virtual void on_disable_internal() {}
  virtual void on_destroy_internal() {}
  // Called after the whole subtree of a clone was copied and remapped.
  virtual void on_cloned() {}

 private:
  friend class SceneObject;
  friend class World;
  friend class BehaviourLists;
  SceneObject* object_ = nullptr;
  const ClassInfo* cls_ = nullptr;  // cached class_info(), set when attached
  uint64_t order_ = 0;
  bool enabled_ = true;
  bool awake_ = false;
  bool effective_ = false;
  bool destroying_ = false;
  bool dead_ = false;  // destroyed; memory freed at the end of the destroy flush
};

// Dispatch phases with per-class opt-out (see Behaviour::update).
enum HookBit : uint8_t { kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4 };

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o) {}
  ~Behaviour() override;

  static const ClassInfo& static_class();
  static const ClassInfo* static_class_ptr() { return &static_class(); }

  // --- lifecycle steps (override what the behaviour needs) ---
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  // The base versions take the class out of the per-frame lists, so idle
  // behaviours cost nothing per frame.
  virtual void update();
  virtual void fixed_update();
  virtual void late_update();
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_collision_enter(const Collision& c) {}
  virtual void on_trigger_enter(Collider& other) {}
  virtual void on_trigger_exit(Collider& other) {}
  virtual void on_became_visible() {}
  virtual void on_became_invisible() {}

  bool started() const { return started_; }

  // A behaviour whose per-frame step has nothing to do for a while can leave
  // the per-frame list and come back: thousands of idle ones then cost
  // nothing per frame. On by default.
  void set_frame_updates(bool on);
  bool frame_updates() const { return !frame_updates_off_; }

  // --- delayed and repeating calls by operation name (game time) ---
  void delay(std::string_view op, float seconds);
  void repeat(std::string_view op, float first, float every);
  void cancel_delayed();
  void cancel_delayed(std::string_view op);
  bool has_delayed(std::string_view op) const;
  bool has_delayed() const;

  // --- routines ---
  RoutineHandle start_routine(Routine r);
  void stop_routines();

  // Calls one of this behaviour's named operations now. False when there is
  // no such operation or the argument does not fit.
  bool call(std::string_view op, const OpArg& arg = {});

 protected:
  void on_awake_internal() override;
  void on_enable_internal() override;
  void on_disable_internal() override;
  void on_destroy_internal() override;

 private:
  friend class World;
  friend class BehaviourLists;
  friend class Scheduler;
  const OpInfo* resolve(std::string_view op) const;
  bool started_ = false;
  bool start_queued_ = false;
  bool frame_updates_off_ = false;
  uint8_t listed_ = 0;                  // HookBit set: which dispatch lists hold this behaviour
  uint32_t pending_at_[3] = {0, 0, 0};  // position in a pending dispatch list
  DelayedCalls delayed_;                // scheduler entries owned by this behaviour
};

}  // namespace nw
