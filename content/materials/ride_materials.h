#pragma once
// The ride scene's materials over its procedural textures (no image files;
// content/textures/ride_textures.h). Vertex-coloured meshes share the plain
// white ones.
#include "engine/render/material.h"

namespace nwc {

struct RideMaterials {
  nw::MaterialRef solid;  // lit, white: vertex colours give the look
  nw::MaterialRef unlit;  // backdrop mountains
  nw::MaterialRef glow;   // additive: flames, fireballs
  nw::MaterialRef smoke;  // alpha-blended: smoke puffs (vertex alpha)
  nw::MaterialRef road;   // asphalt with lane markings
  nw::MaterialRef grass;
  nw::MaterialRef water;   // two ripple layers ("_MainTex" and "_DetailTex") that scroll
  nw::MaterialRef clouds;  // unlit, alpha-blended cloud band
  nw::MaterialRef sky;     // the backdrop drawn behind everything

  // Built on every call: materials belong to the scene that uses them.
  static RideMaterials make();
};

// Render queue of opaque backdrops (the mountain ring): after all other
// opaque and alpha-tested geometry, before the sky.
inline constexpr int kBackdropOpaqueQueue = 2499;

}  // namespace nwc
