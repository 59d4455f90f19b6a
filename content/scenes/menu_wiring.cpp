/*
 * Small components that keep menu objects in step with the selected bike, the stored counts and
 * the screen's shape. Those with a late_update compare first and write only on a difference, so
 * they can run each frame without needless changes.
 */
#include "content/scenes/menu_wiring.h"

#include "engine/store/pref_store.h"
#include "engine/ui/ui_screen.h"
#include "game/progression/garage.h"

namespace nwc {

// Models must be in garage order, as the position in the list is compared with BIKEIndex.
void ShowSelectedBike::on_enable() {
  for (size_t i = 0; i < models.size(); ++i)
    if (auto* m = models[i].get()) m->set_active(int(i) == BIKESelection::BIKEIndex);
}

void ShowSelectedBike::on_disable() {
  for (const auto& m : models)
    if (auto* o = m.get()) o->set_active(false);
}

void FollowBar::late_update() {
  auto* own = object().get<nw::Slider>();
  const nw::Slider* src = source.get();
  if (own && src && own->value() != src->value()) own->set_value(src->value());
}

namespace {
void show(const nw::Ref<nw::SceneObject>& o, bool on) {
  if (auto* obj = o.get(); obj && obj->active_self() != on) obj->set_active(on);
}
}  // namespace

void OwnedPriceTag::late_update() {
  const bool mine = BIKESelection::owned(BIKESelection::BIKEIndex);
  for (const auto& p : price) show(p, !mine);
  show(owned, mine);
}

void MaxedUpgradeRow::late_update() {
  const nw::SceneObject* g = green.get();
  const nw::SceneObject* r = red.get();
  if (!g || !r) return;
  // Both scales hold values rounded to hundredths by the catalogue.
  const bool full = g->transform().local_scale().x >= r->transform().local_scale().x - 1e-4f;
  show(price, !full);
  if (auto* t = caption.get()) {
    const char* want = full ? "MAXED" : "UPGRADE";
    if (t->text() != want) t->set_text(want);
  }
  if (auto* face = quietFace.get(); face && face->enabled() != full) face->set_enabled(full);
}

void PriceUntilFull::late_update() {
  auto* t = object().get<nw::TextBase>();
  if (!t) return;
  const std::string& want = nw::PrefStore::current().get_int(key, 0) >= limit ? full : price;
  if (t->text() != want) t->set_text(want);
}

void ExpandToFit::fit() {
  auto* c = object().get<nw::Canvas>();
  if (!c) return;
  const glm::vec2 s = nw::ui_screen_size();
  if (!(s.x > 0 && s.y > 0)) return;
  const float ref = c->reference_resolution.x / c->reference_resolution.y;
  // Matches height on screens wider than the reference and width otherwise, so the reference area
  // fits. With a 16:9 reference, 21:9 gives 1 and 4:3 gives 0.
  c->match_width_or_height = s.x / s.y > ref ? 1.0f : 0.0f;
}

}  // namespace nwc
