/*
 * Turns a camera's placement and lens settings into matrices, a frustum and conversions between
 * screen pixels and world points, and keeps the shared list of enabled cameras. Pixel conversions
 * go through normalised device coordinates and camera space before the camera's rotation and
 * position are applied; the opposite direction runs the same steps backwards. Enabling inserts a
 * camera into the list by scene order, and disabling or destroying it takes it out. No matrix is
 * cached here, so a changed field takes effect at the next call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/screen.h"

namespace nw {
namespace {
std::vector<Camera*>& enabled_list() {
  static std::vector<Camera*> v;
  return v;
}
// Does nothing for a camera that is not listed, so disabling a camera and then destroying it may
// both call this.
void unlist(Camera* c) {
  auto& v = enabled_list();
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
// Maps the viewport rectangle to -1..1 on both axes: with an 800 by 600 viewport at the origin,
// pixel (600, 150) gives (0.5, -0.5). The lower bound on width and height avoids dividing by zero
// for an empty viewport.
glm::vec2 pixel_to_ndc(const glm::vec4& vp, const glm::vec2& px) {
  const float w = std::max(vp.z, 1e-6f), h = std::max(vp.w, 1e-6f);
  return {(px.x - vp.x) / w * 2.0f - 1.0f, (px.y - vp.y) / h * 2.0f - 1.0f};
}
}  // namespace

std::span<const char* const> enum_names(ClearMode) {
  static const char* const names[] = {"Sky", "Color", "DepthOnly", "Nothing"};
  return names;
}

// visible_ is deliberately not copied: the copy starts with no visible renderers and enters the
// enabled list only when it is enabled itself.
Camera::Camera(const Camera& o)
    : Component(o),
      orthographic(o.orthographic),
      field_of_view(o.field_of_view),
      orthographic_size(o.orthographic_size),
      near_clip(o.near_clip),
      far_clip(o.far_clip),
      viewport(o.viewport),
      depth(o.depth),
      culling_mask(o.culling_mask),
      clear_mode(o.clear_mode),
      clear_color(o.clear_color) {}

Camera::~Camera() { unlist(this); }

void Camera::reflect(ClassBuilder<Camera>& b) {
  b.field("orthographic", &Camera::orthographic)
      .field("fieldOfView", &Camera::field_of_view)
      .field("orthographicSize", &Camera::orthographic_size)
      .field("nearClip", &Camera::near_clip)
      .field("farClip", &Camera::far_clip)
      .field("viewport", &Camera::viewport)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::culling_mask)
      .field("clearMode", &Camera::clear_mode)
      .field("clearColor", &Camera::clear_color);
}

float Camera::aspect() const {
  const float w = float(Screen::width()) * viewport.z;
  const float h = float(Screen::height()) * viewport.w;
  return (w > 0 && h > 0) ? w / h : 1.0f;
}

glm::vec4 Camera::viewport_pixels() const {
  const float sw = float(Screen::width()), sh = float(Screen::height());
  return {viewport.x * sw, viewport.y * sh, viewport.z * sw, viewport.w * sh};
}

glm::mat4 Camera::view_matrix() const {
  const Transform& t = transform();
  const glm::mat3 rt = glm::transpose(glm::mat3_cast(t.rotation()));
  const glm::vec3 p = t.position();
  glm::mat4 v(rt);
  // The translation must be rotated too, as the inverse moves first and then rotates. For an
  // unrotated camera at (0, 0, -10) the world origin gets z = 10 here, and the mirror below makes
  // it -10.
  v[3] = glm::vec4(-(rt * p), 1);
  // Left-handed camera space (+z forward) to GL eye space (-z forward).
  for (int c = 0; c < 4; ++c) v[c][2] = -v[c][2];
  return v;
}

glm::mat4 Camera::projection_matrix() const {
  const float a = aspect();
  if (orthographic) {
    const float s = orthographic_size;
    return glm::orthoRH_NO(-s * a, s * a, -s, s, near_clip, far_clip);
  }
  return glm::perspectiveRH_NO(glm::radians(field_of_view), a, near_clip, far_clip);
}

Frustum Camera::frustum() const { return Frustum::from_matrix(view_projection()); }

// d is depth along the forward axis, not distance along the ray. With a 90 degree field of view,
// aspect 1.5 and d = 2, ndc (1, 0) gives (3, 0, 2).
glm::vec3 Camera::unproject_local(const glm::vec2& ndc, float d) const {
  if (orthographic) {
    const float s = orthographic_size;
    return {ndc.x * s * aspect(), ndc.y * s, d};
  }
  const float ty = std::tan(glm::radians(field_of_view) * 0.5f);
  return {ndc.x * ty * aspect() * d, ndc.y * ty * d, d};
}

Ray Camera::screen_point_to_ray(const glm::vec2& pixel) const {
  const glm::vec2 ndc = pixel_to_ndc(viewport_pixels(), pixel);
  const Transform& t = transform();
  const glm::quat r = t.rotation();
  const glm::vec3 near_local = unproject_local(ndc, near_clip);
  Ray ray;
  ray.origin = t.position() + r * near_local;
  // Orthographic rays are all parallel to the forward axis. A perspective ray runs from the eye
  // through the near-plane point, so near_clip must not be zero, or there is no direction to
  // normalise.
  ray.direction = orthographic ? r * glm::vec3(0, 0, 1) : glm::normalize(r * near_local);
  return ray;
}

glm::vec3 Camera::world_to_screen_point(const glm::vec3& world) const {
  const Transform& t = transform();
  const glm::vec3 p = glm::inverse(t.rotation()) * (world - t.position());
  const float a = aspect();
  glm::vec2 ndc;
  if (orthographic) {
    const float s = orthographic_size;
    ndc = {p.x / (s * a), p.y / s};
  } else {
    const float ty = std::tan(glm::radians(field_of_view) * 0.5f);
    float z = p.z;
    // Keeps the sign while avoiding a division by zero for points in the camera's own plane.
    if (std::abs(z) < 1e-7f) z = z < 0 ? -1e-7f : 1e-7f;
    ndc = {p.x / (z * ty * a), p.y / (z * ty)};
  }
  const glm::vec4 vp = viewport_pixels();
  // The depth returned is the unclamped one. Points behind a perspective camera still get a
  // mirrored pixel position, so callers need to check for a negative z.
  return {vp.x + (ndc.x + 1.0f) * 0.5f * vp.z, vp.y + (ndc.y + 1.0f) * 0.5f * vp.w, p.z};
}

glm::vec3 Camera::screen_to_world_point(const glm::vec3& screen) const {
  const glm::vec2 ndc = pixel_to_ndc(viewport_pixels(), glm::vec2(screen));
  const Transform& t = transform();
  return t.position() + t.rotation() * unproject_local(ndc, screen.z);
}

const std::vector<Camera*>& Camera::all_enabled() { return enabled_list(); }

Camera* Camera::main() {
  for (Camera* c : enabled_list())
    if (c->object().tag == "MainCamera") return c;
  return nullptr;
}

void Camera::on_enable_internal() {
  auto& v = enabled_list();
  if (std::find(v.begin(), v.end(), this) != v.end()) return;
  // The binary search relies on the list already being sorted by order(), which inserting at this
  // position preserves.
  auto it = std::lower_bound(v.begin(), v.end(), order(), [](Camera* c, uint64_t o) { return c->order() < o; });
  v.insert(it, this);
}

void Camera::on_disable_internal() {
  unlist(this);
  visible_.clear();
}

}  // namespace nw
