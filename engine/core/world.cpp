/*
 * Owns the scene objects and drives them through the fixed phase order of step_frame. Destruction
 * has stages: destroy queues a handle, flush_destroys runs the callbacks and moves the memory to a
 * graveyard, and sweep_graveyard frees it. Scene loads likewise only leave a request, which
 * switch_scene carries out at the end of a frame. While building_ is non-zero, cloning and scene
 * building create objects without waking them, and activate_subtree wakes them afterwards. Several
 * loops that run callbacks hold handles and look them up each time, because a callback may change
 * what exists.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace nw {

namespace {
World* g_current = nullptr;
bool is_behaviour(const Component& c) { return c.class_info().is_a(Behaviour::static_class()); }
}  // namespace

// Worlds stack: the newest is current and its destructor puts the previous one back, so nested
// worlds must be destroyed in reverse order of creation.
World::World() {
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  // Tear down with the normal disable and destroy steps so modules and
  // process-wide events let go of everything.
  for (auto& o : objects_)
    if (o && !o->parent()) destroy_now(*o);
  // Buried components and objects are freed here while the modules still exist; the modules go
  // last, newest first.
  sweep_graveyard();
  routines_.clear();
  scheduler_.clear();
  objects_.clear();
  while (!modules_.empty()) modules_.pop_back();
  g_current = previous_;
}

World& World::current() {
  if (!g_current) fatal("no world exists");
  return *g_current;
}
World* World::current_or_null() { return g_current; }

// ---------------------------------------------------------------- objects

void World::register_object(std::unique_ptr<SceneObject> o) {
  // The object remembers its slot so that destroy_now can reach the owning pointer without a
  // search. Whatever moves entries of objects_ must update it, as compact_objects does.
  o->slot_ = objects_.size();
  o->in_world_ = true;
  objects_.push_back(std::move(o));
  ++live_objects_;
}

SceneObject& World::create(std::string name, SceneObject* parent) { return make_object(std::move(name), parent, 1); }

SceneObject& World::make_object(std::string name, SceneObject* parent, size_t components) {
  std::unique_ptr<SceneObject> o(new SceneObject());
  SceneObject& ref = *o;
  ref.name = std::move(name);
  ref.seq_ = next_seq_++;
  ref.components_.reserve(std::max<size_t>(components, 1));
  auto t = std::make_unique<Transform>();
  ref.transform_ = t.get();
  t->object_ = &ref;
  t->cls_ = &t->class_info();
  // The low 16 bits stay free below the object's number. Object 3 gives 196608 and object 4 gives
  // 262144, so orders in between sort after the transform of 3 and before that of 4.
  t->order_ = ref.seq_ << 16;
  // The activation loops skip transforms, so their awake and effective flags are set by hand here
  // and kept up in recompute_active.
  t->awake_ = true;
  ref.components_.push_back(std::move(t));
  register_object(std::move(o));
  if (parent) ref.transform_->set_parent(&parent->transform(), false);
  ref.active_in_hierarchy_ = ref.active_self_ && (!parent || parent->active_in_hierarchy_);
  ref.transform_->effective_ = ref.active_in_hierarchy_;
  return ref;
}

namespace {
// Instance lists hold a component under its own class and every base class
// below the roots, so finding a base type finds its subclasses too.
template <class F>
void each_listed_class(const ClassInfo* ci, F&& f) {
  for (; ci && ci != &Component::static_class() && ci != &Behaviour::static_class(); ci = ci->base()) f(ci);
}
}  // namespace

void World::on_component_attached(Component& c) {
  each_listed_class(c.cls_, [&](const ClassInfo* ci) {
    auto& inst = ci->instances();
    // The newest component normally has the highest order and is appended. One added to an older
    // object belongs further forward and is inserted by binary search, because sweep_graveyard
    // needs these lists sorted by order.
    if (inst.empty() || inst.back()->order() < c.order()) {
      inst.push_back(&c);
    } else {
      auto it = std::lower_bound(inst.begin(), inst.end(), c.order(),
                                 [](Component* a, uint64_t o) { return a->order() < o; });
      inst.insert(it, &c);
    }
  });
  if (!building_ && c.object().active_in_hierarchy()) wake_and_enable(c);
}

// The awake step runs once, when the component is first reached on an active object, even if the
// component itself is disabled. The enable step runs each time the component goes from not
// effective to effective.
void World::wake_and_enable(Component& c) {
  if (c.destroying_) return;
  if (!c.awake_) {
    c.awake_ = true;
    if (is_behaviour(c)) behaviours_.enlist(static_cast<Behaviour&>(c));
    c.on_awake_internal();
  }
  // Tested after the awake step because that step may have destroyed, disabled or deactivated the
  // component, or already enabled it through a nested call.
  if (c.destroying_ || !c.object_->active_in_hierarchy_ || !c.enabled_ || c.effective_) return;
  // Set before the callback, so a nested call returns early and does not enable twice.
  c.effective_ = true;
  if (is_behaviour(c)) {
    auto& b = static_cast<Behaviour&>(c);
    // Two flags keep start single: start_queued_ stops a second entry while one is waiting, and
    // started_ stops later enables from queueing it again.
    if (!b.started_ && !b.start_queued_) {
      b.start_queued_ = true;
      start_queue_.push_back(b.handle());
    }
  }
  c.on_enable_internal();
}

void World::disable_component(Component& c) {
  if (!c.effective_) return;
  c.effective_ = false;
  c.on_disable_internal();
}

void World::on_set_enabled(Component& c, bool on) {
  if (on) {
    if (c.object().active_in_hierarchy()) wake_and_enable(c);
  } else {
    disable_component(c);
  }
}

void World::recompute_active(SceneObject& o, std::vector<SceneObject*>& changed) {
  SceneObject* p = o.parent();
  const bool now = o.active_self_ && (!p || p->active_in_hierarchy_);
  if (now != o.active_in_hierarchy_) {
    // Stored before the recursion, because each child reads its parent's flag. A child switched
    // off by itself stays inactive when its parent comes on, and is not listed as changed.
    o.active_in_hierarchy_ = now;
    o.transform_->effective_ = now;
    changed.push_back(&o);
  }
  for (Transform* ch : o.transform_->children()) recompute_active(ch->object(), changed);
}

// Work lists by depth of nesting (an enable step may switch other objects
// on), kept so that switching objects allocates nothing once warmed up.
World::Scratch& World::scratch_at(size_t depth) {
  while (scratch_.size() <= depth) scratch_.emplace_back();  // a deque: references stay valid
  Scratch& s = scratch_[depth];
  s.objects.clear();
  s.handles.clear();
  s.transforms.clear();
  return s;
}

void World::on_set_active(SceneObject& o, bool on) {
  const DepthGuard guard(scratch_depth_);
  Scratch& scratch = scratch_at(guard.depth);
  std::vector<SceneObject*>& changed = scratch.objects;
  recompute_active(o, changed);
  // While building, only the flags change; activate_subtree runs the awake and enable steps once
  // the tree is complete.
  if (changed.empty() || building_) return;
  std::vector<Handle>& handles = scratch.handles;
  for (auto* c : changed) handles.push_back(c->handle());
  for (Handle h : handles) {
    auto* n = static_cast<SceneObject*>(ObjectTable::get(h));
    if (!n) continue;
    // By index, with the size read each round: a callback may add components and move the array.
    for (size_t i = 0; i < n->components_.size(); ++i) {
      Component* c = n->components_[i].get();
      if (!c || c == n->transform_) continue;
      if (on) {
        // Checked again for each component, since an earlier enable step may have switched this
        // object off.
        if (n->active_in_hierarchy_) wake_and_enable(*c);
      } else {
        disable_component(*c);
      }
    }
  }
  if (!on) routines_.stop_inactive();
}

// Parents wake before their children. An inactive object ends the descent, as nothing below it can
// be active; on_set_active wakes that part when it is switched on.
void World::activate_subtree(SceneObject& root) {
  if (!root.active_in_hierarchy_) return;
  for (size_t i = 0; i < root.components_.size(); ++i) {
    Component* c = root.components_[i].get();
    if (c && c != root.transform_ && root.active_in_hierarchy_) wake_and_enable(*c);
  }
  // A copy: a wake-up step may re-parent.
  const DepthGuard guard(scratch_depth_);
  std::vector<Transform*>& kids = scratch_at(guard.depth).transforms;
  kids.assign(root.transform_->children().begin(), root.transform_->children().end());
  for (Transform* t : kids) activate_subtree(t->object());
}

void World::clone_tree(const SceneObject& src, SceneObject* parent, bool is_root, CloneScratch& s) {
  SceneObject& dst = make_object(src.name, parent, src.components_.size());
  dst.tag = src.tag;
  dst.layer = src.layer;
  Transform& st = src.transform();
  Transform& dt = dst.transform();
  // A root copy without a parent takes the template's world placement as its local one. Under a
  // parent, and for every child, the local values are copied instead.
  if (is_root && !parent) {
    dt.set_local_position(st.position());
    dt.set_local_rotation(st.rotation());
    dt.set_local_scale(st.lossy_scale());
  } else {
    dt.set_local_position(st.local_position());
    dt.set_local_rotation(st.local_rotation());
    dt.set_local_scale(st.local_scale());
  }
  s.map.add(src.handle(), dst.handle());
  s.map.add(st.handle(), dt.handle());
  // Done before the children are made, because make_object derives a child's active state from its
  // parent.
  if (!src.active_self()) dst.set_active(false);
  s.made.push_back(&dst);
  const auto& comps = src.components();
  // Starts at 1: entry 0 is the transform, which make_object has already created for the copy.
  for (size_t i = 1; i < comps.size(); ++i) {
    if (!comps[i]) continue;
    auto copy = comps[i]->clone_component();
    s.map.add(comps[i]->handle(), copy->handle());
    dst.add_component(std::move(copy));
  }
  dt.children_.reserve(st.children().size());
  for (Transform* ch : st.children()) clone_tree(ch->object(), &dst, false, s);
}

SceneObject& World::clone(const SceneObject& templ, SceneObject* parent) {
  const DepthGuard guard(clone_depth_);
  while (clone_scratch_.size() <= guard.depth) clone_scratch_.emplace_back();  // a deque: references stay valid
  CloneScratch& s = clone_scratch_[guard.depth];
  s.map.clear();
  s.made.clear();
  ++building_;
  clone_tree(templ, parent, true, s);
  --building_;
  s.map.seal();
  // Two passes: the references of the whole copy are remapped before the first on_cloned runs, so
  // a hook can already follow links inside the copy.
  for (SceneObject* o : s.made)
    for (auto& c : o->components_) c->remap_refs(s.map);
  for (SceneObject* o : s.made)
    for (auto& c : o->components_) c->on_cloned();
  SceneObject& root = *s.made.front();
  const Handle rh = root.handle();
  // A clone made during a scene build or inside another clone stays asleep here, and the outer
  // builder wakes it with the rest.
  if (!building_) activate_subtree(root);
  auto* r = static_cast<SceneObject*>(ObjectTable::get(rh));
  return r ? *r : root;
}

// The placement is applied after the plain clone returns. Outside a build the awake and enable
// steps have run by then, and they saw the template's placement.
SceneObject& World::clone(const SceneObject& templ, const glm::vec3& pos, const glm::quat& rot) {
  SceneObject& o = clone(templ);
  o.transform().set_position(pos);
  o.transform().set_rotation(rot);
  return o;
}

void World::destroy(SceneObject& o, float delay) {
  // The delay counts in scaled game time, so a time scale of 0 holds it. Zero and negative delays
  // go to the queue below.
  if (delay > 0) {
    scheduler_.schedule_destroy(o.handle(), time_.game + delay);
    return;
  }
  if (o.pending_destroy_) return;
  // The flag hides the object from the find functions at once and makes a second request a no-op;
  // the callbacks wait for flush_destroys.
  o.pending_destroy_ = true;
  destroy_queue_.push_back(o.handle());
}

void World::destroy(Component& c) {
  if (&c == c.object_->transform_) {
    log_line("a transform cannot be destroyed on its own; destroy its object");
    return;
  }
  if (c.destroying_) return;
  // From here on wake_and_enable and run_starts pass the component over, although it is still
  // attached until the flush.
  c.destroying_ = true;
  destroy_component_queue_.push_back(c.handle());
}

void World::keep_across_scenes(SceneObject& root) {
  if (root.parent()) {
    log_printf("only root objects can be kept across scenes (%s)", root.name.c_str());
    return;
  }
  root.kept_ = true;
}

void World::relist_update(Behaviour& b) { behaviours_.relist_update(b); }

void World::run_starts() {
  if (start_queue_.empty()) return;
  std::vector<Handle>& queue = starting_;
  queue.clear();
  // Swapped out so that behaviours enabled by a start step collect in the empty queue and wait for
  // the next call, one frame later.
  queue.swap(start_queue_);
  std::vector<Behaviour*>& due = start_due_;
  due.clear();
  for (Handle h : queue)
    if (auto* b = static_cast<Behaviour*>(ObjectTable::get(h))) {
      b->start_queued_ = false;
      due.push_back(b);
    }
  // Enabling order can differ from creation order; sorting makes start steps run in creation order
  // whatever enabled them. Raw pointers are fine up to here because no callback has run yet.
  std::sort(due.begin(), due.end(), [](Behaviour* a, Behaviour* b) { return a->order() < b->order(); });
  // By handle from here: a start step may destroy what starts after it.
  queue.clear();
  for (auto* b : due) queue.push_back(b->handle());
  for (Handle h : queue) {
    auto* b = static_cast<Behaviour*>(ObjectTable::get(h));
    if (!b || b->started_ || b->destroying_) continue;
    if (!b->effective_) continue;  // queued again when it is enabled
    b->started_ = true;
    b->start();
  }
}

// ---------------------------------------------------------------- destroy

void World::flush_destroys() {
  // Repeats because destroy and disable steps may queue more. Components go before objects in each
  // round.
  while (!destroy_queue_.empty() || !destroy_component_queue_.empty()) {
    std::vector<Handle>& comps = destroying_components_;
    comps.clear();
    comps.swap(destroy_component_queue_);
    for (Handle h : comps)
      if (auto* c = static_cast<Component*>(ObjectTable::get(h))) destroy_component_now(*c);
    std::vector<Handle>& objs = destroying_;
    objs.clear();
    objs.swap(destroy_queue_);
    for (Handle h : objs)
      if (auto* o = static_cast<SceneObject*>(ObjectTable::get(h))) destroy_now(*o);
  }
  sweep_graveyard();
  // Compacts only when there are more than 64 holes and they exceed a quarter of the slots: 65
  // holes in 200 slots do it (260 > 200), in 400 slots they do not.
  if (holes_ > 64 && holes_ * 4 > objects_.size()) compact_objects();
}

namespace {
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children()) collect(c->object(), out);
}
}  // namespace

void World::bury(Component& c) {
  // The handle goes at once: every reference reads as absent from here on.
  ObjectTable::remove(c.handle());
  c.dead_ = true;
  each_listed_class(c.cls_, [&](const ClassInfo* ci) {
    auto it =
        std::find_if(dirty_classes_.begin(), dirty_classes_.end(), [ci](const DirtyClass& d) { return d.cls == ci; });
    // Keeps the lowest dead order per class. After deaths at orders 900 and 500 the sweep starts
    // at 500 and leaves everything older unread.
    if (it == dirty_classes_.end()) dirty_classes_.push_back({ci, c.order()});
    else it->first_dead_order = std::min(it->first_dead_order, c.order());
  });
}

// The last step of every destroy, after its destroy callback: a behaviour
// lets go of its delayed calls, its routines and its dispatch lists, and the
// component is buried.
void World::release(Component& c) {
  if (is_behaviour(c)) {
    auto& b = static_cast<Behaviour&>(c);
    scheduler_.cancel_all(b);
    routines_.stop_owned_by(b);
    behaviours_.delist(b);
  }
  bury(c);
}

void World::sweep_graveyard() {
  // A long ride keeps thousands of coins in the lists, nearly all older than
  // what a frame destroys: reading them all on every pickup was the cost.
  for (const DirtyClass& d : dirty_classes_) {
    // The instance lists hold plain pointers, so dead entries must leave them before the
    // components are freed below.
    auto& inst = d.cls->instances();
    auto from = std::lower_bound(inst.begin(), inst.end(), d.first_dead_order,
                                 [](Component* a, uint64_t o) { return a->order() < o; });
    inst.erase(std::remove_if(from, inst.end(), [](Component* x) { return x->dead_; }), inst.end());
  }
  dirty_classes_.clear();
  dead_components_.clear();
  dead_objects_.clear();
}

void World::destroy_component_now(Component& c) {
  c.destroying_ = true;
  disable_component(c);
  if (c.awake_) c.on_destroy_internal();
  release(c);
  auto& comps = c.object_->components_;
  for (size_t i = 0; i < comps.size(); ++i)
    if (comps[i].get() == &c) {
      // Only ownership moves to the graveyard. The memory lives until the sweep, so a caller
      // further up the stack can still hold the pointer.
      dead_components_.push_back(std::move(comps[i]));
      comps.erase(comps.begin() + long(i));
      break;
    }
}

void World::destroy_now(SceneObject& root) {
  // The work lists are members and a nested call would overwrite them, so callbacks must go
  // through destroy, which only queues.
  std::vector<SceneObject*>& nodes = doomed_nodes_;
  nodes.clear();
  collect(root, nodes);
  std::vector<Handle>& hs = doomed_handles_;
  hs.clear();
  for (auto* n : nodes) {
    // Marks the children as well as the root, so the find functions skip the whole subtree during
    // the callbacks.
    n->pending_destroy_ = true;
    hs.push_back(n->handle());
  }
  // Disable steps for the whole subtree, then destroy steps.
  for (Handle h : hs)
    if (auto* n = static_cast<SceneObject*>(ObjectTable::get(h)))
      for (size_t i = 0; i < n->components_.size(); ++i)
        if (auto* c = n->components_[i].get()) {
          c->destroying_ = true;
          disable_component(*c);
        }
  for (Handle h : hs)
    if (auto* n = static_cast<SceneObject*>(ObjectTable::get(h)))
      for (size_t i = 0; i < n->components_.size(); ++i)
        if (auto* c = n->components_[i].get(); c && c->awake_) c->on_destroy_internal();
  // Components are released only after every destroy step has run, so those steps can still
  // resolve handles within the subtree.
  for (Handle h : hs) {
    auto* n = static_cast<SceneObject*>(ObjectTable::get(h));
    if (!n) continue;
    for (auto& cp : n->components_)
      if (Component* c = cp.get()) release(*c);
  }
  auto* r = static_cast<SceneObject*>(ObjectTable::get(hs.front()));
  if (!r) return;
  // The transform's handle is gone already, but its memory is still owned by the object. Only the
  // root is unlinked, as the links below it die together.
  if (Transform* p = r->transform_->parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), r->transform_), sib.end());
    r->transform_->parent_ = nullptr;
  }
  // Free children before parents' lists vanish: release ownership slot by slot.
  for (auto it = hs.rbegin(); it != hs.rend(); ++it) {
    auto* n = static_cast<SceneObject*>(ObjectTable::get(*it));
    if (!n) continue;
    n->in_world_ = false;
    ObjectTable::remove(n->handle());
    const size_t slot = n->slot_;
    // Moving the pointer out leaves a null slot, so other objects keep their slot numbers until
    // compact_objects runs.
    dead_objects_.push_back(std::move(objects_[slot]));
    ++holes_;
    --live_objects_;
  }
}

// Closes the holes without changing the order: A, empty, B becomes A, B with B's slot set to 1.
// The find functions therefore keep returning the earliest match.
void World::compact_objects() {
  size_t w = 0;
  for (size_t r = 0; r < objects_.size(); ++r) {
    if (!objects_[r]) continue;
    if (w != r) objects_[w] = std::move(objects_[r]);
    objects_[w]->slot_ = w;
    ++w;
  }
  objects_.resize(w);
  holes_ = 0;
}

// ---------------------------------------------------------------- finding

SceneObject* World::find_by_name(std::string_view name) const {
  for (auto& o : objects_)
    if (o && o->active_in_hierarchy_ && !o->pending_destroy_ && o->name == name) return o.get();
  return nullptr;
}

SceneObject* World::find_any_by_name(std::string_view name) const {
  for (auto& o : objects_)
    if (o && !o->pending_destroy_ && o->name == name) return o.get();
  return nullptr;
}

SceneObject* World::find_by_tag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o && o->active_in_hierarchy_ && !o->pending_destroy_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::find_all_by_tag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o && o->active_in_hierarchy_ && !o->pending_destroy_ && o->tag == tag) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- scenes

void World::add_scene(SceneDef def) { scenes_.push_back(std::move(def)); }

int World::scene_index(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return int(i);
    for (auto& a : scenes_[i].aliases)
      if (a == name) return int(i);
  }
  return -1;
}

const std::string& World::scene_name(int index) const {
  // A static empty string, because the function returns a reference and an index out of range has
  // no scene to refer to.
  static const std::string none;
  return index >= 0 && index < int(scenes_.size()) ? scenes_[size_t(index)].name : none;
}

const std::string& World::current_scene_name() const { return scene_name(current_scene_); }

bool World::load_scene(std::string_view name) {
  const int i = scene_index(name);
  if (i < 0) {
    log_printf("no scene named \"%.*s\" in the build", int(name.size()), name.data());
    return false;
  }
  return load_scene(i);
}

bool World::load_scene(int index) {
  if (index < 0 || index >= int(scenes_.size())) {
    log_printf("no scene with index %d in the build", index);
    return false;
  }
  // Only recorded; the running frame finishes first. A later request before the switch replaces
  // this one.
  pending_scene_ = index;
  return true;
}

std::shared_ptr<AsyncOperation> World::load_scene_async(std::string_view name) {
  const int i = scene_index(name);
  if (i < 0) {
    log_printf("no scene named \"%.*s\" in the build", int(name.size()), name.data());
    return nullptr;
  }
  return load_scene_async(i);
}

std::shared_ptr<AsyncOperation> World::load_scene_async(int index) {
  if (index < 0 || index >= int(scenes_.size())) {
    log_printf("no scene with index %d in the build", index);
    return nullptr;
  }
  pending_async_ = std::make_shared<AsyncOperation>();
  pending_async_scene_ = index;
  return pending_async_;
}

void World::load_scene_now(int index) {
  if (index < 0 || index >= int(scenes_.size())) return;
  // Modules are told before anything is destroyed, while they can still look at the old scene.
  for (auto& m : modules_) m->scene_unloading();
  std::vector<Handle> roots;
  for (auto& o : objects_)
    if (o && !o->parent() && !o->kept_) roots.push_back(o->handle());
  for (Handle h : roots)
    if (auto* o = static_cast<SceneObject*>(ObjectTable::get(h))) destroy_now(*o);
  flush_destroys();
  compact_objects();
  current_scene_ = index;
  time_.since_scene_load = 0;
  // After the compaction only kept objects remain, packed at the front. Everything from this index
  // on belongs to the new scene.
  const size_t first = objects_.size();
  ++building_;
  if (scenes_[size_t(index)].build) scenes_[size_t(index)].build(*this);
  --building_;
  // Wake the new scene in scene order.
  std::vector<Handle> made;
  for (size_t i = first; i < objects_.size(); ++i)
    if (objects_[i] && !objects_[i]->parent()) made.push_back(objects_[i]->handle());
  // Roots by handle, gathered before the first wake: an awake step may add objects, which moves
  // the array, or remove some.
  for (Handle h : made)
    if (auto* o = static_cast<SceneObject*>(ObjectTable::get(h))) activate_subtree(*o);
  for (auto& m : modules_) m->scene_loaded();
  reserve_after_load();
}

// Room for the ride ahead while the load's frame is expensive anyway: the
// lists that grow with the number of objects get twice what the scene built;
// a class's instance list, and the block pool's room for that class, get
// twice its instances and at least half the scene's object count more (a
// ride's coins outnumber their templates many times). Lists keep their
// capacity, so the most a ride needed stays reserved; growth beyond is
// geometric. The block pool's own rule is in block_pool.h.
void World::reserve_after_load() {
  // Counts kept objects as well as the newly built ones, including those added while waking.
  const size_t n = 2 * objects_.size();
  objects_.reserve(n);
  // The work lists: a crash or a pickup can start or destroy many objects in
  // one frame; each gets room for as many as the scene has.
  for (auto* v : {&start_queue_, &starting_, &destroy_queue_, &destroying_, &destroy_component_queue_,
                  &destroying_components_, &doomed_handles_})
    v->reserve(objects_.size());
  start_due_.reserve(objects_.size());
  // The dispatch lists: a ride's coins and cars outnumber the scene's own.
  behaviours_.reserve(objects_.size());
  doomed_nodes_.reserve(objects_.size());
  dead_objects_.reserve(objects_.size());
  dead_components_.reserve(objects_.size());
  while (scratch_.size() < 4) scratch_.emplace_back();  // switching objects on and off, nested
  for (Scratch& sc : scratch_) {
    sc.objects.reserve(objects_.size());
    sc.handles.reserve(objects_.size());
    sc.transforms.reserve(objects_.size());
  }
  ObjectTable::reserve(std::max(n, 2 * ObjectTable::live_count()));
  MotionFeed::reserve(n);
  for (const ClassInfo* ci : ClassRegistry::all()) {
    auto& inst = ci->instances();
    if (inst.empty()) continue;
    // With 300 objects, a class with 10 instances gets room for 150 more, 160 in all; one with 400
    // instances gets 400 more, 800 in all.
    const size_t more = std::max(inst.size(), objects_.size() / 2);
    inst.reserve(inst.size() + more);
    if (ci->instance_size()) BlockPool::want_room(ci->instance_size(), more);
  }
  BlockPool::reserve_after_scene_load();
}

void World::switch_scene() {
  if (pending_scene_ >= 0) {
    const int s = pending_scene_;
    // Cleared before loading, so a request made while the new scene wakes survives and is served
    // at the end of the next frame.
    pending_scene_ = -1;
    pending_async_.reset();
    load_scene_now(s);
    return;
  }
  if (pending_async_) {
    auto& op = *pending_async_;
    // Half per frame: from 0, progress reads 0.5 after one frame and 1.0 after the next, when the
    // scene switches.
    op.progress = std::min(1.0f, op.progress + 0.5f);
    if (op.progress >= 1.0f) {
      op.done = true;
      const int s = pending_async_scene_;
      // The index was copied first, because this may free the operation and op must not be used
      // afterwards. The caller's own pointer still shows done.
      pending_async_.reset();
      load_scene_now(s);
    }
  }
}

// ---------------------------------------------------------------- the frame

void World::set_time_scale(float s) {
  // NaN would pass through clamp unchanged and then spoil game time for good.
  if (std::isnan(s)) return;
  time_.scale = std::clamp(s, 0.0f, Time::kMaxScale);
}

void World::step_frame(double real_dt) {
  // Written as a negated comparison so that NaN, like a negative step, becomes 0.
  if (!(real_dt >= 0)) real_dt = 0;
  Time& t = time_;
  ++t.frame;
  t.real += real_dt;
  t.real_delta = real_dt;
  // A long stall is cut to kMaxFrame for gameplay, while real time above keeps the full step.
  t.unscaled_delta = float(std::min(real_dt, double(Time::kMaxFrame)));
  t.delta = t.unscaled_delta * t.scale;
  t.game += t.delta;
  t.since_scene_load += t.delta;

  for (auto& m : modules_) m->input_phase();  // 1
  run_starts();                               // 2
  t.fixed_accumulator += t.delta;             // 3
  // The small tolerance lets a step run when rounding left the sum a hair short. If a step were
  // 0.02, a sum of 0.05 would give two steps and carry 0.01 over.
  for (int steps = 0; t.fixed_accumulator + 1e-9 >= Time::kFixedStep; ++steps) {
    // Past the step limit the backlog is dropped, so one slow frame cannot make the following ones
    // slower still.
    if (steps == Time::kMaxFixedSteps) {
      t.fixed_accumulator = 0;
      break;
    }
    t.fixed_accumulator -= Time::kFixedStep;
    t.in_fixed_step = true;
    behaviours_.dispatch(HookList::FixedUpdate);
    for (auto& m : modules_) m->physics_step(Time::kFixedStep);
    t.in_fixed_step = false;
    // Flushed after every step, so objects destroyed in one fixed step take no part in the next.
    flush_destroys();
  }
  // The tolerance can leave a tiny negative remainder, which is removed here.
  if (t.fixed_accumulator < 0) t.fixed_accumulator = 0;
  behaviours_.dispatch(HookList::Update);  // 4
  // Delayed calls run after Update and before LateUpdate, so a call that Update schedules without
  // delay can run in this same frame.
  scheduler_.run_due(t.game);              // 5
  routines_.step_frame(t.frame, t.game, t.real);
  for (auto& m : modules_) m->tween_phase();       // 6
  behaviours_.dispatch(HookList::LateUpdate);      // 7
  // Objects destroyed during the frame are gone before visibility and rendering look at the scene.
  flush_destroys();                                // 8
  for (auto& m : modules_) m->visibility_phase();  // 9
  for (auto& m : modules_) m->render_phase();      // 10
  routines_.step_end_of_frame(t.frame);            // 11
  // Comes after rendering and the end-of-frame routines, so the old scene finishes its frame
  // whole; the modules' frame_end then already sees the new scene.
  switch_scene();                                  // 12
  for (auto& m : modules_) m->frame_end();
}

}  // namespace nw
