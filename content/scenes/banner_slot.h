#pragma once
// The banner's place in a scene and the banner controller's waiting overlay:
// a rectangle with a placeholder picture where the advertising manager puts
// the banner, and a full-screen "please wait" layer with a bar and its
// percentage that shows while a hide waits out the banner's minimum time.
#include <glm/glm.hpp>

namespace nw {
class World;
}
class BannerConroller;

namespace nwc {

struct BannerPlace {
  glm::vec2 anchor{0.5f, 1};  // of the screen, and the rectangle's pivot
  glm::vec2 offset{0, -122};  // canvas units of a 1280x720 reference screen
  glm::vec2 size{400, 56};
};

void build_banner_slot(nw::World& w, BannerConroller& banner, const BannerPlace& place = {});

}  // namespace nwc
