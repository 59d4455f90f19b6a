#pragma once
// Surfaces underfoot: the road and the roadside grounds. All tile in both
// directions; each call paints a new texture (cache them: content/art).
#include "engine/render/texture.h"

namespace nwc::tex {

// How the road is laid out across its width; the texture spans the full
// width in u and `tile_length` units of road in v.
struct RoadLayout {
  float width = 20;        // kerb to kerb
  int lanes = 4;           // between the shoulders
  float shoulder = 2;      // on each side, outside the solid edge lines
  float tile_length = 20;  // road length one texture repeat covers
  // Lane x centres, lane 0 the leftmost (lowest x).
  float lane_width() const { return (width - 2 * shoulder) / float(lanes); }
  float lane_center(int i) const { return -width * 0.5f + shoulder + lane_width() * (float(i) + 0.5f); }
};

// Asphalt with dashed lane lines, a double yellow centre line, solid edge
// lines and gravel shoulders with a concrete kerb.
nw::TextureRef asphalt_road(const RoadLayout& layout = {});
// Tiles of about 8 units of ground each.
nw::TextureRef grass();
nw::TextureRef sand();
nw::TextureRef snow();
nw::TextureRef city_pavement();
nw::TextureRef night_ground();

}  // namespace nwc::tex
