#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace nw {

PhysicsWorld* PhysicsWorld::current_ = nullptr;

namespace {

constexpr float kStaticMargin = 0.1f;
constexpr float kBodyMargin = 0.05f;
constexpr float kSlop = 0.002f;    // penetration left alone so resting contacts stay touching
constexpr float kMaxCarry = 8.0f;  // per step; more is a jump, not a motion

uint32_t lo_of(uint64_t key) { return uint32_t(key >> 32); }
uint32_t hi_of(uint64_t key) { return uint32_t(key & 0xffffffffu); }
uint64_t key_of(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a; }

glm::vec3 mask_position(glm::vec3 v, uint8_t freeze) {
  for (int i = 0; i < 3; ++i)
    if (freeze & (FreezePosX << i)) v[i] = 0;
  return v;
}

bool doomed(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->pending_destroy()) return true;
  return false;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  previous_ = current_;
  current_ = this;
  // Room for a busy step up front, so a new peak of overlaps or moves in a
  // ride does not allocate (a ride's steps stay well below these).
  dirty_.reserve(kScratch);
  candidates_.reserve(kScratch);
  pairs_.reserve(kScratch);
  prev_pairs_.reserve(kScratch);
  solid_pairs_.reserve(kScratch);
  notes_.reserve(kScratch);
  scratch_colliders_.reserve(kScratch);
  moved_.reserve(kScratch);
  start_shapes_.reserve(kScratch);
  MotionFeed::open(MotionFeed::kPhysics, true);
  // Join whatever is already live: bodies first, so colliders find them.
  for (Component* c : Rigidbody::static_class().instances())
    if (c->is_active_and_enabled()) add_body(static_cast<Rigidbody&>(*c));
  const ClassInfo* kinds[] = {&BoxCollider::static_class(), &SphereCollider::static_class(),
                              &CapsuleCollider::static_class()};
  for (const ClassInfo* k : kinds)
    for (Component* c : k->instances())
      if (c->is_active_and_enabled()) add_collider(static_cast<Collider&>(*c));
}

PhysicsWorld::~PhysicsWorld() {
  for (Slot& s : slots_)
    if (s.c) {
      s.c->transform().add_motion_interest(-1);
      s.c->world_ = nullptr;
    }
  for (Rigidbody* rb : bodies_) {
    rb->world_ = nullptr;
    rb->index_ = -1;
    rb->colliders_.clear();
  }
  if (!previous_) MotionFeed::open(MotionFeed::kPhysics, false);
  current_ = previous_;
}

void PhysicsWorld::scene_loaded() {
  const size_t colliders = slots_.size() - free_slots_.size();
  slots_.reserve(colliders + kRideColliders);
  free_slots_.reserve(colliders + kRideColliders);
  bodies_.reserve(bodies_.size() + kRideBodies);
  // Both trees too: a collider may go to either (a coin has no body, a car's
  // parts do), and a tree that grows in a ride's frame allocates.
  static_tree_.reserve(static_tree_.size() + kRideColliders);
  body_tree_.reserve(body_tree_.size() + kRideColliders);
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::add_collider(Collider& c) {
  if (c.world_) return;
  uint32_t idx;
  if (!free_slots_.empty()) {
    idx = free_slots_.back();
    free_slots_.pop_back();
  } else {
    idx = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  {
    Slot& s = slots_[idx];
    s.c = &c;
    s.body = nullptr;
    s.queued = false;
  }
  c.world_ = this;
  c.slot_ = idx;
  c.transform().add_motion_interest(1);
  resolve_body(idx);
  Slot& s = slots_[idx];
  s.shape = c.world_shape();
  s.stamp = c.transform().motion_stamp();
  s.in_body_tree = s.body != nullptr;
  s.proxy = tree_of(s).insert(s.shape.bounds, idx, s.body ? kBodyMargin : kStaticMargin);
}

void PhysicsWorld::remove_collider(Collider& c) {
  if (c.world_ != this) return;
  const uint32_t idx = c.slot_;
  detach_from_body(idx);
  Slot& s = slots_[idx];
  tree_of(s).remove(s.proxy);
  s.proxy = -1;
  s.c = nullptr;
  s.queued = false;
  ++s.gen;  // pairs that name the old generation end silently
  free_slots_.push_back(idx);
  c.transform().add_motion_interest(-1);
  c.world_ = nullptr;
}

void PhysicsWorld::shape_changed(Collider& c) {
  Slot& s = slots_[c.slot_];
  if (s.queued) return;
  s.queued = true;
  dirty_.push_back(c.slot_);
}

void PhysicsWorld::add_body(Rigidbody& rb) {
  if (rb.world_) return;
  rb.world_ = this;
  rb.index_ = int32_t(bodies_.size());
  rb.step_seen_ = 0;
  bodies_.push_back(&rb);
  // Colliders below may have belonged to an outer body or been static.
  scratch_colliders_.clear();
  rb.object().get_all_in_children<Collider>(scratch_colliders_, false);
  for (Collider* c : scratch_colliders_)
    if (c->world_ == this) resolve_body(c->slot_);
}

void PhysicsWorld::remove_body(Rigidbody& rb) {
  if (rb.world_ != this) return;
  const int32_t i = rb.index_;
  bodies_[size_t(i)] = bodies_.back();
  bodies_[size_t(i)]->index_ = i;
  bodies_.pop_back();
  rb.world_ = nullptr;
  rb.index_ = -1;
  // Its colliders fall to an outer body or become static.
  while (!rb.colliders_.empty()) {
    const uint32_t s = rb.colliders_.back();
    resolve_body(s);
    if (slots_[s].body == &rb) detach_from_body(s);
  }
}

void PhysicsWorld::resolve_body(uint32_t idx) {
  Rigidbody* found = nullptr;
  for (SceneObject* o = &slots_[idx].c->object(); o && !found; o = o->parent())
    if (auto* rb = o->get<Rigidbody>(); rb && rb->world_ == this) found = rb;
  Slot& s = slots_[idx];
  if (found == s.body) return;
  detach_from_body(idx);
  if (found) {
    s.body = found;
    s.in_body = uint32_t(found->colliders_.size());
    found->colliders_.push_back(idx);
  }
  if (s.proxy >= 0 && s.in_body_tree != (found != nullptr)) {
    tree_of(s).remove(s.proxy);
    s.in_body_tree = found != nullptr;
    s.proxy = tree_of(s).insert(s.shape.bounds, idx, found ? kBodyMargin : kStaticMargin);
  }
}

void PhysicsWorld::detach_from_body(uint32_t idx) {
  Slot& s = slots_[idx];
  if (!s.body) return;
  auto& list = s.body->colliders_;
  const uint32_t last = list.back();
  list[s.in_body] = last;
  slots_[last].in_body = s.in_body;
  list.pop_back();
  s.body = nullptr;
}

// How far a body was carried by setting its transform since its last step
// (a traffic car driven by its transform); a jump (a respawn) is not a
// motion to look ahead along.
glm::vec3 PhysicsWorld::carried(const Rigidbody& rb) {
  if (!rb.step_seen_) return glm::vec3(0);
  const glm::vec3 c = rb.transform().position() - rb.step_end_;
  return glm::dot(c, c) > kMaxCarry * kMaxCarry ? glm::vec3(0) : c;
}

void PhysicsWorld::refit(uint32_t idx) {
  Slot& s = slots_[idx];
  s.shape = s.c->world_shape();
  s.stamp = s.c->transform().motion_stamp();
  if (s.body) body_tree_.update(s.proxy, s.shape.bounds, carried(*s.body), kBodyMargin);
  else tree_of(s).update(s.proxy, s.shape.bounds, kStaticMargin);
}

// Colliders moved by their transform or reshaped since the last look, body
// colliders included: every body's step then meets every other collider
// where its transform is, whichever of the two steps first.
void PhysicsWorld::sync() {
  MotionFeed::drain(MotionFeed::kPhysics, moved_);
  const ClassInfo& collider_class = Collider::static_class();
  for (Handle h : moved_) {
    auto* t = static_cast<Transform*>(ObjectTable::get(h));
    if (!t) continue;
    for (const auto& cp : t->object().components()) {
      Component* c = cp.get();
      if (!c || !c->class_info().is_a(collider_class)) continue;
      auto* col = static_cast<Collider*>(c);
      if (col->world_ != this || slots_[col->slot_].stamp == t->motion_stamp()) continue;
      resolve_body(col->slot_);  // it may have been moved under another body
      refit(col->slot_);
    }
  }
  for (uint32_t idx : dirty_) {
    Slot& s = slots_[idx];
    if (!s.c || !s.queued) continue;
    s.queued = false;
    refit(idx);
  }
  dirty_.clear();
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::ignore_layers(int a, int b, bool ignore) {
  a &= 31;
  b &= 31;
  if (ignore) {
    ignore_[a] |= 1u << b;
    ignore_[b] |= 1u << a;
  } else {
    ignore_[a] &= ~(1u << b);
    ignore_[b] &= ~(1u << a);
  }
}

bool PhysicsWorld::layers_ignored(int a, int b) const { return (ignore_[a & 31] >> (b & 31)) & 1u; }

bool PhysicsWorld::may_interact(const Slot& a, const Slot& b) const {
  return a.c && b.c && !layers_ignored(a.c->object().layer, b.c->object().layer);
}

bool PhysicsWorld::free_body(const Rigidbody* rb) {
  return rb && !rb->is_kinematic && (rb->constraints & FreezePosition) != FreezePosition;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::physics_step(float dt) {
  ++step_;
  sync();
  pairs_.clear();
  solid_pairs_.clear();
  for (size_t i = 0; i < bodies_.size(); ++i) step_body(*bodies_[i], dt);
  separate();
  sync();  // the feed now only holds our own moves, already fitted
  diff_pairs();
  deliver();
}

void PhysicsWorld::step_body(Rigidbody& rb, float dt) {
  Transform& tr = rb.transform();
  const glm::vec3 start = tr.position();
  const uint8_t fz = rb.constraints;
  glm::vec3 v = rb.velocity_;
  glm::vec3 w = rb.angular_velocity_;
  if (!rb.is_kinematic) {
    const float inv_mass = rb.mass > 0 ? 1.0f / rb.mass : 1.0f;
    if (rb.use_gravity) v += gravity * dt;
    v += rb.force_ * (dt * inv_mass) + rb.acceleration_ * dt;
  }
  rb.force_ = glm::vec3(0);
  rb.acceleration_ = glm::vec3(0);
  v = mask_position(v, fz);
  for (int i = 0; i < 3; ++i)
    if (fz & (FreezeRotX << i)) w[i] = 0;
  rb.angular_velocity_ = w;
  const glm::vec3 d = rb.is_kinematic ? glm::vec3(0) : v * dt;
  // Where it was set since the last step counts as motion too, so its fat
  // boxes look ahead the same way.
  const glm::vec3 carry = carried(rb);
  rb.step_velocity_ = v;
  const bool turned = !rb.is_kinematic && w != glm::vec3(0);
  if (turned) {
    const glm::quat q = tr.rotation();
    tr.set_rotation(glm::normalize(q + glm::quat(0, w.x, w.y, w.z) * q * (0.5f * dt)));
  }

  // Shapes where the body starts (with its new rotation); the end is a shift.
  // Unturned, each is the stored one: the step began by refitting every
  // shape whose transform had moved.
  const size_t n = rb.colliders_.size();
  if (start_shapes_.size() < n) start_shapes_.resize(n);
  candidates_.clear();
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t self = rb.colliders_[k];
    const Slot& s = slots_[self];
    start_shapes_[k] = turned ? s.c->world_shape() : s.shape;
    const Aabb swept = Aabb::merge(start_shapes_[k].bounds, start_shapes_[k].moved(d).bounds).expanded(kContactSkin);
    auto consider = [&](int32_t, uint32_t other) {
      const Slot& o = slots_[other];
      if (other == self || o.body == &rb || !may_interact(s, o) || leaving(o)) return true;
      // Another body's fat box covers its whole sweep; a static shape is where it is.
      if ((o.body ? body_tree_.fat_box(o.proxy) : o.shape.bounds).overlaps(swept))
        candidates_.push_back({k, other, false});
      return true;
    };
    static_tree_.query(swept, consider);
    body_tree_.query(swept, consider);
  }

  // Stop at the first solids met (up to three), sliding along each. A solid
  // that stops the body is a contact, recorded here: the other body may step
  // later and move off (a car ahead driving on), and its own turn would then
  // no longer find the two touching.
  glm::vec3 moved = d;
  if (free_body(&rb) && d != glm::vec3(0)) {
    for (int iter = 0; iter < 3; ++iter) {
      float best = 2;
      ShapeContact hit;
      int best_c = -1;
      for (size_t ci = 0; ci < candidates_.size(); ++ci) {
        const Candidate& cd = candidates_[ci];
        const Slot& b = slots_[cd.other];
        if (cd.used || b.c->is_trigger || slots_[rb.colliders_[cd.own]].c->is_trigger) continue;
        float t;
        ShapeContact ct;
        if (!shape_sweep(start_shapes_[cd.own].moved(moved), b.shape, moved, 0.0f, t, &ct)) continue;
        if (glm::dot(ct.normal, moved) >= 0 || t >= best) continue;  // already leaving it
        best = t;
        hit = ct;
        best_c = int(ci);
      }
      if (best_c < 0) break;
      Candidate& cd = candidates_[size_t(best_c)];
      cd.used = true;
      record_pair(rb.colliders_[cd.own], cd.other, false, hit.point,
                  rb.step_velocity_ - velocity_before_step(slots_[cd.other].body));
      const glm::vec3 normal = hit.normal;
      glm::vec3 rest = moved * (1 - best);
      rest -= normal * std::min(0.0f, glm::dot(rest, normal));
      moved = mask_position(moved * best + rest, fz);
      v = mask_position(v - normal * std::min(0.0f, glm::dot(v, normal)), fz);
    }
  }
  rb.velocity_ = v;
  rb.step_move_ = moved;
  rb.step_seen_ = step_;
  rb.step_end_ = start + moved;
  if (moved != glm::vec3(0)) tr.set_position(rb.step_end_);
  const glm::vec3 ahead = moved + carry;
  for (uint32_t k = 0; k < n; ++k) {
    Slot& s = slots_[rb.colliders_[k]];
    s.shape = start_shapes_[k].moved(moved);
    s.stamp = s.c->transform().motion_stamp();
    body_tree_.update(s.proxy, Aabb::merge(start_shapes_[k].bounds, s.shape.bounds), ahead, kBodyMargin);
  }

  // What the body met during the step, both moving over it. A body not yet
  // stepped is left to its own turn, which sees this one where it ended;
  // since every shape was refitted where its transform is before the first
  // body stepped, the pair's later turn finds what the earlier one would.
  for (const Candidate& cd : candidates_) {
    if (cd.used) continue;  // recorded when it stopped the body
    const uint32_t ia = rb.colliders_[cd.own], ib = cd.other;
    const Slot& a = slots_[ia];
    const Slot& b = slots_[ib];
    glm::vec3 db(0);
    if (b.body) {
      if (b.body->step_seen_ != step_) continue;
      db = b.body->step_move_;
    }
    const bool trigger = a.c->is_trigger || b.c->is_trigger;
    float t;
    ShapeContact ct;
    if (!shape_sweep(a.shape, b.shape, moved - db, trigger ? 0.0f : kContactSkin, t, &ct)) continue;
    record_pair(ia, ib, trigger, ct.point, rb.step_velocity_ - velocity_before_step(b.body));
  }
}

// The velocity a body had before contacts changed it this step; a body not
// stepped yet has not been changed. Frozen axes and kinematic bodies count
// as still (a car driven by its transform has no velocity of its own).
glm::vec3 PhysicsWorld::velocity_before_step(const Rigidbody* rb) const {
  if (!rb) return glm::vec3(0);
  if (rb->step_seen_ == step_) return rb->step_velocity_;
  return rb->is_kinematic ? glm::vec3(0) : mask_position(rb->velocity_, rb->constraints);
}

// `rel` is the velocity of a's side relative to b's.
void PhysicsWorld::record_pair(uint32_t ia, uint32_t ib, bool trigger, const glm::vec3& point, const glm::vec3& rel) {
  const Slot& a = slots_[ia];
  const Slot& b = slots_[ib];
  pairs_.push_back(
      {key_of(ia, ib), ia < ib ? a.gen : b.gen, ia < ib ? b.gen : a.gen, trigger, point, ia < ib ? rel : -rel});
  if (!trigger && (free_body(a.body) || free_body(b.body))) solid_pairs_.push_back(key_of(ia, ib));
}

void PhysicsWorld::shift_body(Rigidbody& rb, const glm::vec3& push) {
  Transform& tr = rb.transform();
  tr.set_position(tr.position() + push);
  for (uint32_t idx : rb.colliders_) {
    Slot& s = slots_[idx];
    s.shape = s.shape.moved(push);
    s.stamp = s.c->transform().motion_stamp();
    body_tree_.update(s.proxy, s.shape.bounds, rb.step_move_, kBodyMargin);
  }
  rb.step_end_ += push;
}

// Pushes touching solids apart along the shallowest axis, in proportion to
// the inverse masses of the bodies free to move, and stops the motion into
// each other.
void PhysicsWorld::separate() {
  for (uint64_t key : solid_pairs_) {
    const Slot& a = slots_[lo_of(key)];
    const Slot& b = slots_[hi_of(key)];
    ShapeContact ct;
    if (!shape_overlap(a.shape, b.shape, glm::vec3(0), 0.0f, &ct) || ct.depth <= kSlop) continue;
    Rigidbody* ra = free_body(a.body) ? a.body : nullptr;
    Rigidbody* rb = free_body(b.body) ? b.body : nullptr;
    const float wa = ra ? 1.0f / std::max(ra->mass, 1e-6f) : 0.0f;
    const float wb = rb ? 1.0f / std::max(rb->mass, 1e-6f) : 0.0f;
    if (wa + wb <= 0) continue;
    const float depth = ct.depth - kSlop;
    if (ra) {
      const glm::vec3 n = ct.normal;
      shift_body(*ra, mask_position(n * (depth * wa / (wa + wb)), ra->constraints));
      ra->velocity_ = mask_position(ra->velocity_ - n * std::min(0.0f, glm::dot(ra->velocity_, n)), ra->constraints);
    }
    if (rb) {
      const glm::vec3 n = -ct.normal;
      shift_body(*rb, mask_position(n * (depth * wb / (wa + wb)), rb->constraints));
      rb->velocity_ = mask_position(rb->velocity_ - n * std::min(0.0f, glm::dot(rb->velocity_, n)), rb->constraints);
    }
  }
}

// ---------------------------------------------------------------- notifications

// A collider whose destruction is under way (its own or its object's) takes
// no part any more: it neither stops a body nor begins a pair.
bool PhysicsWorld::leaving(const Slot& s) { return s.c->being_destroyed() || doomed(s.c->object()); }

bool PhysicsWorld::live(uint32_t idx, uint32_t gen) const {
  if (idx >= slots_.size()) return false;
  const Slot& s = slots_[idx];
  return s.gen == gen && s.c && s.c->is_active_and_enabled() && !s.c->being_destroyed() && !doomed(s.c->object());
}

void PhysicsWorld::diff_pairs() {
  std::sort(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               pairs_.end());
  notes_.clear();
  auto ended = [&](const Pair& p) {
    // A side that left the world (disabled, destroyed, deactivated) ends silently.
    if (p.trigger && live(lo_of(p.key), p.gen_lo) && live(hi_of(p.key), p.gen_hi)) notes_.push_back({p, kTriggerExit});
  };
  auto begun = [&](const Pair& p) { notes_.push_back({p, p.trigger ? kTriggerEnter : kContact}); };
  size_t i = 0, j = 0;
  while (i < prev_pairs_.size() || j < pairs_.size()) {
    if (j == pairs_.size() || (i < prev_pairs_.size() && prev_pairs_[i].key < pairs_[j].key)) {
      ended(prev_pairs_[i++]);
    } else if (i == prev_pairs_.size() || pairs_[j].key < prev_pairs_[i].key) {
      begun(pairs_[j++]);
    } else {
      const Pair& was = prev_pairs_[i++];
      const Pair& now = pairs_[j++];
      if (was.gen_lo != now.gen_lo || was.gen_hi != now.gen_hi) {
        begun(now);  // the slots were reused: a new pair
      } else if (was.trigger != now.trigger) {
        ended(was);
        begun(now);
      }
    }
  }
  prev_pairs_.swap(pairs_);
  pairs_.clear();
}

void PhysicsWorld::deliver() {
  // Index loop: nothing appends here while delivering, but slots_ may grow.
  for (size_t i = 0; i < notes_.size(); ++i) {
    const Note n = notes_[i];
    const uint32_t lo = lo_of(n.pair.key), hi = hi_of(n.pair.key);
    // Both sides hear a touch that began with both in the world, whichever
    // of them comes first: what one side's behaviours switch off or destroy
    // silences the rest of that side and every later notification, not the
    // other side's share of this one.
    if (!live(lo, n.pair.gen_lo) || !live(hi, n.pair.gen_hi)) continue;
    const Side a = side(lo, n.pair.gen_lo), b = side(hi, n.pair.gen_hi);
    if (n.kind == kContact) {
      contact_to(a, b, n, n.pair.rel_velocity);
      contact_to(b, a, n, -n.pair.rel_velocity);
    } else {
      trigger_to(a, b, n.kind == kTriggerEnter);
      trigger_to(b, a, n.kind == kTriggerEnter);
    }
  }
  notes_.clear();
}

PhysicsWorld::Side PhysicsWorld::side(uint32_t idx, uint32_t gen) const {
  const Slot& s = slots_[idx];
  return {idx, gen, s.c, &s.c->object(), s.body ? &s.body->object() : &s.c->object()};
}

// True while none of this side's own behaviours has switched off or
// destroyed either collider (one already off when this side's turn came
// was switched off by the other side: the touch still counts here).
struct PhysicsWorld::SideGuard {
  const PhysicsWorld& w;
  const Side& self;
  const Side& other;
  bool self_on = w.live(self.slot, self.gen), other_on = w.live(other.slot, other.gen);
  bool still() const {
    return (!self_on || w.live(self.slot, self.gen)) && (!other_on || w.live(other.slot, other.gen));
  }
};

void PhysicsWorld::contact_to(const Side& self, const Side& other, const Note& n, const glm::vec3& rel) {
  Collision col;
  col.collider = other.c;
  col.object = other.object;
  col.body_object = other.body_object;
  col.point = n.pair.point;
  col.relative_velocity = rel;
  const SideGuard guard{*this, self, other};
  World::each_behaviour(*self.body_object, [&](Behaviour& b) {
    if (guard.still()) b.on_collision_enter(col);
  });
}

void PhysicsWorld::trigger_to(const Side& self, const Side& other, bool enter) {
  SceneObject* targets[2] = {self.object, self.body_object != self.object ? self.body_object : nullptr};
  const SideGuard guard{*this, self, other};
  for (SceneObject* target : targets) {
    if (!target) continue;
    World::each_behaviour(*target, [&](Behaviour& b) {
      if (!guard.still()) return;
      if (enter) b.on_trigger_enter(*other.c);
      else b.on_trigger_exit(*other.c);
    });
  }
}

// ---------------------------------------------------------------- ray casts

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float max_distance, uint32_t layer_mask) {
  const float len = glm::length(ray.direction);
  if (!(len > 0) || !(max_distance >= 0)) return std::nullopt;
  sync();
  const Ray r{ray.origin, ray.direction / len};
  float best = max_distance;
  int64_t found = -1;
  auto consider = [&](int32_t, uint32_t idx, float) -> float {
    const Slot& s = slots_[idx];
    if (!s.c || !((layer_mask >> (s.c->object().layer & 31)) & 1u)) return best;
    float t;
    if (shape_raycast(s.shape, r, best, t) && t <= best && (found < 0 || t < best)) {
      best = t;
      found = idx;
    }
    return best;
  };
  static_tree_.raycast(r, max_distance, consider);
  body_tree_.raycast(r, best, consider);
  if (found < 0) return std::nullopt;
  const Slot& s = slots_[size_t(found)];
  return RaycastHit{s.c, &s.c->object(), r.at(best), best};
}

}  // namespace nw
