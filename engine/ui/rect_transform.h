#pragma once
// The interface rectangle of a widget, laid out in screen pixels with the
// origin at the bottom-left, so it works headless.
//
// Layout (one anchor model, like most UI toolkits):
// - The parent rectangle is the parent's RectTransform, or the whole screen
//   under a screen-overlay canvas (a canvas object's own rectangle always
//   covers the screen, Screen's size in pixels). A plain object in between passes its parent's
//   rectangle through.
// - anchor_min/anchor_max pick a point or span of the parent (0..1 each way);
//   the rectangle's size in canvas units is span x parent size + size_delta,
//   so with equal anchors size_delta is simply the size.
// - The transform's local position (x, y) is the anchored position: where the
//   pivot sits relative to the anchor point, in the parent's units. Moving or
//   tweening the transform's local position therefore moves the widget.
// - Units become pixels by world_scale(): the transform's lossy scale times
//   the canvas scale factor. Rotation is not part of the layout.
//
// Under a world-space canvas the same numbers are in the canvas plane's
// units instead of pixels.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace nw {

class Canvas;

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
  // Edges included; an empty or negative-size rectangle holds nothing.
  bool contains(glm::vec2 p) const { return w > 0 && h > 0 && p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class RectTransform : public Component {
  NW_COMPONENT(RectTransform, nw::Component)
 public:
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;
  static void reflect(ClassBuilder<RectTransform>& b);

  glm::vec2 anchor_min() const { return anchor_min_; }
  glm::vec2 anchor_max() const { return anchor_max_; }
  void set_anchors(glm::vec2 min, glm::vec2 max) {
    anchor_min_ = min;
    anchor_max_ = max;
  }
  void set_anchor(glm::vec2 a) { anchor_min_ = anchor_max_ = a; }
  glm::vec2 pivot() const { return pivot_; }
  void set_pivot(glm::vec2 p) { pivot_ = p; }
  glm::vec2 size_delta() const { return size_delta_; }
  void set_size_delta(glm::vec2 s) { size_delta_ = s; }
  glm::vec2 anchored_position() const;
  void set_anchored_position(glm::vec2 p);
  // Sets size_delta so the rectangle measures `s` canvas units under its anchors.
  void set_size(glm::vec2 s);

  // --- measured ---
  glm::vec2 size() const;  // canvas units
  float width() const { return size().x; }
  float height() const { return size().y; }
  // Pixels per unit along each axis (lossy scale x canvas factor).
  glm::vec3 world_scale() const;
  // Screen pixels of the pivot.
  glm::vec2 position() const;
  ScreenRect screen_rect() const;
  bool contains(glm::vec2 pixel) const { return screen_rect().contains(pixel); }

  void describe(Description& out) const override;

 private:
  glm::vec2 anchor_min_{0.5f, 0.5f};
  glm::vec2 anchor_max_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 size_delta_{100, 100};
};

// Where a rectangle lies: its bottom-left in pixels, size in its own units
// and pixels per unit. Exposed for the renderer and hit-testing.
struct UiFrame {
  glm::vec2 origin{0};
  glm::vec2 size{0};
  glm::vec2 px_per_unit{1};
  glm::vec2 pivot{0};
  ScreenRect rect() const { return {origin.x, origin.y, size.x * px_per_unit.x, size.y * px_per_unit.y}; }
  glm::vec2 pivot_px() const { return origin + size * px_per_unit * pivot; }
};
UiFrame ui_frame_of(const SceneObject& o);

}  // namespace nw
