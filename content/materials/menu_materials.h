#pragma once
// The menu scene's materials. Vertex-coloured meshes share the plain ones;
// the glowing parts (lamp faces, the turntable's ring, the door light) are
// unlit so they read as light sources in a scene lit by one sun.
#include "engine/render/material.h"

namespace nwc {

struct MenuMaterials {
  nw::MaterialRef solid;      // lit, white: vertex colours give the look
  nw::MaterialRef glow;       // unlit white: lamp faces
  nw::MaterialRef accent;     // unlit orange: the turntable's ring, neon strips
  nw::MaterialRef floor;      // lit polished concrete, tiled
  nw::MaterialRef walls;      // lit ribbed panels
  nw::MaterialRef backdrop;   // unlit: the sunny world beyond the door
  nw::MaterialRef pool;       // additive: pools of light on the floor
  nw::MaterialRef forecourt;  // lit asphalt outside the door

  // Built on every call: materials belong to the scene that uses them.
  static MenuMaterials make();
};

}  // namespace nwc
