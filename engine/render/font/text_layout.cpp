/*
 * Breaks text into lines and places a textured quad for each visible glyph. Both measuring and
 * layout first rebuild the shared line list, whose widths are in em units and whose ranges are
 * byte offsets into the text. Layout then walks the lines from the top down, aligning each one and
 * advancing a pen along the baseline. The pen must follow the same advance and kerning rules as
 * the width measurement, or centred and right-aligned lines would drift.
 */
#include "engine/render/font/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font/font.h"
#include "engine/render/font/utf8.h"

namespace nw {
namespace {

// Advance of text[begin, end) in em units, kerning included.
float run_width(Font& font, std::string_view text, size_t begin, size_t end) {
  float w = 0;
  uint32_t prev = 0;
  for (size_t i = begin; i < end;) {
    const uint32_t cp = next_codepoint(text, i);
    if (prev) w += font.kerning(prev, cp);
    // Looking up the advance bakes the glyph, so measuring text alone can already add to the
    // atlas.
    w += font.glyph(cp).advance;
    prev = cp;
  }
  return w;
}

}  // namespace

void TextLayouter::break_lines(Font& font, std::string_view text, const TextLayoutOptions& o) {
  lines_.clear();
  const float size = o.size;
  const bool wrap = o.wrap && o.box.x > 0;
  // Widths are compared in em units, so a box 140 wide at size 14 allows 10 em.
  const float limit = wrap ? o.box.x / std::max(size, 1e-6f) : 0;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    if (!wrap) {
      lines_.push_back({start, nl, run_width(font, text, start, nl)});
    } else {
      // Greedy: take words while the line fits; a lone long word overflows.
      size_t line_begin = start;
      while (true) {
        size_t best_end = line_begin;  // end of the last word that fits
        float best_w = 0;
        size_t i = line_begin;
        bool any = false;
        while (i < nl) {
          size_t word_end = text.find(' ', i);
          if (word_end == std::string_view::npos || word_end > nl) word_end = nl;
          // Measured from the start of the line each time, so the spaces and kerning between words
          // count towards the limit.
          const float w = run_width(font, text, line_begin, word_end);
          if (any && w > limit) break;
          best_end = word_end;
          best_w = w;
          any = true;
          i = word_end;
          while (i < nl && text[i] == ' ') ++i;
          if (w > limit) break;  // an overflowing first word ends the line
        }
        if (!any) {  // nothing left but spaces (or an empty line)
          // An empty paragraph still takes up a line, as between the two newlines of "a\n\nb".
          lines_.push_back({line_begin, nl, 0});
          break;
        }
        // best_end stops at the last word, so the spaces at a wrap point belong to neither line
        // and do not shift the alignment.
        lines_.push_back({line_begin, best_end, best_w});
        size_t next = best_end;
        while (next < nl && text[next] == ' ') ++next;
        if (next >= nl) break;
        line_begin = next;
      }
    }
    // Checked after the line is stored, so empty text gives one empty line and a trailing newline
    // adds one at the end.
    if (nl >= text.size()) break;
    start = nl + 1;
  }
}

glm::vec2 TextLayouter::measure(Font& font, std::string_view text, const TextLayoutOptions& o) {
  break_lines(font, text, o);
  float w = 0;
  for (const Line& l : lines_) w = std::max(w, l.width);
  const float lh = font.line_height() * o.line_spacing;
  const float h = lines_.empty() ? 0 : (font.ascent() - font.descent()) + lh * float(lines_.size() - 1);
  return glm::vec2(w, h) * o.size;
}

TextBlock TextLayouter::layout(Font& font, std::string_view text, const TextLayoutOptions& o,
                               std::vector<GlyphQuad>& out) {
  TextBlock block;
  if (!font.loaded()) return block;
  break_lines(font, text, o);
  const float s = o.size;
  const float line_h = font.line_height() * o.line_spacing * s;
  // The first line counts from ascent to descent, and each further line adds one line step. With a
  // block 40 high in a box of 100, the top lands at 100, 70 or 40 for upper, middle and lower
  // alignment.
  const float block_h = (font.ascent() - font.descent()) * s + line_h * float(lines_.size() - 1);
  const int row = align_row(o.align), col = align_column(o.align);

  // Top of the block, then the first baseline.
  float top = row == 0 ? o.box.y : row == 1 ? (o.box.y + block_h) * 0.5f : block_h;
  float baseline = top - font.ascent() * s;
  if (o.snap) baseline = std::round(baseline);
  block.lines = int(lines_.size());
  block.max.y = top;
  block.min.y = top - block_h;
  block.min.x = 1e30f;
  block.max.x = -1e30f;

  for (const Line& l : lines_) {
    const float w = l.width * s;
    float x = col == 0 ? 0.0f : col == 1 ? (o.box.x - w) * 0.5f : o.box.x - w;
    if (o.snap) x = std::round(x);
    block.min.x = std::min(block.min.x, x);
    block.max.x = std::max(block.max.x, x + w);
    uint32_t prev = 0;
    for (size_t i = l.begin; i < l.end;) {
      const uint32_t cp = next_codepoint(text, i);
      if (prev) x += font.kerning(prev, cp) * s;
      const Glyph& g = font.glyph(cp);
      if (g.visible) {
        GlyphQuad q;
        q.min = {x + g.min.x * s, baseline + g.min.y * s};
        q.max = {x + g.max.x * s, baseline + g.max.y * s};
        q.uv_top_left = g.uv_top_left;
        q.uv_bottom_right = g.uv_bottom_right;
        out.push_back(q);
      }
      // Glyphs without a quad, such as spaces, still move the pen.
      x += g.advance * s;
      prev = cp;
    }
    baseline -= line_h;
    // Rounding starts from the already rounded baseline, which keeps the spacing even: a step of
    // 16.4 from 100 gives 84, then 68. The reported block extent keeps the unrounded height.
    if (o.snap) baseline = std::round(baseline);
  }
  if (block.min.x > block.max.x) block.min.x = block.max.x = 0;
  return block;
}

}  // namespace nw
