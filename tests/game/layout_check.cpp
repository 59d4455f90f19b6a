/*
 * Turns an interface panel into a flat list of screen rectangles, then reports those that collide
 * or leave the screen. A depth-first walk gathers controls, pictures and text ink, parents before
 * children, and keeps with each rectangle the object it came from. The second pass uses that order
 * to tell what lies behind what, and the object to excuse pairs joined by the tree. Both passes
 * read the current screen size, so it must stay the same between them.
 */
#include "layout_check.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/font/font.h"
#include "engine/render/font/text_layout.h"
#include "engine/render/gl/ui_style.h"
#include "engine/render/screen.h"
#include "engine/ui/long_press.h"
#include "engine/ui/selectable.h"
#include "engine/ui/steering_control.h"
#include "engine/ui/ui.h"

namespace nwt {
namespace {

using nw::SceneObject;
using nw::ScreenRect;

// The rectangle is clipped to the screen first, so parts hanging outside add nothing. At 800x600
// the limit is 0.9 * 480000 = 432000 square pixels: 800x560 counts as full, 800x500 does not.
// Testing both sides for > 0 keeps two negative extents from multiplying into a positive area.
bool full_screen(const ScreenRect& r) {
  const float sw = float(nw::Screen::width()), sh = float(nw::Screen::height());
  const float w = std::min(r.x + r.w, sw) - std::max(r.x, 0.0f);
  const float h = std::min(r.y + r.h, sh) - std::max(r.y, 0.0f);
  return w > 0 && h > 0 && w * h >= 0.9f * sw * sh;
}

// Reads the image's own alpha only; at 0.05 or less it counts as unseen.
bool visible_image(const SceneObject& o) {
  const nw::Image* img = o.get<nw::Image>();
  return img && img->is_active_and_enabled() && img->color().a > 0.05f;
}

bool is_control(const SceneObject& o) {
  auto live = [](const nw::Component* c) { return c && c->is_active_and_enabled(); };
  return live(o.get<nw::Selectable>()) || live(o.get<nw::Slider>()) || live(o.get<nw::LongPress>()) ||
         live(o.get<nw::SteeringControl>());
}

// Null for an empty string too, so callers can use the result both as the test and as the text to
// measure.
const nw::Text* live_text(const SceneObject& o) {
  const nw::Text* t = o.get<nw::Text>();
  return t && t->is_active_and_enabled() && !t->text().empty() ? t : nullptr;
}

// Looks for controls and text at any depth, but not for pictures: a full-screen holder of nothing
// but pictures therefore counts as an effect in collect().
bool has_elements_below(const SceneObject& o) {
  for (const nw::Transform* c : o.transform().children()) {
    const SceneObject& child = c->object();
    if (!child.active_in_hierarchy()) continue;
    if (is_control(child) || live_text(child) || has_elements_below(child)) return true;
  }
  return false;
}

// A picture on a picture is part of it: a dial's needle, a strip's knob, a
// panel's icon. (A needle turns; its rectangle does not say where it points.)
bool inside_picture(const SceneObject& o) {
  // Starts at the parent, so an object is not taken for its own backdrop. An unseen ancestor does
  // not end the climb; a picture further up still counts.
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    if (visible_image(*p) || is_control(*p)) return true;
  return false;
}

// The text's ink as the renderer lays it out (engine/render/gl/ui_painter.cpp).
ScreenRect ink_of(const nw::Text& t, const ScreenRect& r, float px_per_unit) {
  static nw::TextLayouter layouter;
  std::vector<nw::GlyphQuad> quads;
  nw::TextLayoutOptions o;
  // The renderer's minimum size applies here as well, so on a small screen the ink can be larger
  // than the scale alone would make it.
  o.size = std::max(float(t.font_size()) * px_per_unit, nw::ui_style::kMinTextPx);
  o.align = t.alignment();
  o.box = {r.w, r.h};
  o.snap = true;
  const nw::TextBlock b = layouter.layout(nw::Font::embedded(), t.text(), o, quads);
  // The glyphs' own extent: the block's advances and ascent-to-descent
  // reach past the ink, which is what a player sees touching.
  if (quads.empty()) return {r.x + b.min.x, r.y + b.min.y, b.max.x - b.min.x, b.max.y - b.min.y};
  // Starts from the first quad rather than from zero, which would stretch the extent to the box's
  // origin. The return above guarantees there is one.
  glm::vec2 lo = quads.front().min, hi = quads.front().max;
  for (const nw::GlyphQuad& q : quads) {
    lo = glm::min(lo, q.min);
    hi = glm::max(hi, q.max);
  }
  // The quads carry the glyphs' padding of signed-distance field: take it off.
  const float pad = nw::Font::field_range_em() * o.size;
  // The quads are relative to the box, hence r.x and r.y. With a pad of 4 and quads from x = 10 to
  // 60, the ink starts at 14 and is 60 - 10 - 8 = 42 wide.
  return {r.x + lo.x + pad, r.y + lo.y + pad, hi.x - lo.x - 2 * pad, hi.y - lo.y - 2 * pad};
}

// `is_root` keeps a full-screen root from being taken for a modal panel or an effect, which would
// end the walk before its children. An object without a RectTransform adds nothing itself, but its
// children are still visited.
void collect(const SceneObject& o, bool is_root, std::vector<LayoutElement>& out,
             std::vector<const SceneObject*>* modal) {
  if (!o.active_in_hierarchy()) return;
  if (const nw::RectTransform* rt = o.get<nw::RectTransform>()) {
    const nw::UiFrame f = nw::ui_frame_of(o);
    const ScreenRect r = f.rect();
    if (!is_root && full_screen(r)) {
      const nw::Image* img = o.get<nw::Image>();
      // Tested before the effect case and without regard to alpha: a fully transparent backdrop
      // that catches the pointer is still a modal panel.
      if (img && img->is_active_and_enabled() && img->raycast_target) {  // a modal panel
        if (modal) modal->push_back(&o);
        return;
      }
      if (visible_image(o) || !has_elements_below(o)) return;  // an effect
      // else a plain container: its children count.
    } else if (!full_screen(r)) {
      // The control test comes first, so a button with an image is listed once, as a control, even
      // when it sits on a picture.
      if (is_control(o)) out.push_back({o.name, r, &o, false});
      else if (visible_image(o) && !inside_picture(o)) out.push_back({o.name, r, &o, true});
      // Not an else: an object can be listed as a control or picture and again for its text, with
      // a different rectangle.
      if (const nw::Text* t = live_text(o))
        out.push_back({o.name + " (text)", ink_of(*t, r, std::abs(f.px_per_unit.y)), &o, false});
    }
    (void)rt;
  }
  for (const nw::Transform* c : o.transform().children()) collect(c->object(), false, out, modal);
}

// Both climbs start at the object itself, so two entries of the same object, such as a control and
// its own text, count as joined.
bool inside_by_tree(const SceneObject* a, const SceneObject* b) {
  for (const SceneObject* p = a; p; p = p->parent())
    if (p == b) return true;
  for (const SceneObject* p = b; p; p = p->parent())
    if (p == a) return true;
  return false;
}

bool holds(const ScreenRect& outer, const ScreenRect& inner) {
  constexpr float kSlack = 1;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// Rounded to whole pixels, so the printed numbers can hide the fraction that decided a check.
std::string rect_text(const ScreenRect& r) {
  return nw::str_printf("[%.0f,%.0f %.0fx%.0f]", double(r.x), double(r.y), double(r.w), double(r.h));
}

}  // namespace

std::vector<LayoutElement> layout_elements(const SceneObject& root, std::vector<const SceneObject*>* modal_panels) {
  std::vector<LayoutElement> out;
  collect(root, true, out, modal_panels);
  return out;
}

std::vector<std::string> layout_problems(const std::vector<LayoutElement>& elements) {
  constexpr float kSlack = 1;  // pixels: touching edges are fine
  std::vector<std::string> out;
  const float sw = float(nw::Screen::width()), sh = float(nw::Screen::height());
  for (const LayoutElement& e : elements) {
    const ScreenRect& r = e.rect;
    if (r.x < -kSlack || r.y < -kSlack || r.x + r.w > sw + kSlack || r.y + r.h > sh + kSlack)
      out.push_back(e.name + " " + rect_text(r) + " is not all on the screen");
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    // Starting at i + 1 compares each pair once and makes `a` the earlier one in the list; the
    // one-sided picture test below relies on that.
    for (size_t j = i + 1; j < elements.size(); ++j) {
      const LayoutElement &a = elements[i], &b = elements[j];
      if (inside_by_tree(a.object, b.object)) continue;
      if (a.picture && holds(a.rect, b.rect)) continue;  // a drawn first, behind b
      // The sides of the shared area, negative when the two are apart. Spans 0 to 100 and 99 to
      // 150 share 1 pixel and pass; 98 to 150 shares 2 and fails if the heights overlap as well.
      const float w = std::min(a.rect.x + a.rect.w, b.rect.x + b.rect.w) - std::max(a.rect.x, b.rect.x);
      const float h = std::min(a.rect.y + a.rect.h, b.rect.y + b.rect.h) - std::max(a.rect.y, b.rect.y);
      if (w > kSlack && h > kSlack)
        out.push_back(a.name + " " + rect_text(a.rect) + " overlaps " + b.name + " " + rect_text(b.rect));
    }
  }
  return out;
}

}  // namespace nwt
