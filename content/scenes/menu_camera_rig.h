#pragma once
// Moves the menu's camera between its views as the panels change: the
// workshop corner behind the main menu, the turntable behind the garage and
// the selection, the turntable from further left while the upgrade panel
// covers the right of the screen, the open door before a ride. It eases on real time and sways a little
// at rest, and widens the view on narrow screens so the bike stays whole.
// While the power-up shop's own camera draws, this one rests.
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace nwc {

// The vertical field of view that keeps at least `min_hfov` degrees across
// on a screen of this aspect, and never less than `base_fov`.
float fov_keeping_width(float base_fov, float min_hfov, float aspect);

// Widens its camera's view on narrow screens (the power-up shop).
class KeepWidthInView : public nw::Behaviour {
  NW_COMPONENT(KeepWidthInView, nw::Behaviour)
 public:
  float base_fov = 40;
  float min_hfov = 70;
  static void reflect(nw::ClassBuilder<KeepWidthInView>& b) {
    b.field("base_fov", &KeepWidthInView::base_fov).field("min_hfov", &KeepWidthInView::min_hfov);
  }
  void late_update() override;
};

struct CameraPose {
  glm::vec3 position{0};
  glm::vec3 look_at{0, 0, 1};
};

class MenuCameraRig : public nw::Behaviour {
  NW_COMPONENT(MenuCameraRig, nw::Behaviour)
 public:
  CameraPose menu, garage, upgrade, selection;
  float base_fov = 42;  // vertical degrees on a 16:9 screen
  float min_hfov = 66;  // the horizontal view never gets narrower than this
  nw::Ref<nw::SceneObject> garagePanel, upgradePanel, selectionPanel, vrSelectionPanel, shop;

  static void reflect(nw::ClassBuilder<MenuCameraRig>& b);

  void start() override;
  void late_update() override;

  // The pose the panels on screen ask for now.
  const CameraPose& wanted() const;

 private:
  CameraPose now_;
  bool placed_ = false;
};

}  // namespace nwc
