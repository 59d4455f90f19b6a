#pragma once
// The game's shared materials and textures, one of each per world (see
// content/content_cache.h). Most models are coloured per vertex and share one lit
// material, so every clone of every prop draws with the same material.
#include <vector>

#include "content/environment_kind.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace nwc::materials {

// Vertex colours, lit / unlit / glowing (additive: black is invisible).
nw::MaterialRef vertex_lit(nw::World& w);
nw::MaterialRef vertex_unlit(nw::World& w);
nw::MaterialRef vertex_additive(nw::World& w);
// Additive with a soft round glow texture (lamp halos, flares).
nw::MaterialRef glow_additive(nw::World& w);
// Grey puffs, alpha-blended.
nw::MaterialRef smoke(nw::World& w);

nw::MaterialRef ground(nw::World& w, Environment e);
// The Sky material (gradient) and the far backdrop strip of an environment.
nw::MaterialRef sky(nw::World& w, Environment e);
nw::MaterialRef backdrop(nw::World& w, Environment e);
nw::MaterialRef coin(nw::World& w);
nw::MaterialRef building_front(nw::World& w, bool night);

// The rider's two materials, shared by every bike: the ride camera switches
// their main textures between the flat and the headset set. They start
// with the flat set.
nw::MaterialRef helmet_material(nw::World& w);
nw::MaterialRef rider_material(nw::World& w);
// One set: element 0 the helmet, element 1 the rider (the camera's
// helmet-and-rider arrays).
std::vector<nw::TextureRef> helmet_and_rider(nw::World& w, bool headset);

}  // namespace nwc::materials
