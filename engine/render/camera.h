#pragma once
// A camera: perspective (vertical field of view) or orthographic (half
// height in world units), a normalised viewport on the screen, a draw depth,
// a culling mask over object layers and how it clears.
//
// Conventions. The world is left-handed with +z forward; GL's eye space is
// right-handed looking down -z. view_matrix() is therefore the inverse of
// the camera's placement (position and rotation; scale is ignored) followed
// by a mirror of z, so screen x stays the camera's right and screen y its
// up. projection_matrix() is the usual GL one (clip depth -1..1). Screen
// points are pixels from the bottom-left corner of the screen; their z is the
// distance in front of the camera along its forward axis.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/geometry.h"

namespace nw {

class Renderer;
class VisibilityModule;

enum class ClearMode : uint8_t { Sky, Color, DepthOnly, Nothing };
std::span<const char* const> enum_names(ClearMode);

class Camera : public Component {
  NW_COMPONENT(Camera, nw::Component)

 public:
  Camera() = default;
  Camera(const Camera& o);
  ~Camera() override;
  static void reflect(ClassBuilder<Camera>& b);

  bool orthographic = false;
  float field_of_view = 60;     // degrees, vertical
  float orthographic_size = 5;  // half the view height in world units
  float near_clip = 0.3f;
  float far_clip = 1000;
  glm::vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions of the screen
  float depth = 0;                 // cameras draw in increasing depth
  uint32_t culling_mask = 0xFFFFFFFFu;
  ClearMode clear_mode = ClearMode::Sky;  // Sky: the sky material (RenderSettings), else clear_color
  glm::vec4 clear_color{0.19f, 0.30f, 0.47f, 1};

  bool draws_layer(int layer) const { return layer >= 0 && layer < 32 && ((culling_mask >> layer) & 1u); }

  // Viewport width over height in pixels of the current screen.
  float aspect() const;
  // x, y, width, height in pixels from the bottom-left of the screen.
  glm::vec4 viewport_pixels() const;

  glm::mat4 view_matrix() const;
  glm::mat4 projection_matrix() const;
  glm::mat4 view_projection() const { return projection_matrix() * view_matrix(); }
  Frustum frustum() const;

  // The ray from the near plane through a screen pixel (bottom-left origin).
  Ray screen_point_to_ray(const glm::vec2& pixel) const;
  // Pixel position (bottom-left origin) and distance in front of the camera.
  glm::vec3 world_to_screen_point(const glm::vec3& world) const;
  // The inverse: a pixel and a distance in front of the camera to a world point.
  glm::vec3 screen_to_world_point(const glm::vec3& screen) const;

  // Enabled cameras on objects active in the scene, in scene order.
  static const std::vector<Camera*>& all_enabled();
  // The first enabled camera whose object is tagged "MainCamera", or null.
  static Camera* main();

  // Renderers this camera saw in the last visibility phase (empty while
  // the camera is disabled).
  const std::vector<Renderer*>& visible_renderers() const { return visible_; }

 protected:
  void on_enable_internal() override;
  void on_disable_internal() override;

 private:
  friend class VisibilityModule;
  // Camera-space point (left-handed: +z forward) of normalised device x, y at distance d.
  glm::vec3 unproject_local(const glm::vec2& ndc, float d) const;
  std::vector<Renderer*> visible_;
};

}  // namespace nw
