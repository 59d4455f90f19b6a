#pragma once
// Roadside props, built in metres, standing on y = 0 around their origin,
// each a shared mesh (cached per world). The environments merge many of
// them into one mesh per strip of road (environments.h); the road blocks
// place them one by one (content/templates/scenery.h).
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

enum class TreeKind { Broadleaf, Pine, Birch, SnowPine };
inline constexpr int kTreeKindCount = 4;

// Low-poly, flat shaded. Broadleaf about 7 tall, pines 8, birch 9.
nw::MeshRef tree_mesh(nw::World& w, TreeKind kind);
// Three shapes (variant 0..2), about 1.5 to 2.5 across; snowy ones have white tops.
nw::MeshRef rock_mesh(nw::World& w, int variant, bool snowy = false);
nw::MeshRef cactus_mesh(nw::World& w);                       // saguaro, about 5 tall
nw::MeshRef bush_mesh(nw::World& w, bool dry);               // about 1.5 across
nw::MeshRef snowbank_mesh(nw::World& w);                     // a low white ridge 6 long along z
nw::MeshRef dune_mesh(nw::World& w);                         // a smooth sand mound 40 long, 5 high
nw::MeshRef street_lamp_mesh(nw::World& w);                  // 8 tall, its arm reaching toward -x
inline constexpr glm::vec3 kStreetLampHead{-1.6f, 7.7f, 0};  // under the lamp head
// A two-sided halo quad for glow_additive (3.5 across, facing +-z).
nw::MeshRef lamp_halo_mesh(nw::World& w);
nw::MeshRef fence_mesh(nw::World& w, float length);  // posts and rails along z

// A block of flats: its walls take the building_front material's window
// grid (draw with building_front(w, night)), tinted by `variant`.
nw::MeshRef building_mesh(nw::World& w, int variant);
// Building size in metres (width x, height, depth z) for that variant.
glm::vec3 building_size(int variant);

// Along a road block of `length` (scene units, centred, along z): rails at
// x = +-x on posts every 10 units; `count` street lamps `height` tall on
// alternate sides at x = +-x, each arm over the road.
nw::MeshRef guard_rails_mesh(nw::World& w, float length, float x);
nw::MeshRef street_lamps_mesh(nw::World& w, float length, float x, float height, int count);
// A roadside billboard in scene units, 18 wide on two posts with its poster
// toward -z and a plinth on top (18.1 high) for a show bike.
nw::MeshRef billboard_mesh(nw::World& w, const glm::vec4& board);

}  // namespace nwc::meshes
