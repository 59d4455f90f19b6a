/*
 * Asks Screen on each call, so no old size lingers.
 */
#include "engine/ui/ui_screen.h"

#include "engine/render/screen.h"

namespace nw {

glm::vec2 ui_screen_size() { return {float(Screen::width()), float(Screen::height())}; }

}  // namespace nw
