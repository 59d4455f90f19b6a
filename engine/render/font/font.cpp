/*
 * Loads a TrueType font through stb_truetype and bakes its glyphs one at a time into a single
 * distance-field atlas. Loading resets the metrics, the packing and the record of baked glyphs;
 * afterwards a glyph is baked when first requested and served from a table from then on. Baking
 * reserves a rectangle, copies the field into it and raises the atlas version, which tells the
 * renderer to upload again. Characters that are missing or no longer fit borrow the glyph of '?'.
 */
#include "engine/render/font/font.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/font/embedded_font.h"

// Static: the implementation stays private to this file, whoever else in
// the program uses stb_truetype.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace nw {

struct Font::Info {
  stbtt_fontinfo font;
};

namespace {
constexpr uint32_t kFirstPrintable = 32, kLastPrintable = 126;
constexpr int kPrintable = int(kLastPrintable - kFirstPrintable + 1);
// Where on the field the outline lies (stb's "on edge" value).
constexpr unsigned char kOnEdge = 128;
}  // namespace

Font::Font() = default;
// Defined here because destroying the unique_ptr needs the complete Info type, which the header
// only declares.
Font::~Font() = default;

Font& Font::embedded() {
  static Font f;
  static bool tried = false;
  if (!tried) {
    // Set before loading, so a failed load is neither retried nor logged again by later calls.
    tried = true;
#if defined(NW_EMBEDDED_FONT)
    const std::span<const uint8_t> bytes(nw_embedded_font_data, nw_embedded_font_size);
#else
    const std::span<const uint8_t> bytes;  // this build embedded no font
#endif
    if (!f.load(bytes)) log_line("font: the embedded font is missing or does not load; text draws nothing");
  }
  return f;
}

bool Font::load(std::span<const uint8_t> ttf) {
  info_.reset();
  others_.clear();
  // Clearing the flags is enough to retire the old ASCII glyphs, since each entry is overwritten
  // when it is next baked.
  ascii_baked_.fill(false);
  ascii_baked_count_ = 0;
  auto info = std::make_unique<Info>();
  // The empty check must come first, because stb reads the header without being told the length.
  // info_ is set only on success, so loaded() stays false after a failure.
  if (ttf.empty() || !stbtt_InitFont(&info->font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;
  info_ = std::move(info);
  scale_ = stbtt_ScaleForMappingEmToPixels(&info_->font, kBakeSize);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
  // scale_ gives atlas pixels, and dividing by the bake size leaves em units: with 1000 font units
  // per em, an ascent of 800 becomes 0.8.
  const float to_em = scale_ / kBakeSize;
  ascent_ = float(a) * to_em;
  descent_ = float(d) * to_em;
  line_gap_ = float(g) * to_em;

  atlas_.assign(size_t(kAtlasSize) * size_t(kAtlasSize), 0);
  shelf_x_ = shelf_y_ = shelf_h_ = 0;
  full_logged_ = false;
  ++atlas_version_;

  ascii_kern_.assign(size_t(kPrintable) * size_t(kPrintable), 0.0f);
  for (int i = 0; i < kPrintable; ++i)
    for (int j = 0; j < kPrintable; ++j) {
      const int k = stbtt_GetCodepointKernAdvance(&info_->font, int(kFirstPrintable) + i, int(kFirstPrintable) + j);
      // Rows are the left character, columns the right one. The pair 'A' (65), 'V' (86) sits at 33
      // * 95 + 54 = 3189, and kerning() must index the same way.
      ascii_kern_[size_t(i) * kPrintable + size_t(j)] = float(k) * to_em;
    }
  // Glyphs bake on first use (glyph()), so opening the font costs little
  // and the first frame is not held up by characters it does not draw.
  return true;
}

bool Font::has_glyph(uint32_t cp) const {
  return info_ && (cp == ' ' || stbtt_FindGlyphIndex(&info_->font, int(cp)) != 0);
}

float Font::kerning(uint32_t a, uint32_t b) const {
  if (!info_) return 0;
  if (a >= kFirstPrintable && a <= kLastPrintable && b >= kFirstPrintable && b <= kLastPrintable)
    return ascii_kern_[size_t(a - kFirstPrintable) * kPrintable + size_t(b - kFirstPrintable)];
  return float(stbtt_GetCodepointKernAdvance(&info_->font, int(a), int(b))) * scale_ / kBakeSize;
}

// The returned reference survives later calls, as the ASCII array is fixed and an unordered_map
// does not move its elements when it grows. Another load() ends that.
const Glyph& Font::glyph(uint32_t cp) {
  static const Glyph kNone{};
  if (!info_) return kNone;
  if (cp < 128) {
    if (!ascii_baked_[cp]) {
      ascii_baked_[cp] = true;
      ++ascii_baked_count_;
      // A '?' that fails to bake has no further fallback and keeps an entry with an advance but no
      // quad.
      if (!bake(cp, ascii_[cp]) && cp != '?') ascii_[cp] = glyph('?');
    }
    return ascii_[cp];
  }
  auto it = others_.find(cp);
  if (it != others_.end()) return it->second;
  Glyph g;
  if (!has_glyph(cp) || !bake(cp, g)) g = glyph('?');
  return others_.emplace(cp, g).first->second;
}

// Fills a row from left to right and opens a new one below the tallest glyph of the current row
// when the width runs out. The one-texel gap separates neighbouring fields, so a glyph 50 wide at
// x = 0 puts the next at 51. x and y are written only on success.
bool Font::place(int w, int h, int& x, int& y) {
  constexpr int kGap = 1;
  if (shelf_x_ + w > kAtlasSize) {
    shelf_y_ += shelf_h_ + kGap;
    shelf_x_ = 0;
    shelf_h_ = 0;
  }
  if (w > kAtlasSize || shelf_y_ + h > kAtlasSize) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += w + kGap;
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

bool Font::bake(uint32_t cp, Glyph& out) {
  out = Glyph{};
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&info_->font, int(cp), &adv, &lsb);
  out.advance = float(adv) * scale_ / kBakeSize;
  if (cp != ' ' && stbtt_FindGlyphIndex(&info_->font, int(cp)) == 0) return false;

  // 128 / 5 = 25.6 levels per texel, so the field drops from 128 on the outline to 0 five texels
  // outside it. field_range_em() depends on this same padding.
  const float dist_scale = float(kOnEdge) / float(kPadding);
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf =
      stbtt_GetCodepointSDF(&info_->font, scale_, int(cp), kPadding, kOnEdge, dist_scale, &w, &h, &xoff, &yoff);
  if (!sdf) return true;  // blank glyph (a space): advance only
  int x = 0, y = 0;
  const bool fits = place(w, h, x, y);
  if (fits) {
    for (int row = 0; row < h; ++row)
      std::memcpy(&atlas_[size_t(y + row) * kAtlasSize + size_t(x)], sdf + size_t(row) * size_t(w), size_t(w));
    ++atlas_version_;
    const float inv = 1.0f / kBakeSize, tex = 1.0f / float(kAtlasSize);
    // stb's offsets point down from the baseline, glyph quads point up, hence the negation and the
    // swap of top and bottom. With yoff = -30 and h = 35, the quad spans y from -5/40 = -0.125 to
    // 30/40 = 0.75.
    out.min = {float(xoff) * inv, -float(yoff + h) * inv};
    out.max = {float(xoff + w) * inv, -float(yoff) * inv};
    out.uv_top_left = {float(x) * tex, float(y) * tex};
    out.uv_bottom_right = {float(x + w) * tex, float(y + h) * tex};
    out.visible = true;
  } else if (!full_logged_) {
    full_logged_ = true;
    log_printf("font: glyph atlas full; U+%04X and later new glyphs draw as '?'", unsigned(cp));
  }
  stbtt_FreeSDF(sdf, nullptr);
  return fits;
}

}  // namespace nw
