/*
 * Plays a burst that grows and fades, and builds the explosion that carries it. Enabling the
 * object rewinds the clock and shows its children. Each update then advances the clock and
 * restyles the children, until the duration has passed and they are hidden.
 */
#include "content/templates/effects.h"

#include <algorithm>

#include "content/meshes/effects.h"
#include "content/ride_tuning.h"
#include "engine/render/renderer.h"

namespace nwc {

void BurstEffect::on_enable() {
  t_ = 0;
  // Finishing leaves the children inactive, and a clone of a finished burst would start that way,
  // so they are switched on again before the first frame is applied.
  for (nw::Transform* ch : transform().children()) ch->object().set_active(true);
  apply(0);
}

void BurstEffect::update() {
  if (finished()) return;
  t_ += nw::delta_time();
  if (finished()) {
    for (nw::Transform* ch : transform().children()) ch->object().set_active(false);
    return;
  }
  apply(t_ / duration);
}

void BurstEffect::apply(float k) {
  // Fast growth that settles: 1 - (1 - k)^3.
  const float g = 1 - (1 - k) * (1 - k) * (1 - k);
  // With grow_to 9 and k at 0.5, g is 0.875 and the scale is already 8, while the fade has only
  // reached 0.5.
  transform().set_local_scale(glm::vec3(1 + (grow_to - 1) * g));
  const float fade = std::clamp(1 - k, 0.0f, 1.0f);
  for (nw::Transform* ch : transform().children())
    if (auto* r = ch->object().get<nw::Renderer>())
      if (const nw::MaterialRef& m = r->material_instance(0)) m->color = glm::vec4(fade, fade, fade, fade);
}

nw::SceneObject& make_explosion_template(RideKit& kit) {
  nw::SceneObject& root = kit.world.create("Explosion", &kit.holder);
  auto& burst = root.add<BurstEffect>();
  burst.duration = tuning::kExplosionTime;
  burst.grow_to = tuning::kExplosionGrow;
  nw::World& w = kit.world;
  const glm::vec3 centre(0, 0.6f, 0);
  add_part(w, root, "Core", meshes::explosion_shell_mesh(w, 0), kit.mats.glow, centre);
  add_part(w, root, "Fireball", meshes::explosion_shell_mesh(w, 1), kit.mats.glow, centre);
  add_part(w, root, "Outer", meshes::explosion_shell_mesh(w, 2), kit.mats.glow, centre);
  add_part(w, root, "Smoke", meshes::explosion_smoke_mesh(w), kit.mats.smoke, {0, 0.4f, 0});
  return root;
}

}  // namespace nwc
