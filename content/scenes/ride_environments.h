#pragma once
// The ride's five roadside environments (countryside, desert, city, snow,
// night), one of which GenerateRM shows when the ride starts.
//
//   Environments         GenerateRM (RMS, skyboxPlane, skies)
//     "<Environment>"    hidden switch: EnvironmentStrips
//   Road Block k
//     "<Environment>"    hidden strip of ground and props beyond the canal,
//                        leapfrogging with its block
//   Sky
//     "SkyBackdrop<E>"   hidden ring of distant scenery following the camera
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/world.h"

class GenerateRM;

namespace nwc {

// Mirrors its object's activation onto the strips laid along the road
// blocks (a strip can't live under the switch: it has to move with its
// block), and brings the fog to the environment's horizon colour.
class EnvironmentStrips : public nw::Behaviour {
  NW_COMPONENT(EnvironmentStrips, nw::Behaviour)
 public:
  std::vector<nw::Ref<nw::SceneObject>> strips;
  glm::vec4 fogColor{1, 1, 1, 1};
  static void reflect(nw::ClassBuilder<EnvironmentStrips>& b) {
    b.field("strips", &EnvironmentStrips::strips).field("fogColor", &EnvironmentStrips::fogColor);
  }
  void on_enable() override;
  void on_disable() override;

 private:
  void show(bool on);
};

// Lays every environment along `blocks` and around `sky`, all hidden, and
// adds the GenerateRM that picks one.
GenerateRM& make_ride_environments(nw::World& w, const std::vector<nw::SceneObject*>& blocks, nw::SceneObject& sky);

}  // namespace nwc
