#pragma once
// Things on the road to pick up or avoid, built in metres and centred on
// their origin (one copy of each per world; the pickup templates scale and
// place them on their objects):
//
//   coin             gold disc 0.9 across, faces toward +-z (it spins about
//                    y); draws with materials::coin(w), the rest are
//                    vertex-coloured
//   magnet           red U with silver poles, about 1 tall, in the xy plane
//   nitrous bottle   blue bottle with a silver valve, about 1 tall
//   dynamite         red sticks with a lit fuse: one stick (tag 25), a bundle
//                    of three (50), a bundle of seven with a timer (100)
//   fuel can         red jerrycan, about 0.6 tall, its broad sides to +-z
#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

nw::MeshRef coin_mesh(nw::World& w);
nw::MeshRef magnet_mesh(nw::World& w);
nw::MeshRef nitrous_bottle_mesh(nw::World& w);
// size_tag: 25, 50 or 100 (the pickup tags); anything else gives the 25.
nw::MeshRef dynamite_mesh(nw::World& w, int size_tag);
nw::MeshRef fuel_can_mesh(nw::World& w);

}  // namespace nwc::meshes
