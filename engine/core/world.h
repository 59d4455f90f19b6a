#pragma once
// The world: every scene object, the frame loop and its phases, time, the
// scheduler, routines, the scene table and the engine modules. The
// behaviours' per-frame dispatch lists are in behaviour_lists.h. One world is
// current at a time (tests make a fresh one per case).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour_lists.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"

namespace nw {

struct Time {
  float scale = 1;              // process-wide time scale
  float delta = 0;              // this frame's game time (capped real time x scale)
  float unscaled_delta = 0;     // this frame's capped real time
  double game = 0;              // game time since start-up
  double real = 0;              // real time since start-up
  double real_delta = 0;        // this frame's real time as given, before any cap
  double since_scene_load = 0;  // game time since the current scene loaded
  uint64_t frame = 0;
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxFrame = 1.0f / 3.0f;
  // The fastest the game may run; a larger scale counts as this.
  static constexpr float kMaxScale = 100.0f;
  // Physics steps in one frame, counted after the time scale: the steps a
  // capped frame holds at scale 1. Game time beyond them is not simulated,
  // so a huge scale slows physics down instead of stalling the frame.
  static constexpr int kMaxFixedSteps = 17;
  bool in_fixed_step = false;
  double fixed_accumulator = 0;
};

// Engine modules plug into the frame's phases.
class Module {
 public:
  virtual ~Module() = default;
  virtual void input_phase() {}           // 1
  virtual void physics_step(float dt) {}  // 3, after the physics-step callbacks
  virtual void tween_phase() {}           // 6
  virtual void visibility_phase() {}      // 9
  virtual void render_phase() {}          // 10
  virtual void frame_end() {}             // after 12 (audio streaming and the like)
  virtual void scene_unloading() {}
  virtual void scene_loaded() {}
};

struct SceneDef {
  std::string name;
  std::vector<std::string> aliases;
  std::function<void(World&)> build;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  static World& current();
  static World* current_or_null();

  // --- objects ---
  SceneObject& create(std::string name, SceneObject* parent = nullptr);
  SceneObject& clone(const SceneObject& templ, SceneObject* parent = nullptr);
  SceneObject& clone(const SceneObject& templ, const glm::vec3& pos, const glm::quat& rot);
  void destroy(SceneObject& o, float delay = 0);
  void destroy(Component& c);
  void keep_across_scenes(SceneObject& root);

  // --- finding (active objects, scene order) ---
  SceneObject* find_by_name(std::string_view name) const;
  SceneObject* find_by_tag(std::string_view tag) const;
  std::vector<SceneObject*> find_all_by_tag(std::string_view tag) const;
  // Any object of that name, inactive ones included.
  SceneObject* find_any_by_name(std::string_view name) const;
  template <class T>
  T* find_of_type() const {
    for (Component* c : T::static_class().instances())
      if (c->object().active_in_hierarchy() && !c->being_destroyed()) return static_cast<T*>(c);
    return nullptr;
  }
  // Every live object in scene order, inactive ones too.
  template <class F>
  void each_object(F&& f) const {
    for (auto& o : objects_)
      if (o) f(*o);
  }
  size_t object_count() const { return live_objects_; }

  // --- time ---
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  // Negative scales count as 0, larger ones as kMaxScale; NaN is ignored.
  void set_time_scale(float s);
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  RoutineRunner& routines() { return routines_; }

  // --- scenes ---
  void add_scene(SceneDef def);
  int scene_index(std::string_view name) const;
  int scene_count() const { return int(scenes_.size()); }
  const std::string& scene_name(int index) const;
  int current_scene() const { return current_scene_; }
  const std::string& current_scene_name() const;
  // Replaces the current scene at the end of this frame.
  bool load_scene(std::string_view name);
  bool load_scene(int index);
  std::shared_ptr<AsyncOperation> load_scene_async(std::string_view name);
  std::shared_ptr<AsyncOperation> load_scene_async(int index);
  // Builds a scene at once (start-up, tests).
  void load_scene_now(int index);
  bool building_scene() const { return building_ > 0; }

  // --- modules ---
  template <class T, class... A>
  T& add_module(A&&... a) {
    auto m = std::make_unique<T>(std::forward<A>(a)...);
    T& r = *m;
    modules_.push_back(std::move(m));
    return r;
  }
  template <class T>
  T* module() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

  // --- the frame ---
  void step_frame(double real_dt);
  // Sends the scene object's behaviours a callback (collisions, triggers, visibility).
  template <class F>
  static void each_behaviour(SceneObject& o, F&& f);

  // Internal hooks used by SceneObject / Component.
  void on_component_attached(Component& c);
  void on_set_active(SceneObject& o, bool on);
  void on_set_enabled(Component& c, bool on);
  void relist_update(Behaviour& b);

 private:
  friend class SceneObject;
  void register_object(std::unique_ptr<SceneObject> o);
  // create() with room for a known number of components (cloning).
  SceneObject& make_object(std::string name, SceneObject* parent, size_t components);
  struct CloneScratch;
  void clone_tree(const SceneObject& src, SceneObject* parent, bool is_root, CloneScratch& s);
  void activate_subtree(SceneObject& root);
  void deactivate_subtree(SceneObject& root);
  void wake_and_enable(Component& c);
  void disable_component(Component& c);
  void run_starts();
  void flush_destroys();
  void destroy_now(SceneObject& o);
  void destroy_component_now(Component& c);
  void release(Component& c);
  void switch_scene();
  void reserve_after_load();
  void compact_objects();
  void bury(Component& c);
  void sweep_graveyard();
  void recompute_active(SceneObject& o, std::vector<SceneObject*>& changed);

  std::vector<std::unique_ptr<SceneObject>> objects_;
  size_t live_objects_ = 0;
  size_t holes_ = 0;
  uint64_t next_seq_ = 1;
  BehaviourLists behaviours_;  // the update, fixed update and late update lists
  std::vector<Handle> start_queue_;
  std::vector<Handle> destroy_queue_;
  std::vector<Handle> destroy_component_queue_;
  // Work lists the queues are swapped into, kept so their capacity is reused
  // frame after frame (a ride's frames allocate nothing once warmed up).
  std::vector<Handle> starting_, destroying_, destroying_components_;
  std::vector<Behaviour*> start_due_;
  std::vector<SceneObject*> doomed_nodes_;
  std::vector<Handle> doomed_handles_;
  struct Scratch {
    std::vector<SceneObject*> objects;
    std::vector<Handle> handles;
    std::vector<Transform*> transforms;
  };
  struct DepthGuard {
    explicit DepthGuard(size_t& d) : counter(d), depth(d++) {}
    ~DepthGuard() { --counter; }
    size_t& counter;
    const size_t depth;
  };
  Scratch& scratch_at(size_t depth);
  std::deque<Scratch> scratch_;
  size_t scratch_depth_ = 0;
  // A clone's reference map and the objects it made, by depth of nesting (a
  // copied component's hooks may clone too), kept from one clone to the next.
  struct CloneScratch {
    RefRemap map;
    std::vector<SceneObject*> made;
  };
  std::deque<CloneScratch> clone_scratch_;
  size_t clone_depth_ = 0;
  // Destroyed objects and components wait here until the end of the flush,
  // so instance lists are cleaned in one pass per class, not one per removal;
  // the pass starts at the earliest of the class's dead (lists are in order).
  std::vector<std::unique_ptr<SceneObject>> dead_objects_;
  std::vector<std::unique_ptr<Component>> dead_components_;
  struct DirtyClass {
    const ClassInfo* cls;
    uint64_t first_dead_order;
  };
  std::vector<DirtyClass> dirty_classes_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::vector<SceneDef> scenes_;
  int current_scene_ = -1;
  int pending_scene_ = -1;
  std::shared_ptr<AsyncOperation> pending_async_;
  int pending_async_scene_ = -1;
  int building_ = 0;
  Time time_;
  Random random_;
  Scheduler scheduler_;
  RoutineRunner routines_;
  World* previous_ = nullptr;
};

template <class F>
void World::each_behaviour(SceneObject& o, F&& f) {
  // Index loop: a callback may add components.
  const auto& cs = o.components();
  for (size_t i = 0; i < cs.size(); ++i) {
    Component* c = cs[i].get();
    if (!c || !c->is_active_and_enabled()) continue;
    if (c->class_info().is_a(Behaviour::static_class())) f(static_cast<Behaviour&>(*c));
  }
}

// Short accessors for game code.
inline World& world() { return World::current(); }
inline float delta_time() {
  return World::current().time().in_fixed_step ? Time::kFixedStep : World::current().time().delta;
}
inline float unscaled_delta_time() { return World::current().time().unscaled_delta; }
inline double game_time() { return World::current().time().game; }
inline double real_time() { return World::current().time().real; }
inline double time_since_scene_load() { return World::current().time().since_scene_load; }
inline float time_scale() { return World::current().time().scale; }
inline void set_time_scale(float s) { World::current().set_time_scale(s); }
inline Random& random() { return World::current().random(); }

}  // namespace nw
