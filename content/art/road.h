#pragma once
// A block of road: the asphalt surface, centred on its origin, running
// from z = -length/2 to +length/2 at y = 0, kerb to kerb across x. Sizes in
// scene units; the texture repeats every layout.tile_length along the road.
#include "content/textures/ground_textures.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::art {

// "RoadSurface" under the parent.
nw::SceneObject& build_road_block(nw::World& w, nw::SceneObject& parent, float length,
                                  const tex::RoadLayout& layout = {});
nw::MeshRef road_mesh(nw::World& w, float length, const tex::RoadLayout& layout = {});

}  // namespace nwc::art
