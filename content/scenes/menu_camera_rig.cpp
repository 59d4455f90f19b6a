/*
 * Picks a camera pose from the panels that are showing, eases the camera towards it each frame and
 * sets a field of view to suit the screen's shape. The eased pose is kept between frames, so a
 * change of panel in mid-move bends the path instead of jumping.
 */
#include "content/scenes/menu_camera_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/math/math.h"

namespace nwc {
namespace {
bool shown(const nw::Ref<nw::SceneObject>& o) { return o && o->active_in_hierarchy(); }
}  // namespace

float fov_keeping_width(float base_fov, float min_hfov, float aspect) {
  // Written this way round, the test also turns away a NaN aspect, along with zero and negatives.
  if (!(aspect > 0)) return base_fov;
  // For 66 degrees across, a 4:3 screen needs about 52 vertical, while 16:9 needs about 40 and so
  // keeps a base of 42.
  const float need = glm::degrees(2 * std::atan(std::tan(glm::radians(min_hfov) / 2) / aspect));
  return std::max(base_fov, need);
}

void KeepWidthInView::late_update() {
  if (auto* cam = object().get<nw::Camera>()) cam->field_of_view = fov_keeping_width(base_fov, min_hfov, cam->aspect());
}

void MenuCameraRig::reflect(nw::ClassBuilder<MenuCameraRig>& b) {
  b.field("garagePanel", &MenuCameraRig::garagePanel)
      .field("upgradePanel", &MenuCameraRig::upgradePanel)
      .field("selectionPanel", &MenuCameraRig::selectionPanel)
      .field("vrSelectionPanel", &MenuCameraRig::vrSelectionPanel)
      .field("shop", &MenuCameraRig::shop)
      .field("base_fov", &MenuCameraRig::base_fov);
}

const CameraPose& MenuCameraRig::wanted() const {
  // The order decides when several panels are active: upgrade wins over garage, and garage over
  // selection.
  if (shown(upgradePanel)) return upgrade;
  if (shown(garagePanel)) return garage;
  if (shown(selectionPanel) || shown(vrSelectionPanel)) return selection;
  return menu;
}

void MenuCameraRig::start() {
  now_ = wanted();
  placed_ = true;
}

void MenuCameraRig::late_update() {
  nw::Camera* cam = object().get<nw::Camera>();
  if (!cam) return;
  const bool resting = shown(shop);
  if (cam->enabled() == resting) cam->set_enabled(!resting);
  if (resting) return;

  const CameraPose& goal = wanted();
  if (!placed_) {
    now_ = goal;
    placed_ = true;
  }
  // Ease on real time: the menus run at any time scale a ride left behind.
  const float k = 1 - std::exp(-4.5f * nw::unscaled_delta_time());
  now_.position += (goal.position - now_.position) * k;
  now_.look_at += (goal.look_at - now_.look_at) * k;
  const float t = float(nw::real_time());
  // Added to the placed position only, never to now_, so the sway cannot build up.
  const glm::vec3 sway{0.35f * std::sin(t * 0.31f), 0.18f * std::sin(t * 0.47f + 1), 0};
  transform().set_position(now_.position + sway);
  transform().look_at(now_.look_at);

  // Narrow screens get a taller view, so the bike stays whole.
  cam->field_of_view = fov_keeping_width(base_fov, min_hfov, cam->aspect());
}

}  // namespace nwc
