/*
 * Applies forces to a body and forwards its placement to the object's transform. Enabling joins
 * the current physics world, if there is one; disabling leaves the world it joined.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace nw {

void Rigidbody::add_force(const glm::vec3& f, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += f; break;
    case ForceMode::Acceleration: acceleration_ += f; break;
    // Zero or negative mass counts as 1, keeping the division finite: an impulse of 6 adds 3 at
    // mass 2.
    case ForceMode::Impulse: velocity_ += f / (mass > 0 ? mass : 1.0f); break;
    case ForceMode::VelocityChange: velocity_ += f; break;
  }
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::set_position(const glm::vec3& p) { transform().set_position(p); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::set_rotation(const glm::quat& q) { transform().set_rotation(q); }

void Rigidbody::on_enable_internal() {
  if (auto* w = PhysicsWorld::current()) w->add_body(*this);
}

void Rigidbody::on_disable_internal() {
  if (world_) world_->remove_body(*this);
}

}  // namespace nw
