#pragma once
// The garage showroom of the menu scene, a lit 3D stage:
//
//   Showroom            the shell with its drive-in door, the tiled floor,
//                       lamps and their pools of light, the sunny forecourt
//                       and sky beyond the door, the workshop corner with a
//                       showpiece bike on its plinth
//     Showcase          the garage's stage (BIKESelection._showcase): the
//                       turntable, the drive-in path's three points and the
//                       six bikes of the ride (the same meshes, without their
//                       rider), each with BikeMove and WheleRotation on its
//                       wheels; only the selected one is shown
//     Doorway           a model of each bike at the door, facing the road,
//                       shown one at a time before a ride
//   Main Camera         tagged "MainCamera"; MenuCameraRig moves it between
//                       the workshop corner (main menu) and the turntable
//
// Building it also sets the process-wide light, fog (none) and sky (none).
#include <vector>

#include "content/materials/menu_materials.h"

namespace nw {
class SceneObject;
class World;
}  // namespace nw

namespace nwc {

class MenuCameraRig;

struct ShowroomRefs {
  nw::SceneObject* showcase = nullptr;
  std::vector<nw::SceneObject*> bikes;  // garage order
  // The same bikes standing in the doorway, facing out, all hidden: the
  // selection shows the chosen one there.
  std::vector<nw::SceneObject*> doorway_bikes;
  nw::SceneObject* camera = nullptr;
  MenuCameraRig* rig = nullptr;
};

ShowroomRefs build_showroom(nw::World& w, const MenuMaterials& mats);

}  // namespace nwc
