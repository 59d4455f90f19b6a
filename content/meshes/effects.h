#pragma once
// Effects, built in metres around their origin (one copy of each per world).
//
//   explosion shells  three additive lumpy spheres: 0 the white-yellow core
//                     (radius 0.5), 1 the orange flame (0.85), 2 the deep red
//                     outer shell (1.2); grow and fade them as the blast plays
//   explosion smoke   dark puffs rising from the blast (vertex alpha)
//   brake smoke       grey puffs trailing behind (-z) the origin, for the
//                     textured smoke material
//   nitrous flame     an additive blue cone from the origin toward -z, 1 long
#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

nw::MeshRef explosion_shell_mesh(nw::World& w, int shell);  // 0 core, 1 flame, 2 outer
nw::MeshRef explosion_smoke_mesh(nw::World& w);
nw::MeshRef brake_smoke_mesh(nw::World& w);
nw::MeshRef nitrous_flame_mesh(nw::World& w);

}  // namespace nwc::meshes
