#pragma once
// Effects, built in metres and scaled by units_per_metre at their root.
//
//   "Explosion"      three additive shells: "Core" (white-yellow, radius
//                    0.5), "Flame" (orange, 0.85), "Outer" (deep red, 1.2);
//                    grow and fade them as the blast plays
//   "BrakeSmoke"     grey transparent puffs trailing behind (-z) the origin
//   "NitrousFlame"   additive blue cone from the origin toward -z, 1 long
//   "SpeedLines"     additive streaks on a tube around the z axis (radius
//                    2.5 to 5, z 0 to 30): put it in front of the camera
//   "NitrousWave"    a 2 x 2 transparent quad facing -z: the full-screen
//                    wave, sized to cover the view in front of a camera
#include "engine/core/world.h"
#include "engine/render/mesh.h"

namespace nwc::art {

struct ExplosionModel {
  nw::SceneObject* root = nullptr;
  nw::SceneObject* core = nullptr;
  nw::SceneObject* flame = nullptr;
  nw::SceneObject* outer = nullptr;
};
ExplosionModel build_explosion(nw::World& w, nw::SceneObject& parent, float units_per_metre = 1);
nw::SceneObject& build_brake_smoke(nw::World& w, nw::SceneObject& parent, float units_per_metre = 1);
nw::SceneObject& build_nitrous_flame(nw::World& w, nw::SceneObject& parent, float units_per_metre = 1);
nw::SceneObject& build_speed_lines(nw::World& w, nw::SceneObject& parent, float units_per_metre = 1);
nw::SceneObject& build_nitrous_wave(nw::World& w, nw::SceneObject& parent);

nw::MeshRef explosion_shell_mesh(nw::World& w, int shell);  // 0 core, 1 flame, 2 outer
nw::MeshRef brake_smoke_mesh(nw::World& w);
nw::MeshRef nitrous_flame_mesh(nw::World& w);
nw::MeshRef speed_lines_mesh(nw::World& w);

}  // namespace nwc::art
