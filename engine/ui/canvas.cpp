/*
 * Works out the pixels per canvas unit and finds the canvas that governs an object. The factor is
 * computed from the current screen size on each call, so a resize shows at the next read.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_screen.h"

namespace nw {

namespace {
const char* const kModeNames[] = {"ScreenOverlay", "WorldSpace"};
const char* const kScaleNames[] = {"ConstantPixelSize", "ScaleWithScreenSize", "Expand"};
}  // namespace

std::span<const char* const> enum_names(CanvasMode) { return kModeNames; }
std::span<const char* const> enum_names(CanvasScaleMode) { return kScaleNames; }

void Canvas::reflect(ClassBuilder<Canvas>& b) {
  b.field("renderMode", &Canvas::mode)
      .field("scaleMode", &Canvas::scale_mode)
      .field("referenceResolution", &Canvas::reference_resolution)
      .field("matchWidthOrHeight", &Canvas::match_width_or_height)
      .field("scaleFactor", &Canvas::constant_scale)
      .field("sortOrder", &Canvas::sort_order);
}

float Canvas::scale_factor() const {
  if (mode == CanvasMode::WorldSpace) return 1;
  if (scale_mode == CanvasScaleMode::ConstantPixelSize) return constant_scale > 0 ? constant_scale : 1;
  const glm::vec2 screen = ui_screen_size();
  // Keeps the divisions and logarithms below away from zero and negative sizes.
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  if (scale_mode == CanvasScaleMode::Expand)
    return std::min(screen.x / reference_resolution.x, screen.y / reference_resolution.y);
  // Blending logarithms gives a geometric mix: a 2560x720 screen with a 1280x720 reference has
  // ratios 2 and 1, so a match of 0.5 gives about 1.41, not 1.5.
  const float m = match_width_or_height < 0 ? 0 : (match_width_or_height > 1 ? 1 : match_width_or_height);
  const float lw = std::log2(screen.x / reference_resolution.x);
  const float lh = std::log2(screen.y / reference_resolution.y);
  return std::exp2(lw + (lh - lw) * m);
}

Canvas* Canvas::root_of(const SceneObject& o) {
  // The walk goes on to the root after a match, so the topmost canvas wins over nested ones.
  Canvas* found = nullptr;
  for (const SceneObject* p = &o; p; p = p->parent())
    if (auto* c = p->get<Canvas>()) found = c;
  return found;
}

void Canvas::describe(Description& out) const {
  out.push_back({"sortOrder", Value(sort_order)});
  out.push_back({"scaleFactor", Value(scale_factor())});
}

}  // namespace nw
