#pragma once
// The game's math conventions on top of GLM. World axes: x right across the
// road, y up, z forward. Left-handed reading of angles: a positive angle about
// y turns +z toward +x (the plain quaternion formulas already do that).
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nw {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 2 * kPi;

// Euler angles in degrees: rotate z about z, then x about x, then y about y,
// all about the fixed world axes.
glm::quat euler(const glm::vec3& deg);
inline glm::quat euler(float x, float y, float z) { return euler(glm::vec3(x, y, z)); }
// Back to Euler angles (degrees, each in [0, 360)), the inverse of euler().
glm::vec3 quat_to_euler(const glm::quat& q);
glm::quat angle_axis(float deg, const glm::vec3& axis);
// Rotation whose forward (+z) points along `forward` with `up` as near as possible.
glm::quat look_rotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

// Normalised blend: component-wise along the shorter arc, then normalised.
glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t);
// Spherical blend at constant angular speed (t clamped to 0..1).
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
// Spherical blend of two positions seen as vectors from the origin: the
// direction turns by t of the angle, the length moves t of the way.
glm::vec3 slerp_vector(const glm::vec3& a, const glm::vec3& b, float t);
float angle_between(const glm::quat& a, const glm::quat& b);  // degrees

// Step by at most d toward the target, landing exactly on it.
float move_toward(float current, float target, float max_delta);
glm::vec3 move_toward(const glm::vec3& current, const glm::vec3& target, float max_delta);

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

}  // namespace nw
