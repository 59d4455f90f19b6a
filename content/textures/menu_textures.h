#pragma once
// Textures of the menu scene: the showroom's floor and walls, the pools of
// light under its lamps, the sunny forecourt seen through the garage door,
// and the faces of the power-up shop's 3D buttons.
#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace nwc::tex {

// Polished concrete in large tiles, one tile per repeat (tiling).
nw::TextureRef showroom_floor();
// Ribbed wall panels, one panel per repeat across (tiling).
nw::TextureRef wall_panels();
// A soft round pool of light, white at the centre and clear at the rim (additive).
nw::TextureRef light_pool();
// Sky over distant hills and a tree line, lit from the upper left (clamped).
nw::TextureRef outdoor_backdrop();
// A gold coin with a star, clear around it (the coin counts).
nw::TextureRef coin_icon();
// A rounded 3D button face with its caption; pressed: darker and pushed in.
nw::TextureRef shop_button(const char* caption, const glm::vec4& color, bool pressed);

}  // namespace nwc::tex
