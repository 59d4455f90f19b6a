#pragma once
// The root of an interface tree. A screen-overlay canvas covers the whole
// screen and maps its units to pixels by scale_factor(); a world-space canvas
// is a flat panel placed in the 3D scene by its transform (the 3D HUD), whose
// units are world units and which the pointer never hits (the game casts
// rays at colliders for those).
//
// Scale modes:
// - ConstantPixelSize: one unit is constant_scale pixels.
// - ScaleWithScreenSize: the reference resolution is stretched to the screen;
//   match 0 follows the width, 1 the height, in between a geometric blend.
// - Expand: the whole reference resolution fits on the screen (the smaller
//   of the two ratios), so the canvas is at least that large in units each
//   way. A layout that is clean at the reference size stays clean on every
//   shape: widgets anchored apart only move further apart.
//
// Keep a screen-overlay canvas object at scale 1: widget scales are measured
// from the object transforms' lossy scale times the canvas factor.
#include <glm/glm.hpp>
#include <span>

#include "engine/core/component.h"

namespace nw {

enum class CanvasMode { ScreenOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };
std::span<const char* const> enum_names(CanvasMode);
std::span<const char* const> enum_names(CanvasScaleMode);

class Canvas : public Component {
  NW_COMPONENT(Canvas, nw::Component)
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;
  static void reflect(ClassBuilder<Canvas>& b);

  CanvasMode mode = CanvasMode::ScreenOverlay;
  CanvasScaleMode scale_mode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 reference_resolution{1280, 720};
  float match_width_or_height = 0;  // 0 width .. 1 height
  float constant_scale = 1;
  int sort_order = 0;  // higher draws (and takes the pointer) on top

  bool screen_overlay() const { return mode == CanvasMode::ScreenOverlay; }
  // Pixels per canvas unit (1 for world space).
  float scale_factor() const;

  // The outermost canvas above (or on) o, or null.
  static Canvas* root_of(const SceneObject& o);

  void describe(Description& out) const override;
};

}  // namespace nw
