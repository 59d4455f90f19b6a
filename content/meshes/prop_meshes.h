#pragma once
// Meshes of the ride's pickups, roadside props, road surfaces, backdrop and
// effects. Pickups are built around their object's origin at the height the
// spawner puts them (coins at 3, power-ups at 5, dynamite and fuel at 1), so
// their visuals rest where they should; trees and rocks stand on y = 0.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace nwc::meshes {

// ---- pickups
nw::MeshRef coin();
nw::MeshRef magnet(float drop);  // drawn `drop` units below its origin
nw::MeshRef nitrous_bottle(float drop);
nw::MeshRef dynamite(int size);  // 25, 50 or 100: one stick, a bundle, a crate
nw::MeshRef fuel_can();

// ---- roadside
enum class TreeKind : uint8_t { Pine, Round, Birch };
nw::MeshRef tree(TreeKind kind, float height);
nw::MeshRef rock(float size, uint32_t seed);
nw::MeshRef billboard(const glm::vec4& board);   // a board on two posts with a plinth on top
nw::MeshRef guard_rails(float length, float x);  // both sides at +-x, posts every 10 units
nw::MeshRef street_lamps(float length, float x, int count);

// ---- road and ground (white: the materials' textures give the look)
nw::MeshRef road_surface(float half_width, float length, float dash_cycle);
nw::MeshRef ground(float inner, float outer, float length);  // grass on both sides, x from +-inner to +-outer
nw::MeshRef water_strip(float width, float length);

// ---- backdrop, centred on the origin
nw::MeshRef mountain_ring(float radius);
nw::MeshRef cloud_ring(float radius);

// ---- effects
nw::MeshRef fireball();
nw::MeshRef smoke_cloud();

}  // namespace nwc::meshes
