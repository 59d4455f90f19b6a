#pragma once
// Things on the road to pick up or avoid. Each is one object with a
// renderer, centred on its origin (the spawner picks the height), built in
// metres and scaled by units_per_metre at that object.
//
//   "Coin"           gold disc 0.9 across, faces toward +-z (it spins about y)
//   "Magnet"         red U with silver poles, about 1 tall, in the xy plane
//   "NitrousBottle"  blue bottle with a silver valve, about 1 tall
//   "Dynamite25", "Dynamite50", "Dynamite100"
//                    red sticks with a lit fuse: one stick, a bundle of
//                    three, a bundle of seven with a timer
//   "FuelCan"        red jerrycan, about 0.6 tall, its broad sides to +-z
#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::art {

nw::SceneObject& build_coin(nw::World& w, nw::SceneObject& parent, float units_per_metre = 1);
nw::SceneObject& build_magnet(nw::World& w, nw::SceneObject& parent, float units_per_metre = 1);
nw::SceneObject& build_nitrous_bottle(nw::World& w, nw::SceneObject& parent, float units_per_metre = 1);
// size_tag: 25, 50 or 100 (the pickup tags); anything else gives the 25.
nw::SceneObject& build_dynamite(nw::World& w, nw::SceneObject& parent, int size_tag, float units_per_metre = 1);
nw::SceneObject& build_fuel_can(nw::World& w, nw::SceneObject& parent, float units_per_metre = 1);

// The shared meshes (metres). The coin draws with coin(w); the rest are
// vertex-coloured.
nw::MeshRef coin_mesh(nw::World& w);
nw::MeshRef magnet_mesh(nw::World& w);
nw::MeshRef nitrous_bottle_mesh(nw::World& w);
nw::MeshRef dynamite_mesh(nw::World& w, int size_tag);
nw::MeshRef fuel_can_mesh(nw::World& w);

}  // namespace nwc::art
