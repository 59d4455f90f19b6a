#pragma once
// The road block's flat surfaces, vertex-coloured white so their materials'
// textures give the look, and laid in cells no larger than tuning::kFlatCell
// so the per-vertex fog stays true across them. Centred on the block's
// origin, running along z; one copy of each per world.
#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

// Kerb to kerb across x, the texture repeating every `dash_cycle` along z.
nw::MeshRef road_surface_mesh(nw::World& w, float half_width, float length, float dash_cycle);
// Both verges, x from +-inner to +-outer, a little below the road; the
// texture repeats every 20 units.
nw::MeshRef verge_mesh(nw::World& w, float inner, float outer, float length);
// The canal's water, the texture repeating every 25 units.
nw::MeshRef water_mesh(nw::World& w, float width, float length);

}  // namespace nwc::meshes
