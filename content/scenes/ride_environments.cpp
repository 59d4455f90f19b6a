#include "content/scenes/ride_environments.h"

#include "content/materials/world_materials.h"
#include "content/meshes/environments.h"
#include "content/ride_tuning.h"
#include "engine/render/render_settings.h"
#include "game/frontend/environment_picker.h"

namespace nwc {
namespace {

// The strips start past the canal (tuning::kStripInner) so they never meet
// the blocks' own trees, rails and billboards, and end where the grass does.
using tuning::kStripInner;
// Just above the blocks' grass (y 0), which would hide the strip's ground.
constexpr float kStripLift = 0.1f;
// Inside the mountain ring (850) and the far clip from anywhere on the road.
constexpr float kBackdropRadius = 800, kBackdropHeight = 180;

// The sky gradient's horizon row (v = 0.5) averaged around: what the fog
// fades into, so distant ground meets the sky without a seam.
glm::vec4 horizon_color(const nw::MaterialRef& sky) {
  const nw::Texture* t = sky ? sky->main_texture().get() : nullptr;
  if (!t || !t->has_pixels()) return {1, 1, 1, 1};
  const size_t row = size_t(t->height / 2) * size_t(t->width) * 4;
  glm::vec3 sum(0);
  for (int x = 0; x < t->width; ++x)
    for (int c = 0; c < 3; ++c) sum[c] += float(t->pixels[row + size_t(x) * 4 + size_t(c)]);
  return glm::vec4(sum / (255.0f * float(t->width)), 1);
}

}  // namespace

void EnvironmentStrips::on_enable() {
  show(true);
  nw::RenderSettings::current().fog_color = fogColor;
}

void EnvironmentStrips::on_disable() { show(false); }

void EnvironmentStrips::show(bool on) {
  for (const auto& s : strips)
    if (auto* o = s.get()) o->set_active(on);
}

GenerateRM& make_ride_environments(nw::World& w, const std::vector<nw::SceneObject*>& blocks, nw::SceneObject& sky) {
  nw::SceneObject& root = w.create("Environments");
  auto& pick = root.add<GenerateRM>();
  meshes::StripSize size;
  size.length = tuning::kRoadBlockLength;
  size.road_half_width = kStripInner;
  size.ground_width = tuning::kGroundHalfWidth - kStripInner;
  size.units_per_metre = tuning::kUnitsPerMetre;
  for (int i = 0; i < kEnvironmentCount; ++i) {
    const auto e = Environment(i);
    nw::SceneObject& sw = w.create(environment_name(e), &root);
    sw.set_active(false);
    auto& strips = sw.add<EnvironmentStrips>();
    const nw::MaterialRef sky_mat = materials::sky(w, e);
    strips.fogColor = horizon_color(sky_mat);
    for (nw::SceneObject* block : blocks) {
      nw::SceneObject& strip = meshes::build_environment(w, *block, e, size);
      strip.transform().set_local_position({0, kStripLift, 0});
      strip.set_active(false);
      strips.strips.push_back(strip);
    }
    nw::SceneObject& backdrop = meshes::build_sky_backdrop(w, sky, e, kBackdropRadius, kBackdropHeight);
    backdrop.set_active(false);
    pick.RMS.push_back(sw);
    pick.skyboxPlane.push_back(backdrop);
    pick.skies.push_back(sky_mat);
  }
  return pick;
}

}  // namespace nwc
