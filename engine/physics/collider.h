#pragma once
// Collider components. A collider belongs to the rigid body on its own object
// or on the nearest ancestor; without one anywhere up the chain it is static.
// Shape settings go through setters so the physics world refits the collider
// at its next step (a magnet growing a coin's box, say).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/math/geometry.h"
#include "engine/physics/shapes.h"

namespace nw {

class Rigidbody;
class PhysicsWorld;

// What a contact notification tells each side about the other one.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  SceneObject* object = nullptr;       // its object
  SceneObject* body_object = nullptr;  // the object of its body, or its own object when static
  glm::vec3 point{0};                  // where they met
  glm::vec3 relative_velocity{0};      // receiver's body velocity minus the other's, before the contact
};

class Collider : public Component {
 public:
  static const ClassInfo& static_class();
  static const ClassInfo* static_class_ptr() { return &static_class(); }

  Collider() = default;
  Collider(const Collider& o) : Component(o), is_trigger(o.is_trigger) {}
  ~Collider() override;

  // Read at every test, so it may change at any time.
  bool is_trigger = false;

  // The body this collider moves with, or null when static.
  Rigidbody* attached_body() const;
  // The world shape and bounds as of now (computed from the transform).
  WorldShape world_shape() const;
  Aabb world_bounds() const { return world_shape().bounds; }

 protected:
  // Shape kind and size from the object's world placement (finish() is done by the caller).
  virtual void build_shape(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale,
                           WorldShape& out) const = 0;
  // Call after changing a shape setting.
  void shape_changed();

  void on_enable_internal() override;
  void on_disable_internal() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set while registered
  uint32_t slot_ = 0;
};

class BoxCollider final : public Collider {
  NW_COMPONENT(BoxCollider, Collider)
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider& o) : Collider(o), center_(o.center_), size_(o.size_) {}
  static void reflect(ClassBuilder<BoxCollider>& b) {
    b.field("center", &BoxCollider::center_).field("size", &BoxCollider::size_);
  }

  glm::vec3 center() const { return center_; }
  glm::vec3 size() const { return size_; }
  void set_center(const glm::vec3& c);
  void set_size(const glm::vec3& s);

 protected:
  void build_shape(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale, WorldShape& out) const override;

 private:
  glm::vec3 center_{0};
  glm::vec3 size_{1};
};

class SphereCollider final : public Collider {
  NW_COMPONENT(SphereCollider, Collider)
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider& o) : Collider(o), center_(o.center_), radius_(o.radius_) {}
  static void reflect(ClassBuilder<SphereCollider>& b) {
    b.field("center", &SphereCollider::center_).field("radius", &SphereCollider::radius_);
  }

  glm::vec3 center() const { return center_; }
  float radius() const { return radius_; }
  void set_center(const glm::vec3& c);
  void set_radius(float r);

 protected:
  void build_shape(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale, WorldShape& out) const override;

 private:
  glm::vec3 center_{0};
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  NW_COMPONENT(CapsuleCollider, Collider)
 public:
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider& o)
      : Collider(o), center_(o.center_), radius_(o.radius_), height_(o.height_), direction_(o.direction_) {}
  static void reflect(ClassBuilder<CapsuleCollider>& b) {
    b.field("center", &CapsuleCollider::center_)
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
  }

  glm::vec3 center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }      // end to end, caps included
  int direction() const { return direction_; }  // local axis: 0 x, 1 y, 2 z
  void set_center(const glm::vec3& c);
  void set_radius(float r);
  void set_height(float h);
  void set_direction(int axis);

 protected:
  void build_shape(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale, WorldShape& out) const override;

 private:
  glm::vec3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace nw
