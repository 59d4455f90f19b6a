#pragma once
// The garage's free-coins promotion panel: its one working control, "BACK",
// leads back to the garage. Its buttons are 3D objects found by a ray from
// the panel's camera through the pointer.
#include "engine/core/world.h"
#include "engine/render/camera.h"

class freeCoinsADpromotion : public nw::Behaviour {
  NW_COMPONENT(freeCoinsADpromotion, nw::Behaviour)
 public:
  static constexpr float kRayLength = 500;

  nw::Ref<nw::SceneObject> BIKESelectionMenu;  // the garage menu to return to
  nw::Ref<nw::SceneObject> pricetag;           // the garage's price tag
  nw::Ref<nw::Camera> uiCamera;                // camera of the panel's buttons

  static void reflect(nw::ClassBuilder<freeCoinsADpromotion>& b);

  void update() override;
};
