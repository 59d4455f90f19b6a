#pragma once
// Turns the interface widgets and 3D labels of the scene into quads
// (ui_draw_list.h), in the look of ui_style.h.
//
// Screen-overlay canvases draw in pixels, lowest sort order first (ties in
// scene order); inside a canvas, a depth-first walk of the hierarchy in
// child order, each object's own widgets before its children, so later
// siblings draw on top, as the pointer sees them (engine/ui/ui_module.h).
//
// Per object, in this order: its picture (Image; tinted by the button or
// toggle on the same object), the default face of a button or toggle that
// has no picture, a bar (Slider / ProgressBar), its label (Text). Objects
// with a rotation about z (needles) draw rotated about their pivot.
//
// World-space canvases draw the same way in their own plane; Text3D labels
// lie in their object's xy plane, readable from -z (from a camera looking
// along +z), one font-size unit being character_size world units.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/render/font/text_layout.h"
#include "engine/render/gl/ui_draw_list.h"

namespace nw {

class Canvas;
class Font;
class SceneObject;
class TextBase;
struct UiFrame;

class UiPainter {
 public:
  explicit UiPainter(Font& font) : font_(font) {}

  // Every screen-overlay canvas, in one pixel space.
  void paint_overlay(UiDrawList& out);
  // World-space canvases and 3D labels, each in a space of its own.
  void paint_world(UiDrawList& out);

 private:
  struct Place {
    glm::mat2 rot{1};
    glm::vec2 pivot{0};
    bool rotated = false;
    glm::vec2 apply(glm::vec2 p) const { return rotated ? pivot + rot * (p - pivot) : p; }
  };

  void paint_tree(const SceneObject& o, const glm::quat& canvas_rot, bool screen, UiDrawList& out);
  void paint_object(const SceneObject& o, const UiFrame& f, const Place& pl, bool screen, UiDrawList& out);
  void paint_bar(const SceneObject& o, float x, float y, float w, float h, float unit, const Place& pl, bool has_image,
                 UiDrawList& out);
  void paint_text(const TextBase& t, float x, float y, float w, float h, float size, const Place& pl, bool screen,
                  UiDrawList& out);
  UiQuad place(const UiQuad& q, const Place& pl) const;
  // A label's glyph quads into glyphs_.
  TextBlock layout_label(const TextBase& t, float size, glm::vec2 box, bool snap);

  Font& font_;
  TextLayouter layouter_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<Canvas*> canvases_;
};

}  // namespace nw
