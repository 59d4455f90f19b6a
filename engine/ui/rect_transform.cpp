/*
 * Lays out interface rectangles on demand. ui_frame_of climbs to the outermost canvas or the root,
 * then derives each frame from its parent's on the way back: size in the rectangle's own units,
 * origin in pixels, and pixels per unit. Nothing is cached here, so the size, position and
 * rectangle getters follow the current anchors, transforms and screen size, at the cost of a walk
 * per call. set_size runs the size formula backwards.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_screen.h"

namespace nw {

void RectTransform::reflect(ClassBuilder<RectTransform>& b) {
  b.field("anchorMin", &RectTransform::anchor_min_)
      .field("anchorMax", &RectTransform::anchor_max_)
      .field("pivot", &RectTransform::pivot_)
      .field("sizeDelta", &RectTransform::size_delta_);
}

// The transform's local x and y serve as the offset from the anchor point, so moving the transform
// moves the rectangle.
glm::vec2 RectTransform::anchored_position() const { return glm::vec2(transform().local_position()); }

void RectTransform::set_anchored_position(glm::vec2 p) {
  const glm::vec3 lp = transform().local_position();
  transform().set_local_position({p.x, p.y, lp.z});
}

namespace {

float canvas_factor(const SceneObject& o) {
  const Canvas* c = Canvas::root_of(o);
  return c ? c->scale_factor() : 1.0f;
}

glm::vec2 lossy_xy(const SceneObject& o) { return glm::vec2(o.transform().lossy_scale()); }

UiFrame screen_frame(const SceneObject& o) {
  UiFrame f;
  f.px_per_unit = lossy_xy(o) * canvas_factor(o);
  const glm::vec2 screen = ui_screen_size();
  // The screen measured in canvas units: 1920x1080 at factor 1.5 is 1280x720. A zero scale gives
  // size 0 instead of a division by zero.
  f.size = {f.px_per_unit.x != 0 ? screen.x / f.px_per_unit.x : 0,
            f.px_per_unit.y != 0 ? screen.y / f.px_per_unit.y : 0};
  return f;
}

UiFrame parent_frame(const SceneObject& o) {
  if (SceneObject* p = o.parent()) return ui_frame_of(*p);
  return screen_frame(o);
}

}  // namespace

UiFrame ui_frame_of(const SceneObject& o) {
  // Only the outermost canvas places itself; a nested one lays out like any rectangle.
  const Canvas* canvas = o.get<Canvas>();
  if (canvas && Canvas::root_of(o) != canvas) canvas = nullptr;
  const RectTransform* rt = o.get<RectTransform>();
  if (canvas && canvas->screen_overlay()) {
    UiFrame f = screen_frame(o);
    if (rt) f.pivot = rt->pivot();
    return f;
  }
  if (canvas) {  // world space: its own rectangle around its transform
    UiFrame f;
    if (rt) {
      f.size = rt->size_delta();
      f.pivot = rt->pivot();
    }
    // Places the pivot at zero: a 4x2 panel with pivot 0.5, 0.5 starts at -2, -1.
    f.origin = -f.size * f.pivot;
    return f;
  }
  UiFrame pf = parent_frame(o);
  if (!rt) {  // plain object: passes the parent's rectangle through, scaled
    pf.px_per_unit *= glm::vec2(o.transform().local_scale());
    return pf;
  }
  UiFrame f;
  const glm::vec2 lo = pf.size * rt->anchor_min();
  const glm::vec2 hi = pf.size * rt->anchor_max();
  // In a parent 1280 wide, anchors 0 and 1 with a size delta of -40 give 1240; with equal anchors
  // the size delta is the whole width.
  f.size = (hi - lo) + rt->size_delta();
  f.pivot = rt->pivot();
  f.px_per_unit = pf.px_per_unit * glm::vec2(o.transform().local_scale());
  const glm::vec2 anchor_point = lo + (hi - lo) * f.pivot;
  // The offset is in parent units and so uses the parent's pixel scale, while the size below uses
  // the object's own. Scaling the object therefore grows it around its pivot.
  const glm::vec2 pivot_px = pf.origin + (anchor_point + rt->anchored_position()) * pf.px_per_unit;
  f.origin = pivot_px - f.size * f.px_per_unit * f.pivot;
  return f;
}

void RectTransform::set_size(glm::vec2 s) {
  if (object().get<Canvas>() && Canvas::root_of(object()) == object().get<Canvas>()) {
    size_delta_ = s;  // a root canvas is not anchored to anything
    return;
  }
  const UiFrame pf = object().parent() ? ui_frame_of(*object().parent()) : screen_frame(object());
  // Solves the layout's size formula for the delta: 1240 wanted between anchors 0 and 1 of a 1280
  // parent stores -40. The result holds for the parent's present size; a stretched rectangle
  // changes when the parent does.
  size_delta_ = s - pf.size * (anchor_max_ - anchor_min_);
}

glm::vec2 RectTransform::size() const { return ui_frame_of(object()).size; }

glm::vec3 RectTransform::world_scale() const { return transform().lossy_scale() * canvas_factor(object()); }

glm::vec2 RectTransform::position() const { return ui_frame_of(object()).pivot_px(); }

ScreenRect RectTransform::screen_rect() const { return ui_frame_of(object()).rect(); }

void RectTransform::describe(Description& out) const {
  const ScreenRect r = screen_rect();
  out.push_back({"rect", Value(Value::Array{Value(r.x), Value(r.y), Value(r.w), Value(r.h)})});
}

}  // namespace nw
