/*
 * Turns local placements into world ones on demand. A setter stores local values and marks the
 * subtree dirty; a world getter calls refresh, which climbs to the nearest clean ancestor and
 * recomputes on the way back down. World setters convert through the parent and then use the local
 * setters, while set_parent writes the local fields itself and marks the node dirty last.
 * mark_dirty also reports nodes with motion interest to the motion feed, process-wide queues of
 * handles, where one bit per channel in the node keeps it from being queued twice before a drain.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace nw {

Transform::~Transform() = default;

void Transform::mark_dirty() {
  // Children inherit the change; already-dirty subtrees still need the feed.
  dirty_ = true;
  ++motion_stamp_;
  if (motion_interest_ > 0) MotionFeed::push(*this);
  for (Transform* c : children_) c->mark_dirty();
}

// Relies on a clean node having only clean ancestors: the parent is refreshed first here, and
// mark_dirty reaches every descendant. That is why the early return need not look upward.
void Transform::refresh() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->refresh();
    world_rotation_ = glm::normalize(parent_->world_rotation_ * local_rotation_);
    // Scales multiply axis by axis and ignore rotation, hence the name lossy_scale. An unrotated
    // parent at (10,0,0) with scale 2 puts a child at local (1,0,0) at world (12,0,0).
    world_scale_ = parent_->world_scale_ * local_scale_;
    world_position_ = parent_->world_position_ + parent_->world_rotation_ * (parent_->world_scale_ * local_position_);
  } else {
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
    world_position_ = local_position_;
  }
  dirty_ = false;
}

void Transform::set_local_position(const glm::vec3& p) {
  local_position_ = p;
  mark_dirty();
}
void Transform::set_local_rotation(const glm::quat& q) {
  local_rotation_ = glm::normalize(q);
  mark_dirty();
}
void Transform::set_local_scale(const glm::vec3& s) {
  local_scale_ = s;
  mark_dirty();
}
glm::vec3 Transform::local_euler_angles() const { return quat_to_euler(local_rotation_); }
void Transform::set_local_euler_angles(const glm::vec3& deg) { set_local_rotation(euler(deg)); }

glm::vec3 Transform::position() const {
  refresh();
  return world_position_;
}
glm::quat Transform::rotation() const {
  refresh();
  return world_rotation_;
}
glm::vec3 Transform::lossy_scale() const {
  refresh();
  return world_scale_;
}

void Transform::set_position(const glm::vec3& p) {
  if (!parent_) {
    set_local_position(p);
    return;
  }
  set_local_position(parent_->inverse_transform_point(p));
}

void Transform::set_rotation(const glm::quat& q) {
  if (!parent_) {
    set_local_rotation(q);
    return;
  }
  // World rotation is parent * local, so the local one is inverse(parent) * world.
  set_local_rotation(glm::inverse(parent_->rotation()) * q);
}

glm::vec3 Transform::euler_angles() const { return quat_to_euler(rotation()); }
void Transform::set_euler_angles(const glm::vec3& deg) { set_rotation(euler(deg)); }

void Transform::translate(const glm::vec3& d, Space space) {
  if (space == Space::Self) set_position(position() + rotation() * d);
  else set_position(position() + d);
}

void Transform::rotate(const glm::vec3& euler_deg, Space space) {
  const glm::quat r = euler(euler_deg);
  if (space == Space::Self) set_local_rotation(local_rotation_ * r);
  else set_rotation(r * rotation());
}

void Transform::rotate_axis(const glm::vec3& axis, float deg, Space space) {
  const glm::quat r = glm::angleAxis(glm::radians(deg), glm::normalize(axis));
  if (space == Space::Self) set_local_rotation(local_rotation_ * r);
  else set_rotation(r * rotation());
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 d = target - position();
  // This is a squared length: a target within 1e-6 units gives no usable direction, and the
  // rotation stays as it is.
  if (glm::dot(d, d) < 1e-12f) return;
  set_rotation(look_rotation(d, up));
}

glm::mat4 Transform::local_to_world() const {
  refresh();
  glm::mat4 m = glm::translate(glm::mat4(1), world_position_) * glm::mat4_cast(world_rotation_);
  return glm::scale(m, world_scale_);
}

glm::vec3 Transform::transform_point(const glm::vec3& local) const {
  refresh();
  return world_position_ + world_rotation_ * (world_scale_ * local);
}

glm::vec3 Transform::inverse_transform_point(const glm::vec3& world) const {
  refresh();
  glm::vec3 p = glm::inverse(world_rotation_) * (world - world_position_);
  // An axis scaled to nothing has no inverse, so it maps to 0 instead of infinity. Unrotated, with
  // world scale (2,0,1), an offset of (4,3,5) comes back as (2,0,5).
  auto safe = [](float s) { return std::abs(s) < 1e-20f ? 0.0f : 1.0f / s; };
  return p * glm::vec3(safe(world_scale_.x), safe(world_scale_.y), safe(world_scale_.z));
}

void Transform::set_parent(Transform* p, bool keep_world) {
  if (p == parent_ || p == this) return;
  if (p && p->is_child_of(*this)) return;  // would make a cycle
  // Read before the links change, because refresh works through parent_.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossy_scale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  if (keep_world) {
    if (p) {
      local_position_ = p->inverse_transform_point(wp);
      local_rotation_ = glm::normalize(glm::inverse(p->rotation()) * wr);
      const glm::vec3 ps = p->lossy_scale();
      // World scale 6 under a parent scale of 3 becomes local 2. A parent axis of zero cannot be
      // divided out, so the world value is then kept as the local one.
      auto div = [](float a, float b) { return std::abs(b) < 1e-20f ? a : a / b; };
      local_scale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    } else {
      local_position_ = wp;
      local_rotation_ = wr;
      local_scale_ = ws;
    }
  }
  mark_dirty();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// The walk starts at this node, so a transform counts as a child of itself; the cycle test in
// set_parent uses the same walk.
bool Transform::is_child_of(const Transform& t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &t) return true;
  return false;
}

// Each child is tested before its own subtree and before the next sibling, so a deep match under
// the first child wins over a direct second child.
Transform* Transform::find(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->object().name == name) return c;
    if (Transform* r = c->find(name)) return r;
  }
  return nullptr;
}

// --- motion feed ---
namespace {
struct FeedState {
  uint32_t open = 0;
  std::vector<Handle> queues[MotionFeed::kChannels];
};
FeedState& feed() {
  static FeedState s;
  return s;
}
}  // namespace

void MotionFeed::open(int c, bool on) {
  auto& f = feed();
  if (on) f.open |= 1u << c;
  else {
    f.open &= ~(1u << c);
    // Without clearing the bits, push would take these nodes for queued and skip them once the
    // channel opens again.
    for (Handle h : f.queues[c])
      if (auto* t = static_cast<Transform*>(ObjectTable::get(h))) t->feed_bits &= ~(1u << c);
    f.queues[c].clear();
  }
}

void MotionFeed::push(Transform& t) {
  auto& f = feed();
  for (int c = 0; c < kChannels; ++c) {
    const uint32_t bit = 1u << c;
    if (!(f.open & bit) || (t.feed_bits & bit)) continue;
    t.feed_bits |= bit;
    f.queues[c].push_back(t.handle());
  }
}

std::vector<Handle>& MotionFeed::channel(int c) { return feed().queues[c]; }

// Swapping hands the list over without copying. Clearing the bits afterwards lets a node that
// moves again be queued again. The handles may be stale by now, so each one has to be looked up
// before use.
void MotionFeed::drain(int c, std::vector<Handle>& out) {
  auto& q = feed().queues[c];
  out.clear();
  out.swap(q);
  // The queue now has the consumer's old list; give it the room the other
  // one had (once after a scene load's reservation, then only after growth).
  if (q.capacity() < out.capacity()) q.reserve(out.capacity());
  const uint32_t bit = 1u << c;
  for (Handle h : out)
    if (auto* t = static_cast<Transform*>(ObjectTable::get(h))) t->feed_bits &= ~bit;
}

void MotionFeed::reserve(size_t n) {
  for (auto& q : feed().queues) q.reserve(n);
}

void MotionFeed::reset() {
  auto& f = feed();
  for (auto& q : f.queues) q.clear();
}

}  // namespace nw
