#pragma once
// World-space collision shapes and the narrow phase: overlap with penetration,
// overlap along a straight sweep, and ray hits. Boxes are oriented; spheres
// and capsules are "round" shapes (a segment grown by a radius; a sphere has a
// zero-length segment).
#include <glm/glm.hpp>

#include "engine/math/geometry.h"

namespace nw {

struct WorldShape {
  enum Kind : uint8_t { Box, Sphere, Capsule };
  Kind kind = Box;
  bool axis_aligned = true;  // box whose axes are the world axes (its bounds are exact)
  glm::vec3 center{0};
  glm::mat3 axes{1.0f};  // box: local axes as columns
  glm::vec3 half{0.5f};  // box: half extents along its axes
  glm::vec3 seg{0};      // capsule: the segment runs center - seg .. center + seg
  float radius = 0;      // sphere / capsule
  Aabb bounds;
  float thin = 0;  // smallest half thickness; sets the sweep sampling step

  void finish();  // fills bounds, thin and axis_aligned from the rest
  WorldShape moved(const glm::vec3& d) const {
    WorldShape s = *this;
    s.center += d;
    s.bounds.min += d;
    s.bounds.max += d;
    return s;
  }
};

struct ShapeContact {
  glm::vec3 normal{0, 1, 0};  // unit; pushing A along it separates the pair
  float depth = 0;            // > 0 overlap, < 0 gap
  glm::vec3 point{0};         // a point between the two surfaces
};

// A offset by `offset_a` against B. True when they overlap or are closer than
// `skin`; `out` (optional) gets the contact.
bool shape_overlap(const WorldShape& a, const WorldShape& b, const glm::vec3& offset_a, float skin, ShapeContact* out);

// A (given at the end of the step) moved by the relative displacement `d`
// during the step, against B at rest: true when they meet at some time in
// [0, 1]; t_first is the earliest such time found and `out` the contact there.
// Axis-aligned box pairs are exact; other pairs are sampled finely enough
// that neither shape can skip over the other.
bool shape_sweep(const WorldShape& a, const WorldShape& b, const glm::vec3& d, float skin, float& t_first,
                 ShapeContact* out);

// Ray against one shape; on a hit `t` is the entry distance (0 from inside).
bool shape_raycast(const WorldShape& s, const Ray& r, float max_t, float& t);

}  // namespace nw
