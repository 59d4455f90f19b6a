#pragma once
// Textures of things: the coin face, the rider's helmet and suit (two sets:
// the flat screen look and the headset look), building fronts, smoke, glows
// and the full-screen nitrous wave.
#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace nwc::tex {

// Gold face with a raised rim and star; its outer ring is plain gold for
// the coin's edge.
nw::TextureRef coin_face();

// Helmet, mapped like a sphere about y: u around with 0.5 straight ahead
// (+z), v from the bottom (0) to the crown (1); the visor sits ahead just
// above the middle.
nw::TextureRef helmet(bool headset);

// The suit is an atlas of four parts; each rectangle (u0, v0, u1, v1) is
// wrapped around its limbs (u around with 0.5 in front, v along the limb).
struct RiderAtlas {
  static constexpr glm::vec4 kJacket{0.0f, 0.5f, 0.5f, 1.0f};
  static constexpr glm::vec4 kTrousers{0.5f, 0.5f, 1.0f, 1.0f};
  static constexpr glm::vec4 kGloves{0.0f, 0.0f, 0.5f, 0.5f};
  static constexpr glm::vec4 kBoots{0.5f, 0.0f, 1.0f, 0.5f};
};
nw::TextureRef rider_suit(bool headset);

// Building front: a window grid, four columns and eight floors per repeat.
// By day the walls are light (tint them with vertex colours); by night the
// walls are dark and some windows lit.
nw::TextureRef facade(bool night);

// Soft round puff (white, alpha falls off): smoke.
nw::TextureRef smoke_puff();
// Round glow (white, alpha and brightness fall off): flares, lamps, flames.
nw::TextureRef glow_spot();

}  // namespace nwc::tex
