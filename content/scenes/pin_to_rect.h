#pragma once
// Keeps a 3D object exactly over an on-screen rectangle as an orthographic
// camera sees it (position and size), whatever the screen size: the 3D
// buttons that rays from an interface camera find under 2D controls.
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace nwc {

class PinToRect : public nw::Behaviour {
  NW_COMPONENT(PinToRect, nw::Behaviour)
 public:
  static constexpr float kDefaultDepth = 10;  // in front of the camera

  nw::Ref<nw::RectTransform> rect;
  nw::Ref<nw::Camera> camera;
  float depth = kDefaultDepth;
  float grow = 1;
  static void reflect(nw::ClassBuilder<PinToRect>& b) {
    b.field("rect", &PinToRect::rect).field("camera", &PinToRect::camera).field("depth", &PinToRect::depth);
  }
  void awake() override { place(); }
  void late_update() override { place(); }
  void place() {
    const nw::RectTransform* r = rect.get();
    const nw::Camera* cam = camera.get();
    if (!r || !cam) return;
    const nw::ScreenRect s = r->screen_rect();
    const float px = cam->viewport_pixels().w;
    if (!(px > 0)) return;
    const float unit = 2 * cam->orthographic_size / px;  // world units per pixel
    const glm::vec3 pos = cam->screen_to_world_point({s.x + s.w * 0.5f, s.y + s.h * 0.5f, depth});
    const glm::vec3 scale{s.w * unit * grow, s.h * unit * grow, 1};
    nw::Transform& t = transform();
    // Only real changes, so the physics refits the collider only then.
    if (glm::length(t.position() - pos) > 1e-4f) t.set_position(pos);
    if (glm::length(t.local_scale() - scale) > 1e-4f) t.set_local_scale(scale);
  }
};

}  // namespace nwc
