#pragma once
// The screen the interface lays out against: Screen's size in pixels
// (1280x720 headless unless set), as floats.
#include <glm/glm.hpp>

namespace nw {

glm::vec2 ui_screen_size();

}  // namespace nw
