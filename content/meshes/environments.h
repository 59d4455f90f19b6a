#pragma once
// The five roadside environments (countryside, desert, city, snow, night):
// for each a strip of roadside to lay along a road block, a sky backdrop
// and the Sky material (content/materials/world_materials.h: materials::sky(w, e)).
//
// A strip is centred on its origin like a road block: ground on both sides
// from the road's edge outward and props merged into one mesh per strip
// (one draw per material; every strip of an environment shares it). Props
// repeat from strip to strip, so strips tile along the road.
//
//   "<Environment name>"   root
//     "Ground"             both sides, the environment's ground texture
//     "Props"              trees, rocks, buildings, lamps... (submeshes:
//                          painted props, then building fronts, then
//                          lamp glows, whichever the environment has)
#include "content/environment_kind.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace nwc::meshes {

struct StripSize {
  float length = 200;          // scene units along z
  float road_half_width = 10;  // scene units from the centre line to where the ground starts
  float ground_width = 300;    // scene units of ground beyond that, each side
  float units_per_metre = 1;   // props are sized in metres
};

nw::SceneObject& build_environment(nw::World& w, nw::SceneObject& parent, Environment e, const StripSize& size);

// The distant scenery around the view: an inward-facing ring of `radius`
// and `height` (scene units) standing on y = -height / 10, centred on its
// origin (keep it around the camera). Named "SkyBackdrop<Environment>".
nw::SceneObject& build_sky_backdrop(nw::World& w, nw::SceneObject& parent, Environment e, float radius, float height);
nw::MeshRef environment_ground_mesh(nw::World& w, Environment e, const StripSize& size);
nw::MeshRef environment_props_mesh(nw::World& w, Environment e, const StripSize& size);
// The props mesh's materials, one per submesh.
std::vector<nw::MaterialRef> environment_props_materials(nw::World& w, Environment e);

// The ride's far backdrop around the camera, in scene units, facing inward:
// two ranges of mountains (drawn unlit), and a band of clouds from 150 to
// 300 whose texture repeats six times around.
nw::MeshRef mountain_ring_mesh(nw::World& w, float radius);
nw::MeshRef cloud_ring_mesh(nw::World& w, float radius);

}  // namespace nwc::meshes
