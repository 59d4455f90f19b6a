/*
 * Supplies stateless helpers for building, converting and blending rotations and for stepping
 * values toward a target. Angles are degrees at the interface and radians inside. euler() and
 * quat_to_euler() rely on the same y * x * z order, so a change to one needs the matching change
 * in the other.
 */
#include "engine/math/math.h"

#include <algorithm>

namespace nw {

glm::quat angle_axis(float deg, const glm::vec3& axis) { return glm::angleAxis(glm::radians(deg), axis); }

glm::quat euler(const glm::vec3& deg) {
  const glm::quat qx = angle_axis(deg.x, {1, 0, 0});
  const glm::quat qy = angle_axis(deg.y, {0, 1, 0});
  const glm::quat qz = angle_axis(deg.z, {0, 0, 1});
  return qy * qx * qz;  // z first, then x, then y (world axes)
}

glm::vec3 quat_to_euler(const glm::quat& qin) {
  // R = Ry * Rx * Rz. From the matrix: m[2][1] (row 1, col 2) = -sin(x).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
  // glm is column-major: m[col][row].
  const float sx = -m[2][1];
  float x, y, z;
  // Beyond about 89.2 degrees of pitch, cos(x) is so small that the atan2 arguments below lose
  // their precision.
  if (std::abs(sx) < 0.9999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything in y.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // With z fixed at 0, the first matrix column is (cos y, 0, -sin y), which gives y directly.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float r) {
    float d = glm::degrees(r);
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, so this second check keeps the
    // result in [0, 360).
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

// Builds the rotation that takes +z to forward and +y as close to up as possible. Forward must not
// be zero; up need not be unit length or perpendicular.
glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up) {
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Forward parallel to up: pick any perpendicular right.
    r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

glm::quat nlerp(const glm::quat& a, const glm::quat& b0, float t) {
  t = clamp01(t);
  // q and -q are the same rotation, so flipping the sign picks the shorter arc. It also keeps the
  // blend of two unit quaternions well away from zero length before normalizing.
  glm::quat b = glm::dot(a, b0) < 0 ? -b0 : b0;
  glm::quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return glm::normalize(r);
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

// Turns the direction and blends the length separately: halfway from (2,0,0) to (0,4,0) is 45
// degrees at length 3, about (2.12, 2.12, 0).
glm::vec3 slerp_vector(const glm::vec3& a, const glm::vec3& b, float t) {
  t = clamp01(t);
  const float la = glm::length(a), lb = glm::length(b);
  // A near-zero vector has no usable direction, so blend in a straight line.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const glm::vec3 da = a / la, db = b / lb;
  const float d = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  const float theta = std::acos(d) * t;
  // Removing the part of db along da leaves the perpendicular that spans the plane of rotation.
  glm::vec3 rel = db - da * d;
  const float rl = glm::length(rel);
  glm::vec3 dir;
  if (rl < 1e-6f) {
    dir = da;  // parallel (or exactly opposite: keep the direction)
  } else {
    rel /= rl;
    dir = da * std::cos(theta) + rel * std::sin(theta);
  }
  return dir * (la + (lb - la) * t);
}

float angle_between(const glm::quat& a, const glm::quat& b) {
  // The absolute value treats q and -q as equal, and the cap stops rounding above 1 from making
  // acos return NaN. The dot product is the cosine of half the angle, hence the doubling below.
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

float move_toward(float current, float target, float max_delta) {
  // Landing exactly on the target prevents overshoot: from 9 toward 10 by 2 gives 10, while from 5
  // it gives 7.
  if (std::abs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

glm::vec3 move_toward(const glm::vec3& current, const glm::vec3& target, float max_delta) {
  const glm::vec3 d = target - current;
  const float len = glm::length(d);
  // The zero test still matters when max_delta is negative, where the first test fails and d / len
  // would divide by zero.
  if (len <= max_delta || len == 0.0f) return target;
  return current + d / len * max_delta;
}

}  // namespace nw
