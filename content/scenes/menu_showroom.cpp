/*
 * Builds the lit room, the garage's stage inside it, a second set of bikes at the door and the
 * main camera, and returns pointers to the parts that the menu switches later. Positions are
 * shared through a few constants: the turntable and the three drive-in points all derive from the
 * parking point and the drive direction. The camera poses are separate numbers aimed at the same
 * spots, so moving a spot means changing its pose too. Both bike lists are filled in index order,
 * which lets BIKESelection::BIKEIndex pick an entry directly. The showcase and the doorway bikes
 * start hidden.
 */
#include "content/scenes/menu_showroom.h"

#include <string>

#include "content/content_cache.h"
#include "content/meshes/bikes.h"
#include "content/meshes/showroom_meshes.h"
#include "content/ride_tuning.h"
#include "content/scenes/menu_camera_rig.h"
#include "content/templates/template_kit.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/animation_player.h"
#include "game/progression/bike_drive_in.h"
#include "game/progression/garage.h"
#include "game/ride/wheel_spin.h"

namespace nwc {
namespace {

const meshes::ShowroomShape kShape;
// The turntable, and the drive-in's line through it from the door: the bike
// rolls in diagonally and stops turned three quarters to the camera.
constexpr glm::vec3 kPark{4, 0.12f, 15};
// Equal parts +x and -z, about (0.707, 0, -0.707) once normalised, so the distances below are true
// lengths along the path.
const glm::vec3 kDriveDir = glm::normalize(glm::vec3(1, 0, -1));
// Puts the start at about (-37, 0.12, 56): 58 * 0.707 is 41, taken from the park point's x and
// added to its z.
constexpr float kFromOutside = 58;  // start point: well beyond the door
// Puts the last point at about (6.1, 0.12, 12.9).
constexpr float kCreep = 3;         // last parking point past the park point
constexpr float kTurntableRadius = 7;
// The workshop corner the main menu looks at.
constexpr glm::vec3 kShowpiece{24, 0, 16};
// An index into the ride's bikes, counted from zero, so it has to stay below kBikeCount.
constexpr int kShowpieceBike = 5;

// The mesh is looked up by `key`, so parts with the same key share one mesh. A part with other
// dimensions needs a key of its own, as the tyre stacks of five and three have.
nw::SceneObject& part(nw::World& w, nw::SceneObject& parent, const std::string& name, const std::string& key,
                      const std::function<nw::MeshRef()>& make, const nw::MaterialRef& mat, const glm::vec3& at,
                      float yaw = 0) {
  return add_part(w, parent, name, cache(w).mesh(key, make), mat, at, nw::euler(0, yaw, 0));
}

// A garage model of one of the ride's bikes, without its rider: the body
// and both wheels, which WheleRotation spins about their own x axis.
struct Model {
  nw::SceneObject* root;
  nw::SceneObject* front;
  nw::SceneObject* rear;
};
// The root carries no mesh of its own; it is the handle for placing, moving and hiding the whole
// bike, and build_bike_model hangs the parts below it. The rider and the helmet are hidden rather
// than left out, and either may be null.
Model bike_model(nw::World& w, nw::SceneObject& parent, int i, const MenuMaterials& m, const glm::vec3& at, float yaw) {
  nw::SceneObject& root =
      add_part(w, parent, std::string(BIKESelection::bike(i).name), nullptr, nullptr, at, nw::euler(0, yaw, 0));
  const meshes::BikeModel b = meshes::build_bike_model(w, root, i, tuning::kUnitsPerMetre, m.solid);
  for (nw::SceneObject* o : {b.rider, b.helmet})
    if (o) o->set_active(false);
  return {&root, b.front_wheel, b.rear_wheel};
}

// Writes to the current shared settings, not to the world being built, so the values stay in force
// until something else sets them.
void set_the_light() {
  nw::RenderSettings& rs = nw::RenderSettings::current();
  rs.sky = nullptr;
  rs.fog = false;
  rs.sky_floor = -90;
  rs.ambient_color = {0.54f, 0.55f, 0.6f, 1};
  rs.light_direction = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
  rs.light_color = {1.0f, 0.95f, 0.86f, 1};
  rs.light_intensity = 0.95f;
}

void build_room(nw::World& w, nw::SceneObject& room, const MenuMaterials& m) {
  const auto& s = kShape;
  add_part(w, room, "Shell", cache(w).mesh("showroom.shell", [] { return meshes::showroom_shell(kShape); }), m.solid);
  // The floor quad is centred on its position, so it is placed at the middle of the room's extent.
  // Dividing by 12 gives one texture repeat for every 12 units, whatever the size of the room.
  const glm::vec2 floor{s.x_max - s.x_min, s.z_max - s.z_min};
  part(w, room, "Floor", "showroom.floor", [floor] { return meshes::flat_quad(floor, floor / 12.0f); }, m.floor,
       {(s.x_min + s.x_max) / 2, 0, (s.z_min + s.z_max) / 2});
  // Ribbed panels on the back wall either side of the door, and on the side walls.
  const float back = s.z_max - 0.02f, h = s.height - 1.2f;
  // The widths left over on either side of the door opening; each panel is then centred in its own
  // strip.
  const float left_w = s.door_x_min - s.x_min, right_w = s.x_max - s.door_x_max;
  part(w, room, "Back Panels L", "showroom.panels.l",
       [=] {
         return meshes::upright_quad({left_w, h});
       },
       m.walls, {s.x_min + left_w / 2, 0, back});
  part(w, room, "Back Panels R", "showroom.panels.r",
       [=] {
         return meshes::upright_quad({right_w, h});
       },
       m.walls, {s.door_x_max + right_w / 2, 0, back});
  const float depth = s.z_max - s.z_min;
  // Both side walls use one mesh, as their sizes are equal. An upright quad faces -z, so a yaw of
  // -90 turns the left one towards +x and 90 turns the right one towards -x, both into the room.
  part(
      w, room, "Side Panels L", "showroom.panels.side",
      [=] {
        return meshes::upright_quad({depth, h});
      },
      m.walls, {s.x_min + 0.02f, 0, (s.z_min + s.z_max) / 2}, -90);
  part(
      w, room, "Side Panels R", "showroom.panels.side",
      [=] {
        return meshes::upright_quad({depth, h});
      },
      m.walls, {s.x_max - 0.02f, 0, (s.z_min + s.z_max) / 2}, 90);

  // Lamps in rows under the beams, each with its pool of light below.
  for (float x : {-22.0f, 4.0f, 26.0f})
    for (float z : {2.0f, 26.0f}) {
      const glm::vec3 at{x, s.height - 1.2f, z};
      part(
          w, room, "Lamp", "showroom.lamp", [] { return meshes::lamp_housing(10); }, m.solid, at);
      part(
          w, room, "Lamp Face", "showroom.lamp.face", [] { return meshes::lamp_face(10); }, m.glow, at);
      // Lies 0.03 above the floor to keep clear of its surface. Pools are 26 deep and the rows 24
      // apart, so the two rows overlap by 2, from z 13 to 15.
      part(w, room, "Light Pool", "showroom.pool",
           [] {
             return meshes::flat_quad({22, 26}, {1, 1});
           },
           m.pool, {x, 0.03f, z});
    }

  // The workshop corner: showpiece on its plinth, shelves, tyres, tools.
  part(
      w, room, "Plinth", "showroom.plinth", [] { return meshes::display_plinth(5.5f); }, m.solid, kShowpiece);
  part(
      w, room, "Plinth Pool", "showroom.pool.small",
      [] {
        return meshes::flat_quad({18, 18}, {1, 1});
      },
      m.pool, kShowpiece + glm::vec3(0, 0.95f, 0));
  // The showpiece turns slowly on its plinth.
  nw::SceneObject& stand = add_part(w, room, "Showpiece", nullptr, nullptr, kShowpiece + glm::vec3(0, 0.9f, 0));
  bike_model(w, stand, kShowpieceBike, m, glm::vec3(0), 0);
  auto& turn = stand.add<nw::AnimationPlayer>();
  std::vector<nw::PoseKey> keys;
  // Keys every 6 seconds, a quarter turn apart, make one turn in 24 seconds. The yaw runs from -40
  // to -400 degrees, which is the same pose again, so the loop has no jump.
  for (int i = 0; i <= 4; ++i) {
    nw::PoseKey k;
    k.time = 6.0f * float(i);
    k.rotation = nw::euler(0, -40.0f - 90.0f * float(i), 0);
    keys.push_back(k);
  }
  turn.add_clip(nw::AnimationClip::keyframes("Turn", keys, nw::kPoseRotation));
  turn.default_clip = "Turn";
  turn.unscaled_time = true;
  part(
      w, room, "Shelves", "showroom.shelves", [] { return meshes::shelf_unit(14); }, m.solid, {s.x_max - 1.8f, 0, 30},
      90);
  part(
      w, room, "Shelves 2", "showroom.shelves", [] { return meshes::shelf_unit(14); }, m.solid, {s.x_max - 1.8f, 0, 4},
      90);
  part(w, room, "Tyres", "showroom.tyres5", [] { return meshes::tyre_stack(5); }, m.solid, {s.x_max - 4, 0, 40});
  part(w, room, "Tyres 2", "showroom.tyres3", [] { return meshes::tyre_stack(3); }, m.solid, {s.x_max - 7.6f, 0, 41});
  part(
      w, room, "Tool Chest", "showroom.chest", [] { return meshes::tool_chest(); }, m.solid, {14, 0, s.z_max - 2}, 180);
  part(
      w, room, "Workbench", "showroom.bench", [] { return meshes::workbench(); }, m.solid, {-4, 0, s.z_max - 2.2f},
      180);
  part(w, room, "Drums", "showroom.drums", [] { return meshes::oil_drums(); }, m.solid, {s.x_min + 3, 0, 36});
  part(
      w, room, "Shelves 3", "showroom.shelves", [] { return meshes::shelf_unit(14); }, m.solid, {s.x_min + 1.8f, 0, 14},
      -90);
  // Outside the door: the forecourt and the world beyond.
  part(w, room, "Forecourt", "showroom.forecourt",
       [] {
         return meshes::flat_quad({140, 120}, {1, 1});
       },
       m.forecourt, {-23, -0.01f, s.z_max + 60});
  // Stands on its lower edge at y -40 and reaches up to 70, so its foot is hidden below the
  // ground. The forecourt runs 120 out from the back wall and the backdrop stands at 110, so it
  // covers the forecourt's far edge.
  part(w, room, "Outdoors", "showroom.backdrop",
       [] {
         return meshes::upright_quad({260, 110});
       },
       m.backdrop, {-23, -40, s.z_max + 110});
}

}  // namespace

ShowroomRefs build_showroom(nw::World& w, const MenuMaterials& m) {
  set_the_light();
  ShowroomRefs refs;
  nw::SceneObject& room = w.create("Showroom");
  build_room(w, room, m);

  nw::SceneObject& showcase = w.create("Showcase", &room);
  refs.showcase = &showcase;
  // The turntable stands on the floor at y 0. The parking point is 0.12 higher, and the bikes are
  // placed at that height.
  part(
      w, showcase, "Turntable", "showroom.turntable", [] { return meshes::turntable(kTurntableRadius); }, m.solid,
      kPark - glm::vec3(0, 0.12f, 0));
  part(
      w, showcase, "Turntable Ring", "showroom.ring", [] { return meshes::turntable_ring(kTurntableRadius); }, m.accent,
      kPark - glm::vec3(0, 0.12f, 0));
  nw::SceneObject& first = w.create("FirstPosition", &showcase);
  first.transform().set_position(kPark - kDriveDir * kFromOutside);
  nw::SceneObject& park = w.create("parkposition", &showcase);
  park.transform().set_position(kPark);
  nw::SceneObject& last = w.create("LastParkPostion", &showcase);
  last.transform().set_position(kPark + kDriveDir * kCreep);

  // Turns a model that faces +z into the drive direction: atan2(0.707, -0.707) is 135 degrees.
  const float yaw = glm::degrees(std::atan2(kDriveDir.x, kDriveDir.z));
  for (int i = 0; i < BIKESelection::kBikeCount; ++i) {
    // Takes a world position as a local one, which holds because Showroom and Showcase both stay
    // at the origin. Moving either would shift the bikes away from their path.
    Model b = bike_model(w, showcase, i, m, first.transform().position(), yaw);
    b.front->add<WheleRotation>();
    b.rear->add<WheleRotation>();
    auto& move = b.root->add<BikeMove>();
    move.FirstPosition = first.transform();
    move.parkposition = park.transform();
    move.LastParkPostion = last.transform();
    move.WheelFront = b.front;
    move.WheelBack = b.rear;
    // Sets each bike's own flag while the showcase is still active. When the showcase is hidden
    // and shown again, the selected bike is the one that appears.
    b.root->set_active(i == BIKESelection::BIKEIndex);
    refs.bikes.push_back(b.root);
  }
  showcase.set_active(false);  // shown with the garage

  // A child of the room and not of the showcase, so a bike here can be seen while the garage's
  // stage is hidden.
  nw::SceneObject& doorway = w.create("Doorway", &room);
  for (int i = 0; i < BIKESelection::kBikeCount; ++i) {
    Model b = bike_model(w, doorway, i, m, {-21, 0.12f, 32}, 30);
    b.root->set_active(false);
    refs.doorway_bikes.push_back(b.root);
  }

  nw::SceneObject& cam_obj = w.create("Main Camera");
  cam_obj.tag = "MainCamera";
  auto& cam = cam_obj.add<nw::Camera>();
  cam.near_clip = 0.5f;
  cam.far_clip = 400;
  cam.clear_mode = nw::ClearMode::Color;
  cam.clear_color = {0.05f, 0.06f, 0.08f, 1};
  auto& rig = cam_obj.add<MenuCameraRig>();
  // Each pose is a camera position followed by the point it looks at. The menu pose aims beside
  // the showpiece at x 24, and the garage pose close to the parking point at x 4; the upgrade pose
  // aims at x 8.2, which puts the parked bike off centre.
  rig.menu = {{15.5f, 4.8f, 7}, {23.5f, 2.0f, 16}};
  rig.garage = {{1.5f, 6.5f, -4}, {3.2f, 2.0f, 15.5f}};
  rig.upgrade = {{9.5f, 6.2f, -2}, {8.2f, 2.2f, 15.5f}};
  rig.selection = {{-11, 5.0f, 14}, {-21, 0.5f, 38}};
  // Starts the camera in the menu pose, so the first frame is already framed. The position comes
  // first because look_at works out the direction from it.
  cam_obj.transform().set_position(rig.menu.position);
  cam_obj.transform().look_at(rig.menu.look_at);
  refs.camera = &cam_obj;
  refs.rig = &rig;
  return refs;
}

}  // namespace nwc
