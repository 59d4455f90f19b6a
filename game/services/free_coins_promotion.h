#pragma once
// The garage's free-coins promotion panel: its one working control, "BACK",
// leads back to the garage. Its buttons are 3D objects found by a ray from
// the panel's camera through the pointer (or pressed by the menu's keys).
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

  // The menu's keys and pad press a 3D button as the pointer does: the
  // release over it acts.
  void OnFocusPress(nw::SceneObject* button) {}
  void OnFocusRelease(nw::SceneObject* button);

 private:
  void pressed(const nw::SceneObject& hit);
};
