#pragma once
// Meshes of the menu scene: the garage showroom (its shell with the drive-in
// door, the turntable, the workshop furniture, lamps) and the power-up
// shop's counter. In the ride's units (a bike is about 5.4 long); everything
// stands on y = 0 and is vertex-coloured unless it says otherwise.
#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace nwc::meshes {

// The showroom's size and its drive-in door in the back wall.
struct ShowroomShape {
  float x_min = -40, x_max = 40;  // side walls
  float z_min = -24, z_max = 44;  // front (behind the cameras) and back walls
  float height = 18;
  float door_x_min = -31, door_x_max = -15, door_height = 12;
};

// Walls, ceiling, beams, door frame and skirting: everything but the floor.
nw::MeshRef showroom_shell(const ShowroomShape& s);
// An upward quad of the given size centred on the origin, its uvs spanning
// `repeats` (a textured floor, the forecourt).
nw::MeshRef flat_quad(const glm::vec2& size_xz, const glm::vec2& repeats);
// A quad standing in the x-y plane, facing -z, bottom edge on y = 0 (the
// backdrop through the door, wall posters); uvs 0..1.
nw::MeshRef upright_quad(const glm::vec2& size_xy);
// The turntable: a low dark disc with a steel rim; top at y = 0.12.
nw::MeshRef turntable(float radius);
// Its glowing ring (for an unlit material), just outside the rim.
nw::MeshRef turntable_ring(float radius);
// Workshop furniture.
nw::MeshRef shelf_unit(float width);       // shelves with boxes and cans, 2.5 deep, 10 tall
nw::MeshRef tyre_stack(int tyres);         // tyres lying flat, radius 1.6
nw::MeshRef tool_chest();                  // red roll cab, 6 wide, 5 tall
nw::MeshRef workbench();                   // 10 wide with a vice and tools
nw::MeshRef oil_drums();                   // three drums
nw::MeshRef display_plinth(float radius);  // a round step for a showpiece bike; top at y = 0.9
// Ceiling lamps: the housing (lit) and the glowing face (for an unlit
// material), hanging from y = 0 down.
nw::MeshRef lamp_housing(float length);
nw::MeshRef lamp_face(float length);

// The power-up shop: a long counter and a pedestal for each power-up.
nw::MeshRef shop_counter(float width);  // top at y = 3
nw::MeshRef shop_pedestal();            // top at y = 4
// A unit box in one colour: the magnet level's slots and marks (scaled).
nw::MeshRef mark_slot(const glm::vec4& color);

}  // namespace nwc::meshes
