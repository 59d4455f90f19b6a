#include "content/scenes/menu_wiring.h"

#include "engine/ui/ui_screen.h"

namespace nwc {

void ExpandToFit::fit() {
  auto* c = object().get<nw::Canvas>();
  if (!c) return;
  const glm::vec2 s = nw::ui_screen_size();
  if (!(s.x > 0 && s.y > 0)) return;
  const float ref = c->reference_resolution.x / c->reference_resolution.y;
  c->match_width_or_height = s.x / s.y > ref ? 1.0f : 0.0f;
}

}  // namespace nwc
