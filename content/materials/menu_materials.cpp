/*
 * Creates the full set of menu materials in one call. Surfaces that need a picture get a
 * procedural texture on top of the base material, while the others rely on their tint and on
 * vertex colours.
 */
#include "content/materials/menu_materials.h"

#include "content/textures/menu_textures.h"

namespace nwc {

MenuMaterials MenuMaterials::make() {
  MenuMaterials m;
  m.solid = nw::Material::create("menu solid", nw::ShaderKind::Opaque);
  m.glow = nw::Material::create("menu lamp", nw::ShaderKind::Unlit, glm::vec4(1.0f, 0.97f, 0.9f, 1));
  m.accent = nw::Material::create("menu neon", nw::ShaderKind::Unlit, glm::vec4(1.0f, 0.6f, 0.16f, 1));
  m.floor = nw::Material::create("showroom floor", nw::ShaderKind::Opaque);
  m.floor->set_main_texture(tex::showroom_floor());
  m.walls = nw::Material::create("showroom walls", nw::ShaderKind::Opaque);
  m.walls->set_main_texture(tex::wall_panels());
  m.backdrop = nw::Material::create("outdoors", nw::ShaderKind::Unlit);
  m.backdrop->set_main_texture(tex::outdoor_backdrop());
  // Additive drawing adds texture times tint to the floor, so this dim warm tint sets how strong
  // the pools of light are.
  m.pool = nw::Material::create("light pool", nw::ShaderKind::Additive, glm::vec4(0.36f, 0.33f, 0.28f, 1));
  m.pool->set_main_texture(tex::light_pool());
  // With no texture, the tint alone makes it look like asphalt.
  m.forecourt = nw::Material::create("forecourt", nw::ShaderKind::Opaque, glm::vec4(0.42f, 0.43f, 0.45f, 1));
  return m;
}

}  // namespace nwc
