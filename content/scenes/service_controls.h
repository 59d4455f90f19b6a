#pragma once
// The services' parts of a scene:
// - the banner's place and the banner controller's waiting overlay: a
//   rectangle with a placeholder picture where the advertising manager puts
//   the banner, and a full-screen "please wait" layer with a bar and its
//   percentage that shows while a hide waits out the banner's minimum time;
// - a leaderboard control: a press submits the best score and opens the
//   leaderboard screen;
// - the rewarded-video offer panel and the free-coins promotion panel, and
//   the gamepad status line.
#include <glm/glm.hpp>

namespace nw {
class World;
class SceneObject;
}  // namespace nw
class BannerConroller;
class LeaderBoardCounter;
class RewardVideoPanel;
class freeCoinsADpromotion;
class GamepadConnectivity;

namespace nwc {

struct BannerPlace {
  glm::vec2 anchor{0.5f, 1};  // of the screen, and the rectangle's pivot
  glm::vec2 offset{0, -122};  // canvas units of a 1280x720 reference screen
  glm::vec2 size{400, 56};
};

void build_banner_slot(nw::World& w, BannerConroller& banner, const BannerPlace& place = {});

// A LeaderBoardCounter on its own object, and the button on `control`
// wired to submit the stored best score and show the leaderboard.
LeaderBoardCounter& add_leaderboard(nw::World& w, nw::SceneObject& control);

// The rewarded-video offer as a dialog over `canvas` (a screen-overlay
// canvas of the scene), hidden; `banner` is the scene's banner controller,
// if it has one. Open it by showing its object.
RewardVideoPanel& build_reward_video_panel(nw::World& w, nw::SceneObject& canvas, BannerConroller* banner);

// The free-coins promotion over `canvas`, hidden: its "BACK" and "Download"
// are 3D buttons kept under their on-screen controls, found by a ray from
// the panel's own camera. BACK shows `garage_menu` again (and `pricetag`
// for a bike not yet bought). Open it by showing its object and hiding the
// garage menu.
freeCoinsADpromotion& build_free_coins_panel(nw::World& w, nw::SceneObject& canvas, nw::SceneObject& garage_menu,
                                             nw::SceneObject* pricetag);

// The gamepad status line under `parent`, anchored there.
GamepadConnectivity& add_gamepad_status(nw::World& w, nw::SceneObject& parent, glm::vec2 anchor, glm::vec2 offset);

}  // namespace nwc
