/*
 * Walks canvases and their object trees and writes what the widgets look like as quads into a
 * UiDrawList. The overlay and world entry points each pick their root canvases and open spaces;
 * paint_tree() then visits parents before children, so children cover them. paint_object() chooses
 * the look from the components it finds and hands sliders and text on. Text passes through
 * glyphs_, a shared scratch list that is cleared before each layout.
 */
#include "engine/render/gl/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/font/font.h"
#include "engine/render/gl/ui_style.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace nw {
namespace {

namespace st = ui_style;

bool live(const Component* c) { return c && c->is_active_and_enabled(); }

// The look of a pressable widget's colour in its current state.
glm::vec4 state_color(const Selectable* s, glm::vec4 c) {
  // The order matters: disabled wins over pressed, and pressed over hovered.
  if (!s) return c;
  if (!s->can_press()) return st::disabled(c);
  if (s->pressed()) return st::pressed(c);
  if (s->hovered()) return st::hovered(c);
  return c;
}

// Pressed widgets shrink about their centre.
void press_inset(const Selectable* s, float& x, float& y, float& w, float& h) {
  if (!s || !s->pressed() || !s->can_press()) return;
  const float k = st::kPressedScale;
  // The shift uses the old size, so it comes before the shrink. With k = 0.9 and w = 100, x moves
  // by 5 and w becomes 90.
  x += w * (1 - k) * 0.5f;
  y += h * (1 - k) * 0.5f;
  w *= k;
  h *= k;
}

constexpr uint32_t kCheckMark = 0x2714;  // heavy check mark

}  // namespace

UiQuad UiPainter::place(const UiQuad& q, const Place& pl) const {
  if (!pl.rotated) return q;
  UiQuad r;
  for (int i = 0; i < 4; ++i) r.p[i] = pl.apply(q.p[i]);
  return r;
}

void UiPainter::paint_overlay(UiDrawList& out) {
  canvases_.clear();
  for (Component* c : Canvas::static_class().instances()) {
    auto* cv = static_cast<Canvas*>(c);
    // A nested canvas is reached by its root's tree walk; listing it here too would paint it
    // twice.
    if (cv->is_active_and_enabled() && cv->screen_overlay() && Canvas::root_of(cv->object()) == cv)
      canvases_.push_back(cv);
  }
  // Insertion sort: stable (ties keep scene order) and allocation-free.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j - 1]->sort_order > canvases_[j]->sort_order; --j)
      std::swap(canvases_[j - 1], canvases_[j]);
  // The overlay canvases share one space, so matching quads can share a command even across
  // canvases.
  out.begin_space(glm::mat4(1), 0);
  for (Canvas* cv : canvases_) paint_tree(cv->object(), cv->transform().rotation(), true, out);
}

void UiPainter::paint_world(UiDrawList& out) {
  for (Component* c : Canvas::static_class().instances()) {
    auto* cv = static_cast<Canvas*>(c);
    if (!cv->is_active_and_enabled() || cv->screen_overlay() || Canvas::root_of(cv->object()) != cv) continue;
    out.begin_space(cv->transform().local_to_world(), cv->object().layer);
    paint_tree(cv->object(), cv->transform().rotation(), false, out);
  }
  for (Component* c : Text3D::static_class().instances()) {
    auto* t = static_cast<Text3D*>(c);
    if (!t->is_active_and_enabled() || t->text().empty()) continue;
    out.begin_space(t->transform().local_to_world(), t->object().layer);
    glyphs_.clear();
    // Sizes are in the label's own units, not pixels, so snapping is off.
    layout_label(*t, float(t->font_size()) * t->character_size, glm::vec2(0), false);
    for (const GlyphQuad& g : glyphs_)
      out.glyph(UiQuad::rect(g.min.x, g.min.y, g.max.x - g.min.x, g.max.y - g.min.y), g.uv_top_left, g.uv_bottom_right,
                t->color(), 0, 0);
  }
}

// Leaves the glyph quads in glyphs_, where the callers read them.
TextBlock UiPainter::layout_label(const TextBase& t, float size, glm::vec2 box, bool snap) {
  TextLayoutOptions o;
  o.size = size;
  o.align = t.alignment();
  o.box = box;
  o.snap = snap;
  return layouter_.layout(font_, t.text(), o, glyphs_);
}

void UiPainter::paint_tree(const SceneObject& o, const glm::quat& canvas_rot, bool screen, UiDrawList& out) {
  if (!o.active_in_hierarchy()) return;
  const UiFrame f = ui_frame_of(o);
  Place pl;
  // The canvas's own rotation is taken out: for a world canvas the space's matrix already applies
  // it.
  const glm::quat rel = glm::inverse(canvas_rot) * o.transform().rotation();
  // A quaternion and its negative are the same rotation, hence the inner abs. Turns under roughly
  // 0.16 degrees count as none, which keeps those quads axis-aligned.
  if (std::abs(std::abs(rel.w) - 1.0f) > 1e-6f) {
    const glm::mat3 m = glm::mat3_cast(rel);
    // Keeps the x and y parts of the first two columns, so a tilt out of the canvas plane shows as
    // flattening.
    pl.rot = glm::mat2(m[0].x, m[0].y, m[1].x, m[1].y);
    pl.pivot = f.pivot_px();
    pl.rotated = true;
  }
  paint_object(o, f, pl, screen, out);
  // Children work out their rotation against the canvas themselves, so pl is not handed down. An
  // object that drew nothing still has its children visited, while an inactive one ends its whole
  // branch above.
  for (const Transform* child : o.transform().children()) paint_tree(child->object(), canvas_rot, screen, out);
}

void UiPainter::paint_object(const SceneObject& o, const UiFrame& f, const Place& pl, bool screen, UiDrawList& out) {
  const RectTransform* rt = o.get<RectTransform>();
  if (!rt && !o.get<Canvas>()) return;  // plain objects only pass layout through
  const ScreenRect r = f.rect();
  const float unit = std::abs(f.px_per_unit.y);  // pixels per canvas unit
  const Selectable* sel = o.get<Selectable>();
  // A disabled widget component counts as absent: no state tint, no press, and no toggle look
  // either, since toggle is cast from sel.
  if (sel && !sel->is_active_and_enabled()) sel = nullptr;
  const Toggle* toggle = dynamic_cast<const Toggle*>(sel);
  const Image* img = o.get<Image>();
  const bool has_image = live(img);

  float x = r.x, y = r.y, w = r.w, h = r.h;
  if (has_image) {
    press_inset(sel, x, y, w, h);
    glm::vec4 c = state_color(sel, img->color());
    // An image toggle that is off goes to 60% brightness with its alpha kept.
    if (toggle && !toggle->is_on()) c = glm::vec4(glm::vec3(c) * 0.6f, c.a);
    const Texture* tex = img->texture().get();
    // Width and right-hand uv are cut by the same share, so the picture is cropped rather than
    // squeezed: fill 0.25 at w = 200 gives a 50 wide quad showing u from 0 to 0.25.
    const float fill = img->fill_amount();
    if (!tex && sel) {
      out.shape(place(UiQuad::rect(x, y, w * fill, h), pl), w * fill, h, st::kCornerRadius * unit, c);
    } else if (!tex) {
      out.shape(place(UiQuad::rect(x, y, w * fill, h), pl), w * fill, h, 0, c);
    } else {
      out.picture(place(UiQuad::rect(x, y, w * fill, h), pl), {0, 0}, {fill, 1}, c, tex);
    }
    if (toggle && toggle->is_on()) {
      // The mark for "on" is a strip along the lower edge, 3 canvas units thick but at least 1.
      const float bar = std::max(3 * unit, 1.0f);
      out.shape(place(UiQuad::rect(x, y, w, bar), pl), w, bar, 0, state_color(sel, st::kAccent));
    }
  } else if (toggle) {
    // A check box at the rectangle's left.
    const float s = std::min(w, h) * 0.8f;
    // The box takes 80% of the shorter side with a 10% margin: for 100 x 20 it is 16 wide and
    // starts 2 in from the left and bottom.
    const float bx = x + std::min(w, h) * 0.1f, by = y + (h - s) * 0.5f;
    // Capping the border at a fifth of the side leaves the inner square at least 60% of it.
    const float rad = s * 0.22f, border = std::min(st::kBorderWidth * unit, s * 0.2f);
    out.shape(place(UiQuad::rect(bx, by, s, s), pl), s, s, rad, state_color(sel, st::kBoxBorder));
    const glm::vec4 inner = state_color(sel, toggle->is_on() ? st::kAccent : glm::vec4(0.12f, 0.13f, 0.16f, 1));
    const float is = s - 2 * border;
    out.shape(place(UiQuad::rect(bx + border, by + border, is, is), pl), is, is, std::max(rad - border, 0.0f), inner);
    if (toggle->is_on()) {
      const Glyph& g = font_.glyph(kCheckMark);
      const float em = s * 0.85f;
      // The glyph's bounds are scaled by em and its own box is centred, so the mark does not
      // depend on a text baseline.
      const float gw = (g.max.x - g.min.x) * em, gh = (g.max.y - g.min.y) * em;
      const float gx = bx + (s - gw) * 0.5f, gy = by + (s - gh) * 0.5f;
      out.glyph(place(UiQuad::rect(gx, gy, gw, gh), pl), g.uv_top_left, g.uv_bottom_right, state_color(sel, st::kKnob),
                0, 0);
    }
  } else if (sel) {
    // A button with no picture of its own: an accent face.
    press_inset(sel, x, y, w, h);
    out.shape(place(UiQuad::rect(x, y, w, h), pl), w, h, st::kCornerRadius * unit, state_color(sel, st::kAccent));
  }

  if (live(o.get<Slider>())) paint_bar(o, r.x, r.y, r.w, r.h, unit, pl, has_image, out);

  if (const Text* t = o.get<Text>(); live(t) && !t->text().empty()) {
    // Starts again from r, because x, y, w and h may already be inset and would shrink twice.
    float tx = r.x, ty = r.y, tw = r.w, th = r.h;
    // A label on a pressed button moves with its face.
    press_inset(sel, tx, ty, tw, th);
    float size = float(t->font_size()) * unit;
    // The minimum is in pixels, so it applies to screen canvases only.
    if (screen) size = std::max(size, st::kMinTextPx);
    paint_text(*t, tx, ty, tw, th, size, pl, screen, out);
  }
}

void UiPainter::paint_bar(const SceneObject& o, float x, float y, float w, float h, float unit, const Place& pl,
                          bool has_image, UiDrawList& out) {
  const Slider& s = *o.get<Slider>();
  const float t = s.normalized();
  const bool knob = s.interactable && !dynamic_cast<const ProgressBar*>(&s);
  // 20 x 40 is vertical; 20 x 30 is not, as the test is strict.
  const bool vertical = h > w * 1.5f;
  // Work along the bar: length l, thickness k.
  const float l = vertical ? h : w, k = vertical ? w : h;
  // Maps bar directions to x and y, so the drawing below is written once for both orientations.
  auto rect = [&](float along, float across, float len, float thick) {
    return vertical ? UiQuad::rect(x + across, y + along, thick, len) : UiQuad::rect(x + along, y + across, len, thick);
  };
  auto shape = [&](float along, float across, float len, float thick, float radius, const glm::vec4& c) {
    const float sw = vertical ? thick : len, sh = vertical ? len : thick;
    out.shape(place(rect(along, across, len, thick), pl), sw, sh, radius, c);
  };
  if (!knob) {
    // A display bar: a track filling the rectangle, the fill inset in it.
    if (!has_image) shape(0, 0, l, k, k * 0.5f, st::kTrack);
    // With l = 200, k = 20 and unit = 1 the margin is 3, so t = 0.5 gives a fill 97 long and 14
    // thick.
    const float m = std::min(3 * unit, k * 0.2f);
    const float fl = (l - 2 * m) * t;
    if (fl > 0) shape(m, m, fl, k - 2 * m, (k - 2 * m) * 0.5f, st::kAccent);
    return;
  }
  const float thick = k * 0.36f, knob_d = k * 0.9f;
  // The knob's centre runs from lo to lo + span, keeping it inside the bar. With l = 200 and k =
  // 20 the knob is 18 wide, lo is 9, span is 182, and t = 0.5 puts it at 100. A bar shorter than
  // its knob gets span 0.
  const float lo = knob_d * 0.5f, span = std::max(l - knob_d, 0.0f);
  // The track reaches half its thickness past both ends of that travel, so its round caps centre
  // on the end positions.
  if (!has_image) shape(lo - thick * 0.5f, (k - thick) * 0.5f, span + thick, thick, thick * 0.5f, st::kTrack);
  const float at = lo + span * t;
  if (at - lo > 0) shape(lo - thick * 0.5f, (k - thick) * 0.5f, at - lo + thick, thick, thick * 0.5f, st::kAccent);
  const glm::vec4 kc = s.interactable ? st::kKnob : st::disabled(st::kKnob);
  shape(at - knob_d * 0.5f, (k - knob_d) * 0.5f, knob_d, knob_d, knob_d * 0.5f, kc);
}

void UiPainter::paint_text(const TextBase& t, float x, float y, float w, float h, float size, const Place& pl,
                           bool screen, UiDrawList& out) {
  glyphs_.clear();
  // Rotated glyphs would not land on the pixel grid, so they are laid out unsnapped.
  layout_label(t, size, glm::vec2(w, h), screen && !pl.rotated);
  float outline = 0, outline_alpha = 0;
  // The size test guards the division. A 1 pixel outline at size 20 is 0.05 em; with a field range
  // of 0.1 em that gives 0.25. The cap of 0.45 stays short of the field's end.
  if (screen && size > 0) {
    // Field units: 0.5 at the glyph's edge down to 0 one field range out.
    outline = std::min(st::kTextOutlinePx / size * 0.5f / Font::field_range_em(), 0.45f);
    outline_alpha = st::kTextOutlineAlpha;
  }
  // Whole-pixel origins keep the snapped layout on the grid; a rotated or world label keeps its
  // exact place.
  const glm::vec2 origin = screen && !pl.rotated ? glm::vec2(std::round(x), std::round(y)) : glm::vec2(x, y);
  for (const GlyphQuad& g : glyphs_) {
    const UiQuad q = UiQuad::rect(origin.x + g.min.x, origin.y + g.min.y, g.max.x - g.min.x, g.max.y - g.min.y);
    out.glyph(place(q, pl), g.uv_top_left, g.uv_bottom_right, t.color(), outline, outline_alpha);
  }
}

}  // namespace nw
