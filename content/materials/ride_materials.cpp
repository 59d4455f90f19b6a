/*
 * Creates the ride's materials and gives the textured ones their procedural images. Each call
 * returns a new set, so changing one set, such as scrolling its water, leaves the others alone.
 */
#include "content/materials/ride_materials.h"

#include "content/textures/ride_textures.h"

namespace nwc {

RideMaterials RideMaterials::make() {
  RideMaterials m;
  m.solid = nw::Material::create("ride solid");
  m.unlit = nw::Material::create("ride backdrop", nw::ShaderKind::Unlit);
  // The mountains stand behind everything: drawn last of the opaque queues,
  // they are shaded only where nothing nearer covers them.
  m.unlit->set_render_queue(kBackdropOpaqueQueue);
  m.glow = nw::Material::create("ride glow", nw::ShaderKind::Additive);
  m.smoke = nw::Material::create("ride smoke", nw::ShaderKind::Transparent);
  m.road = nw::Material::create("road");
  m.road->set_main_texture(tex::road_asphalt());
  m.grass = nw::Material::create("grass");
  m.grass->set_main_texture(tex::verge_grass());
  m.water = nw::Material::create("water", nw::ShaderKind::Opaque, {0.35f, 0.55f, 0.75f, 1});
  // The two ripple layers are generated with different arguments, so they differ; two equal layers
  // would show one pattern twice when they scroll across each other.
  m.water->set_main_texture(tex::water_ripples(6, 0.55f));
  m.water->set_texture("_DetailTex", tex::water_ripples(7, 0.7f));
  m.clouds = nw::Material::create("clouds", nw::ShaderKind::UnlitTransparent);
  m.clouds->set_main_texture(tex::cloud_band());
  m.sky = nw::Material::create("ride sky", nw::ShaderKind::Sky);
  m.sky->set_main_texture(tex::day_sky());
  return m;
}

}  // namespace nwc
