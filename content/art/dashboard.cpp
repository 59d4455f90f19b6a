/*
 * Builds the gauge and button nodes from cached flat meshes and shared materials, so pieces of
 * equal size reuse one mesh. Digits are the exception on the material side: each takes a material
 * instance when built, and set_digit later slides that instance's texture offset to pick a cell of
 * the atlas.
 */
#include "content/art/dashboard.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "content/art/art_cache.h"
#include "content/art/mesh_builder.h"
#include "content/art/nodes.h"
#include "content/textures/hud_textures.h"

namespace nwc::art {
namespace {

nw::MeshRef quad(nw::World& w, const glm::vec2& size) {
  // The size is printed to four decimals, so quads that agree that far share the mesh built first.
  char key[48];
  std::snprintf(key, sizeof key, "quad %.4f %.4f", double(size.x), double(size.y));
  return cache(w).mesh(key, [&] { return nw::Mesh::quad(size); });
}

}  // namespace

nw::SceneObject& build_dial(nw::World& w, nw::SceneObject& parent, bool revs, float size) {
  return add_mesh_node(w, parent, revs ? "RevDial" : "SpeedDial", quad(w, {size, size}), {dial(w, revs)});
}

nw::SceneObject& build_needle(nw::World& w, nw::SceneObject& parent, float length, const glm::vec4& color) {
  char key[64];
  std::snprintf(key, sizeof key, "needle %.4f %.3f %.3f %.3f", double(length), double(color.r), double(color.g),
                double(color.b));
  nw::MeshRef mesh = cache(w).mesh(key, [&] {
    MeshBuilder b("needle");
    const glm::vec3 n(0, 0, -1);
    // A long thin blade with a short tail, and a hub cap over the pivot.
    b.set_color(color);
    // For a length of 1 the blade is 0.1 wide at the tail, 0.03 at the tip, and reaches 0.18
    // behind the pivot.
    const float wb = length * 0.05f;
    b.polygon({{-wb, -length * 0.18f, 0}, {wb, -length * 0.18f, 0}, {wb * 0.3f, length, 0}, {-wb * 0.3f, length, 0}},
              n);
    b.set_color(glm::vec4(0.15f, 0.15f, 0.17f, 1));
    std::vector<glm::vec3> hub;
    for (int i = 0; i < 12; ++i) {
      const float a = 6.2831853f * float(i) / 12.0f;
      // The hub sits slightly toward -z, the side the needle is seen from, so it covers the blade
      // instead of fighting it for depth.
      hub.push_back({std::cos(a) * length * 0.09f, std::sin(a) * length * 0.09f, -0.001f * length});
    }
    b.polygon(hub, n);
    return b.build();
  });
  return add_mesh_node(w, parent, "Needle", mesh, {needle(w)});
}

nw::SceneObject& build_digit(nw::World& w, nw::SceneObject& parent, float height) {
  nw::SceneObject& o = add_mesh_node(w, parent, "Digit", quad(w, {height * 0.5f, height}), {digits(w)});
  // Called for its effect: it gives this digit its own material, without which moving one digit's
  // offset would move them all.
  o.get<nw::Renderer>()->material_instance(0);
  return o;
}

void set_digit(nw::Renderer& r, int cell) {
  // Out-of-range cells show the first or last cell of the atlas; without a material the call does
  // nothing.
  cell = std::clamp(cell, 0, tex::kDigitCells - 1);
  if (const nw::MaterialRef& m = r.material_instance(0))
    m->set_texture_offset(nw::Material::kMainTex, {float(cell) / float(tex::kDigitCells), 0});
}

nw::SceneObject& build_hud_button(nw::World& w, nw::SceneObject& parent, ButtonKind kind, float size) {
  const char* name = kind == ButtonKind::Brake     ? "BrakeButton"
                     : kind == ButtonKind::Nitrous ? "NitrousButton"
                                                   : "Button";
  // Generic buttons are half as tall as wide, so size 2 gives 2 by 1; the others are square.
  const glm::vec2 s = kind == ButtonKind::Generic ? glm::vec2(size, size * 0.5f) : glm::vec2(size);
  return add_mesh_node(w, parent, name, quad(w, s), {button_material(w, kind)});
}

}  // namespace nwc::art
