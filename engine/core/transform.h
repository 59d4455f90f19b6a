#pragma once
// The transform node of a scene object: local position, rotation and scale
// under a parent, with the world values derived on demand and cached.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace nw {

enum class Space { Self, World };

class Transform final : public Component {
  NW_COMPONENT(Transform, Component)
 public:
  Transform() = default;
  Transform(const Transform& o)
      : Component(o),
        local_position_(o.local_position_),
        local_rotation_(o.local_rotation_),
        local_scale_(o.local_scale_) {}
  ~Transform() override;

  Transform* parent() const { return parent_; }
  using ChildList = PoolVector<Transform*>;
  const ChildList& children() const { return children_; }
  // Re-parents; keep_world keeps the world placement, otherwise the local one.
  void set_parent(Transform* p, bool keep_world = true);
  Transform* root();
  bool is_child_of(const Transform& t) const;
  // Depth-first search of the subtree (self excluded) by object name.
  Transform* find(std::string_view name) const;

  glm::vec3 local_position() const { return local_position_; }
  glm::quat local_rotation() const { return local_rotation_; }
  glm::vec3 local_scale() const { return local_scale_; }
  void set_local_position(const glm::vec3& p);
  void set_local_rotation(const glm::quat& q);
  void set_local_scale(const glm::vec3& s);
  glm::vec3 local_euler_angles() const;
  void set_local_euler_angles(const glm::vec3& deg);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossy_scale() const;
  void set_position(const glm::vec3& p);
  void set_rotation(const glm::quat& q);
  glm::vec3 euler_angles() const;
  void set_euler_angles(const glm::vec3& deg);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  void translate(const glm::vec3& d, Space space = Space::Self);
  // Rotation by Euler angles (degrees) about the own or the world axes.
  void rotate(const glm::vec3& euler_deg, Space space = Space::Self);
  void rotate_axis(const glm::vec3& axis, float deg, Space space = Space::Self);
  void look_at(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  glm::mat4 local_to_world() const;
  glm::vec3 transform_point(const glm::vec3& local) const;
  glm::vec3 inverse_transform_point(const glm::vec3& world) const;

  // Bumped whenever the world placement of this node changes.
  uint32_t motion_stamp() const { return motion_stamp_; }
  // Components that care about motion (colliders, renderers) count themselves
  // here; moved nodes with a non-zero count are reported to the motion feed.
  void add_motion_interest(int d) { motion_interest_ += d; }

 private:
  friend class World;
  friend class SceneObject;
  void mark_dirty();
  void refresh() const;

  glm::vec3 local_position_{0};
  glm::quat local_rotation_{1, 0, 0, 0};
  glm::vec3 local_scale_{1};
  Transform* parent_ = nullptr;
  ChildList children_;

  mutable bool dirty_ = true;
  mutable glm::vec3 world_position_{0};
  mutable glm::quat world_rotation_{1, 0, 0, 0};
  mutable glm::vec3 world_scale_{1};
  uint32_t motion_stamp_ = 0;
  int motion_interest_ = 0;

 public:
  uint32_t feed_bits = 0;  // which motion-feed channels have this node queued
};

// Nodes whose placement changed, per consumer (physics, visibility): each
// consumer drains its own channel.
class MotionFeed {
 public:
  static constexpr int kChannels = 4;
  enum : int { kPhysics = 0, kVisibility = 1 };
  // A consumer turns its channel on while it exists; only open channels queue.
  static void open(int c, bool on);
  static void push(Transform& t);
  static std::vector<Handle>& channel(int c);
  static void drain(int c, std::vector<Handle>& out);
  static void reset();
  // Room for n queued nodes in every channel.
  static void reserve(size_t n);
};

}  // namespace nw
