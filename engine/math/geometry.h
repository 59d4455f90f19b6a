/*
 * Provides the boxes, rays and view frustum used for overlap, picking and culling tests, as small
 * value types with no shared state. Boxes are built by growing or merging, moved to world space by
 * transform_aabb(), then tested against other boxes, a ray or a frustum taken from a
 * view-projection matrix.
 */
#pragma once
// Shared geometry for physics, visibility and picking.
#include <algorithm>
#include <array>
#include <cfloat>
#include <glm/glm.hpp>

namespace nw {

// The default box is inverted, so it is empty: valid() is false, and the first grow() or merge()
// yields exactly the other operand. Measure center, extents or surface only on a valid box.
struct Aabb {
  glm::vec3 min{FLT_MAX};
  glm::vec3 max{-FLT_MAX};
  static Aabb from_center(const glm::vec3& c, const glm::vec3& half) { return {c - half, c + half}; }
  bool valid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  // Bounds are inclusive, so boxes that merely touch overlap, and in contains() a box contains
  // itself.
  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  bool contains(const Aabb& o) const {
    return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && max.x >= o.max.x && max.y >= o.max.y &&
           max.z >= o.max.z;
  }
  void grow(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void grow(const Aabb& o) {
    min = glm::min(min, o.min);
    max = glm::max(max, o.max);
  }
  Aabb expanded(float m) const { return {min - glm::vec3(m), max + glm::vec3(m)}; }
  // Sums three face areas and doubles them: a 1x2x3 box gives 2 * (2 + 6 + 3) = 22.
  float surface() const {
    const glm::vec3 d = max - min;
    return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
  }
  static Aabb merge(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }
};

struct Ray {
  glm::vec3 origin{0};
  // Unit length is what makes t in at() and in the hit tests a distance.
  glm::vec3 direction{0, 0, 1};  // unit length
  glm::vec3 at(float t) const { return origin + direction * t; }
};

// Slab test; on a hit, t_enter is the entry distance (0 when starting inside).
inline bool ray_aabb(const Ray& r, const Aabb& b, float max_t, float& t_enter) {
  // The interval [t0, t1] is the part of the ray inside all slabs so far. From x = -5 along +x, a
  // box spanning -1 to 1 gives 4 to 6; with max_t = 3 the interval is empty and the ray misses.
  // t_enter is written only on a hit.
  float t0 = 0, t1 = max_t;
  for (int i = 0; i < 3; ++i) {
    const float d = r.direction[i];
    // A ray parallel to this slab never crosses its faces, so only the origin's position decides.
    if (std::abs(d) < 1e-12f) {
      if (r.origin[i] < b.min[i] || r.origin[i] > b.max[i]) return false;
      continue;
    }
    const float inv = 1.0f / d;
    float a = (b.min[i] - r.origin[i]) * inv;
    float c = (b.max[i] - r.origin[i]) * inv;
    // A negative direction meets the max face first.
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  t_enter = t0;
  return true;
}

// Six inward-facing planes (normal . p + d >= 0 inside): left, right, bottom, top, near, far.
struct Frustum {
  std::array<glm::vec4, 6> planes{};
  static Frustum from_matrix(const glm::mat4& view_proj);  // GL clip conventions (-1..1 depth)
  bool intersects(const Aabb& b) const {
    for (const auto& p : planes) {
      const glm::vec3 n(p);
      // The corner furthest along the plane normal; if even that is behind the plane, the whole
      // box is outside. A box near a frustum edge can pass every plane without truly intersecting,
      // so true means "maybe visible".
      const glm::vec3 far_corner(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                                 n.z >= 0 ? b.max.z : b.min.z);
      if (glm::dot(n, far_corner) + p.w < 0) return false;
    }
    return true;
  }
};

inline Frustum Frustum::from_matrix(const glm::mat4& m) {
  // Gribb-Hartmann extraction from the rows of the matrix (glm is column-major).
  auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Frustum f;
  // Clip space requires -w <= x <= w, so w + x >= 0 is the left plane and w - x >= 0 the right; y
  // and z follow the same pattern.
  f.planes[0] = row(3) + row(0);
  f.planes[1] = row(3) - row(0);
  f.planes[2] = row(3) + row(1);
  f.planes[3] = row(3) - row(1);
  f.planes[4] = row(3) + row(2);
  f.planes[5] = row(3) - row(2);
  for (auto& p : f.planes) {
    // Scaling to a unit normal turns p.w into a true distance without changing which side a point
    // is on.
    const float len = glm::length(glm::vec3(p));
    if (len > 0) p /= len;
  }
  return f;
}

// World-space box around a local box under a transform matrix.
inline Aabb transform_aabb(const glm::mat4& m, const Aabb& local) {
  // The w result is dropped, so the matrix must be affine.
  const glm::vec3 c = glm::vec3(m * glm::vec4(local.center(), 1.0f));
  const glm::vec3 e = local.extents();
  glm::vec3 half(0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) half[i] += std::abs(m[j][i]) * e[j];
  return {c - half, c + half};
}

}  // namespace nw
