#pragma once
// The roadside grounds of the environments. All tile in both directions;
// each call paints a new texture (cache them: content/content_cache.h).
#include "engine/render/texture.h"

namespace nwc::tex {

// Tiles of about 8 units of ground each.
nw::TextureRef grass();
nw::TextureRef sand();
nw::TextureRef snow();
nw::TextureRef city_pavement();
nw::TextureRef night_ground();

}  // namespace nwc::tex
