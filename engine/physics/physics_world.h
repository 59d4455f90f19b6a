#pragma once
// The physics world: rigid bodies, colliders, contacts, triggers and ray
// casts. One step:
//  1. every collider moved by setting its transform (motion feed) or whose
//     shape changed is refitted in the bounds tree, those of bodies too (a
//     traffic car driven by its transform, its trigger volumes included), so
//     the step starts with every shape where its transform is;
//  2. each body integrates its velocity, sweeps its colliders through the tree
//     (so a fast body cannot skip a thin collider), stops at the first solid
//     it would enter and slides along it, and records what it overlapped
//     during the step. A solid that stops a body is a contact whatever the
//     order the bodies step in; a pair of bodies is otherwise tested in the
//     later of the two turns, both moving over the step;
//  3. solid overlaps push the free bodies apart;
//  4. the overlap set is compared with the previous step's, and the begin /
//     enter / exit notifications are delivered after everything has moved.
// Only bodies query, so static colliders cost nothing per step until
// something comes near them; body colliders live in a small tree of their own
// so their constant refits never touch the large static one.
//
// A pair overlaps in a step when the two met at any time during it: a body
// passing right through a trigger in one step gets the enter in that step and
// the exit in the next. Notifications are collected first and delivered
// after; each delivery first checks that both colliders are still enabled in
// the scene and not being destroyed, so a collider switched off or destroyed
// by an earlier notification of the same step hears nothing more, and its
// overlaps end without an exit. Both sides of one notification hear it,
// whichever comes first: what the first side's behaviours switch off or
// destroy silences the rest of that side, not the other side's share. A
// collider being destroyed (or on an object being destroyed) takes no part
// from then on: it stops nothing and begins no pair. Two bodies with every
// position axis frozen (or kinematic) still notify each other but are not
// pushed apart.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/aabb_tree.h"
#include "engine/math/geometry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shapes.h"

namespace nw {

struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  glm::vec3 point{0};
  float distance = 0;
};

class PhysicsWorld : public Module {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  static PhysicsWorld* current() { return current_; }

  glm::vec3 gravity{0, -9.81f, 0};

  // Colliders on layers a and b (0..31) neither touch nor trigger each other.
  void ignore_layers(int a, int b, bool ignore = true);
  bool layers_ignored(int a, int b) const;

  // Nearest collider (triggers included) whose object's layer is in the mask.
  std::optional<RaycastHit> raycast(const Ray& ray, float max_distance, uint32_t layer_mask = ~0u);

  void physics_step(float dt) override;
  // A ride adds colliders and bodies as it goes (its coins stay on the road):
  // room for that many more than the scene built, made while it loads.
  void scene_loaded() override;
  static constexpr size_t kRideColliders = 4096, kRideBodies = 256;

  size_t collider_count() const { return static_tree_.size() + body_tree_.size(); }
  size_t body_count() const { return bodies_.size(); }

  // Solids closer than this count as touching (keeps resting contacts steady).
  static constexpr float kContactSkin = 0.01f;

 private:
  friend class Collider;
  friend class Rigidbody;

  struct Slot {
    Collider* c = nullptr;
    Rigidbody* body = nullptr;
    uint32_t gen = 1;
    int32_t proxy = -1;
    uint32_t in_body = 0;  // index in body->colliders_
    uint32_t stamp = 0;    // transform motion stamp the shape was taken at
    bool queued = false;   // in dirty_
    bool in_body_tree = false;
    WorldShape shape;
  };
  struct Pair {
    uint64_t key;  // low slot << 32 | high slot
    uint32_t gen_lo, gen_hi;
    bool trigger;
    glm::vec3 point;
    glm::vec3 rel_velocity;  // of the low slot's side
  };
  enum NoteKind : uint8_t { kContact, kTriggerEnter, kTriggerExit };
  struct Note {
    Pair pair;
    NoteKind kind;
  };
  struct Candidate {
    uint32_t own;    // index in the body's collider list
    uint32_t other;  // slot
    bool used;       // already stopped the body this step
  };

  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void shape_changed(Collider& c);
  void add_body(Rigidbody& b);
  void remove_body(Rigidbody& b);

  void resolve_body(uint32_t slot);
  void detach_from_body(uint32_t slot);
  void refit(uint32_t slot);
  AabbTree& tree_of(const Slot& s) { return s.in_body_tree ? body_tree_ : static_tree_; }
  void sync();
  static glm::vec3 carried(const Rigidbody& rb);
  void step_body(Rigidbody& rb, float dt);
  glm::vec3 velocity_before_step(const Rigidbody* rb) const;
  void record_pair(uint32_t a, uint32_t b, bool trigger, const glm::vec3& point, const glm::vec3& rel);
  void shift_body(Rigidbody& rb, const glm::vec3& push);
  void separate();
  void diff_pairs();
  void deliver();
  // One side of a pair as its notification began.
  struct Side {
    uint32_t slot, gen;
    Collider* c;
    SceneObject* object;       // the collider's own
    SceneObject* body_object;  // its body's, or its own when static
  };
  struct SideGuard;
  Side side(uint32_t slot, uint32_t gen) const;
  void contact_to(const Side& self, const Side& other, const Note& n, const glm::vec3& rel);
  void trigger_to(const Side& self, const Side& other, bool enter);
  bool live(uint32_t slot, uint32_t gen) const;
  static bool leaving(const Slot& s);
  bool may_interact(const Slot& a, const Slot& b) const;
  static bool free_body(const Rigidbody* rb);

  static PhysicsWorld* current_;
  PhysicsWorld* previous_ = nullptr;

  AabbTree static_tree_;
  AabbTree body_tree_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_slots_;
  std::vector<Rigidbody*> bodies_;
  std::vector<uint32_t> dirty_;
  uint32_t ignore_[32] = {};
  uint64_t step_ = 0;

  // Per-step scratch, kept to avoid allocating in steady steps, each with
  // room for kScratch entries from the start.
  static constexpr size_t kScratch = 256;
  std::vector<Handle> moved_;
  std::vector<WorldShape> start_shapes_;
  std::vector<Candidate> candidates_;
  std::vector<Pair> pairs_, prev_pairs_;
  std::vector<uint64_t> solid_pairs_;  // touching solids with a free body, to separate
  std::vector<Note> notes_;
  std::vector<Collider*> scratch_colliders_;
};

}  // namespace nw
