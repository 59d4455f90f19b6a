#pragma once
// A rigid body makes its object dynamic: every physics step integrates its
// velocity into the object's transform. Frozen position axes neither move nor
// keep velocity; frozen rotation axes do not turn. A kinematic body moves only
// when its position is set (velocity and forces are ignored) and is never
// pushed by contacts.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/body_colliders.h"

namespace nw {

class PhysicsWorld;

enum Freeze : uint8_t {
  FreezeNone = 0,
  FreezePosX = 1,
  FreezePosY = 2,
  FreezePosZ = 4,
  FreezeRotX = 8,
  FreezeRotY = 16,
  FreezeRotZ = 32,
  FreezePosition = FreezePosX | FreezePosY | FreezePosZ,
  FreezeRotation = FreezeRotX | FreezeRotY | FreezeRotZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

enum class ForceMode : uint8_t {
  Force,           // velocity += f * step / mass, at the next step
  Acceleration,    // velocity += f * step, at the next step
  Impulse,         // velocity += f / mass, now
  VelocityChange,  // velocity += f, now
};

class Rigidbody final : public Component {
  NW_COMPONENT(Rigidbody, Component)
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o)
      : Component(o),
        mass(o.mass),
        use_gravity(o.use_gravity),
        is_kinematic(o.is_kinematic),
        constraints(o.constraints),
        velocity_(o.velocity_),
        angular_velocity_(o.angular_velocity_) {}
  static void reflect(ClassBuilder<Rigidbody>& b) {
    b.field("mass", &Rigidbody::mass)
        .field("use_gravity", &Rigidbody::use_gravity)
        .field("is_kinematic", &Rigidbody::is_kinematic)
        .field("constraints", &Rigidbody::constraints)
        .field("velocity", &Rigidbody::velocity_)
        .field("angular_velocity", &Rigidbody::angular_velocity_);
  }

  float mass = 1;
  bool use_gravity = true;
  bool is_kinematic = false;
  uint8_t constraints = FreezeNone;  // Freeze flags

  glm::vec3 velocity() const { return velocity_; }
  void set_velocity(const glm::vec3& v) { velocity_ = v; }
  glm::vec3 angular_velocity() const { return angular_velocity_; }  // radians per second, world axes
  void set_angular_velocity(const glm::vec3& w) { angular_velocity_ = w; }
  void add_force(const glm::vec3& f, ForceMode mode = ForceMode::Force);

  // World placement of the body's object; setting it moves the body at once.
  glm::vec3 position() const;
  void set_position(const glm::vec3& p);
  glm::quat rotation() const;
  void set_rotation(const glm::quat& q);

  bool frozen(Freeze f) const { return (constraints & f) == f; }

 protected:
  void on_enable_internal() override;
  void on_disable_internal() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 velocity_{0};
  glm::vec3 angular_velocity_{0};
  glm::vec3 force_{0};         // Force-mode sum for the next step
  glm::vec3 acceleration_{0};  // Acceleration-mode sum for the next step

  // Runtime state kept by the physics world.
  PhysicsWorld* world_ = nullptr;
  int32_t index_ = -1;          // in the world's body list
  BodyColliders colliders_;     // collider slots moving with this body
  glm::vec3 step_end_{0};       // where the last step left it
  glm::vec3 step_move_{0};      // displacement over the current step
  glm::vec3 step_velocity_{0};  // velocity before contacts changed it
  uint64_t step_seen_ = 0;      // step in which step_move_ was set
};

}  // namespace nw
