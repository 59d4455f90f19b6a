#pragma once
// The services' parts of a scene:
// - the banner's place and the banner controller's waiting overlay: a
//   rectangle with a placeholder picture where the advertising manager puts
//   the banner, and a full-screen "please wait" layer with a bar and its
//   percentage that shows while a hide waits out the banner's minimum time;
// - a leaderboard control: a press submits the best score and opens the
//   leaderboard screen.
#include <glm/glm.hpp>

namespace nw {
class World;
class SceneObject;
}  // namespace nw
class BannerConroller;
class LeaderBoardCounter;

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

}  // namespace nwc
