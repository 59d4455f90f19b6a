/*
 * Turns collider components into world-space shapes and keeps their registration with the physics
 * world in step with their enabled state. Enabling adds a collider to the current world and
 * disabling removes it from the world that holds it. Each setter stores its value and then reports
 * the change, which queues a refit instead of rebuilding at once. The build_shape overrides fill
 * in kind, centre and size, and world_shape() completes the result with finish().
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace nw {

const ClassInfo& Collider::static_class() {
  static const ClassInfo& ci = []() -> const ClassInfo& {
    ClassInfo& c = ClassRegistry::create("Collider", &Component::static_class());
    ClassBuilder<Collider> b(c);
    b.field("is_trigger", &Collider::is_trigger);
    return c;
  }();
  return ci;
}

Collider::~Collider() = default;

Rigidbody* Collider::attached_body() const {
  // While registered, the world's slot holds the resolved body, so no walk is needed; slot_ has
  // meaning only while world_ is set.
  if (world_) return world_->slots_[slot_].body;
  // Not in a physics world: the nearest enabled body up the chain.
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* rb = o->get<Rigidbody>(); rb && rb->is_active_and_enabled()) return rb;
  return nullptr;
}

WorldShape Collider::world_shape() const {
  const Transform& t = transform();
  WorldShape s;
  build_shape(t.position(), t.rotation(), t.lossy_scale(), s);
  s.finish();
  return s;
}

// An unregistered collider needs no notice, since add_collider computes its shape afresh.
void Collider::shape_changed() {
  if (world_) world_->shape_changed(*this);
}

// With no current world it stays unregistered; a world constructed later collects the colliders
// already enabled.
void Collider::on_enable_internal() {
  if (auto* w = PhysicsWorld::current()) w->add_collider(*this);
}

// Uses the stored world, not current(), which may have become a different one since registration.
void Collider::on_disable_internal() {
  if (world_) world_->remove_collider(*this);
}

namespace {
glm::vec3 place(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale, const glm::vec3& local) {
  // Scale applies along the local axes, so it must come before the rotation.
  return pos + rot * (scale * local);
}
float max_abs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
}  // namespace

// ---------------------------------------------------------------- box

void BoxCollider::set_center(const glm::vec3& c) {
  center_ = c;
  shape_changed();
}
void BoxCollider::set_size(const glm::vec3& s) {
  size_ = s;
  shape_changed();
}

void BoxCollider::build_shape(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale,
                              WorldShape& out) const {
  out.kind = WorldShape::Box;
  out.center = place(pos, rot, scale, center_);
  out.axes = glm::mat3_cast(rot);
  // The absolute value keeps extents positive under mirrored scale: size 1 at scale -4 gives half
  // 2.
  out.half = glm::abs(scale * size_) * 0.5f;
}

// ---------------------------------------------------------------- sphere

void SphereCollider::set_center(const glm::vec3& c) {
  center_ = c;
  shape_changed();
}
void SphereCollider::set_radius(float r) {
  radius_ = r;
  shape_changed();
}

void SphereCollider::build_shape(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale,
                                 WorldShape& out) const {
  out.kind = WorldShape::Sphere;
  out.center = place(pos, rot, scale, center_);
  // A sphere can't stretch, so the largest axis scale wins: radius 0.5 at scale (1, 3, 2) becomes
  // 1.5.
  out.radius = std::abs(radius_) * max_abs(scale.x, max_abs(scale.y, scale.z));
}

// ---------------------------------------------------------------- capsule

void CapsuleCollider::set_center(const glm::vec3& c) {
  center_ = c;
  shape_changed();
}
void CapsuleCollider::set_radius(float r) {
  radius_ = r;
  shape_changed();
}
void CapsuleCollider::set_height(float h) {
  height_ = h;
  shape_changed();
}
void CapsuleCollider::set_direction(int axis) {
  direction_ = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
  shape_changed();
}

void CapsuleCollider::build_shape(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale,
                                  WorldShape& out) const {
  // Clamped again because reflection binds direction_ directly, without going through the setter,
  // and k indexes vectors below.
  const int k = direction_ < 0 ? 0 : (direction_ > 2 ? 2 : direction_);
  glm::vec3 axis(0);
  axis[k] = 1;
  const float along = std::abs(scale[k]);
  const float across = max_abs(scale[(k + 1) % 3], scale[(k + 2) % 3]);
  out.kind = WorldShape::Capsule;
  out.center = place(pos, rot, scale, center_);
  out.radius = std::abs(radius_) * across;
  // The caps count towards the height: height 2 and radius 0.5 at unit scale leave 0.5 each way
  // from the centre. When the caps alone exceed the height, this is 0 and the capsule acts as a
  // sphere.
  const float half = std::max(0.0f, std::abs(height_) * along * 0.5f - out.radius);
  out.seg = rot * axis * half;
}

}  // namespace nw
