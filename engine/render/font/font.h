#pragma once
// A TrueType font rasterised into a signed-distance-field atlas, so one
// atlas draws crisp text at any size, on screen and in the 3D world.
//
// Glyphs are baked on first use (printable ASCII at load); the atlas is one
// byte per texel, kAtlasSize squared, row 0 first (the GL upload order, so v
// grows with the row). Metrics are in em units: multiply by the font size in
// pixels (or world units) per em. Nothing here touches a GPU: the renderer
// uploads the atlas whenever atlas_version() changes.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace nw {

struct Glyph {
  // The quad from the pen on the baseline, y up, em units.
  glm::vec2 min{0}, max{0};
  // Atlas coordinates of the quad's top-left and bottom-right corners.
  glm::vec2 uv_top_left{0}, uv_bottom_right{0};
  float advance = 0;     // em units
  bool visible = false;  // has a quad (spaces do not)
};

class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakeSize = 40;  // pixels per em in the atlas
  static constexpr int kPadding = 5;      // texels of field around each glyph

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The font compiled into the binary (engine/render/font/embedded_font.h),
  // loaded on first use.
  static Font& embedded();

  // The bytes must outlive the font. False when they are not a font.
  bool load(std::span<const uint8_t> ttf);
  bool loaded() const { return info_ != nullptr; }

  // Bakes the glyph on first use. A code point the font lacks draws as '?';
  // one that no longer fits in the atlas as well (logged once).
  const Glyph& glyph(uint32_t codepoint);
  bool has_glyph(uint32_t codepoint) const;
  // Extra advance between two code points, em units (negative: closer).
  float kerning(uint32_t a, uint32_t b) const;

  float ascent() const { return ascent_; }    // above the baseline
  float descent() const { return descent_; }  // below it (negative)
  float line_gap() const { return line_gap_; }
  float line_height() const { return ascent_ - descent_ + line_gap_; }
  // Em distance from a glyph's edge at which the field reaches 0 or 255.
  static constexpr float field_range_em() { return float(kPadding) / kBakeSize; }

  const std::vector<uint8_t>& atlas() const { return atlas_; }
  // Bumps whenever glyphs are added to the atlas.
  uint32_t atlas_version() const { return atlas_version_; }
  // Glyphs baked so far (tests, diagnostics).
  size_t glyph_count() const { return ascii_baked_count_ + others_.size(); }

 private:
  struct Info;
  bool bake(uint32_t codepoint, Glyph& out);
  bool place(int w, int h, int& x, int& y);

  std::unique_ptr<Info> info_;
  float scale_ = 0;  // font units to atlas pixels
  float ascent_ = 0, descent_ = 0, line_gap_ = 0;
  std::vector<uint8_t> atlas_;
  uint32_t atlas_version_ = 1;
  // Shelf packing: rows of glyphs left to right.
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;
  bool full_logged_ = false;

  std::array<Glyph, 128> ascii_{};
  std::array<bool, 128> ascii_baked_{};
  size_t ascii_baked_count_ = 0;
  std::unordered_map<uint32_t, Glyph> others_;
  std::vector<float> ascii_kern_;  // 95 x 95 printable pairs
};

}  // namespace nw
