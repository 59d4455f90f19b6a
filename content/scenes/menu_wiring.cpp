#include "content/scenes/menu_wiring.h"

#include "engine/ui/ui_screen.h"
#include "game/progression/garage.h"

namespace nwc {

void ShowSelectedBike::on_enable() {
  for (size_t i = 0; i < models.size(); ++i)
    if (auto* m = models[i].get()) m->set_active(int(i) == BIKESelection::BIKEIndex);
}

void ShowSelectedBike::on_disable() {
  for (const auto& m : models)
    if (auto* o = m.get()) o->set_active(false);
}

void ExpandToFit::fit() {
  auto* c = object().get<nw::Canvas>();
  if (!c) return;
  const glm::vec2 s = nw::ui_screen_size();
  if (!(s.x > 0 && s.y > 0)) return;
  const float ref = c->reference_resolution.x / c->reference_resolution.y;
  c->match_width_or_height = s.x / s.y > ref ? 1.0f : 0.0f;
}

}  // namespace nwc
