#pragma once
// Lays text out into glyph quads: lines broken at '\n' and, inside a box,
// at spaces where a line would grow wider than the box; each line aligned
// left, centred or right; the block aligned to the top, middle or bottom.
//
// Coordinates are y up, relative to the box's bottom-left corner, in the
// same unit as `size` (pixels per em on screen, world units in 3D). A box of
// zero size makes the alignment an anchor at the origin: UpperLeft puts the
// block's top-left corner there, MiddleCenter its centre, and so on.
//
// Line metrics: a line is the font's line height times size (times
// line_spacing); the block's top is the first line's ascent, its bottom the
// last line's descent. A word wider than the box stays whole on its own line.
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/text.h"

namespace nw {

class Font;

struct TextLayoutOptions {
  float size = 14;  // units per em
  TextAlign align = TextAlign::UpperLeft;
  glm::vec2 box{0};  // width and height of the box; 0: no box
  bool wrap = true;  // break lines at spaces to fit the box's width
  float line_spacing = 1;
  // Put lines on whole units (crisp text on screen; leave off in 3D).
  bool snap = false;
};

struct GlyphQuad {
  glm::vec2 min{0}, max{0};                      // bottom-left and top-right corners
  glm::vec2 uv_top_left{0}, uv_bottom_right{0};  // atlas coordinates
};

struct TextBlock {
  glm::vec2 min{0}, max{0};  // the block's extent (lines' advances, ascent to descent)
  int lines = 0;
};

// Keeps its scratch lists between calls, so steady use allocates nothing.
class TextLayouter {
 public:
  // Appends the quads of `text` to `out` (which is not cleared).
  TextBlock layout(Font& font, std::string_view text, const TextLayoutOptions& o, std::vector<GlyphQuad>& out);
  // The block's size without producing quads.
  glm::vec2 measure(Font& font, std::string_view text, const TextLayoutOptions& o);

 private:
  struct Line {
    size_t begin = 0, end = 0;  // bytes of the text
    float width = 0;
  };
  void break_lines(Font& font, std::string_view text, const TextLayoutOptions& o);
  std::vector<Line> lines_;
};

// Vertical and horizontal parts of an alignment: 0 upper/left, 1 middle/centre, 2 lower/right.
inline int align_row(TextAlign a) { return int(a) / 3; }
inline int align_column(TextAlign a) { return int(a) % 3; }

}  // namespace nw
