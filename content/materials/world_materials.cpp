/*
 * Hands out the materials shared by a whole world, creating each one on first request. Every
 * getter goes through the world's cache under a fixed key or one built from its arguments, and the
 * textures behind them are cached in the same way. A returned material is therefore shared:
 * changing it changes everything drawn with it.
 */
#include "content/materials/world_materials.h"

#include <cstdio>
#include <string>

#include "content/content_cache.h"
#include "content/textures/ground_textures.h"
#include "content/textures/object_textures.h"
#include "content/textures/sky_textures.h"

namespace nwc::materials {
namespace {

using nw::Material;
using nw::ShaderKind;

// The colour multiplies the texture, so the default white leaves the image as it is.
nw::MaterialRef textured(const std::string& name, ShaderKind k, nw::TextureRef t,
                         const glm::vec4& color = glm::vec4(1)) {
  auto m = Material::create(name, k, color);
  m->set_main_texture(std::move(t));
  return m;
}

// Takes a plain function pointer, so it suits texture makers without arguments. Those that need an
// environment or a flag call the cache directly with a capturing lambda.
nw::TextureRef cached_tex(nw::World& w, const std::string& key, nw::TextureRef (*make)()) {
  return cache(w).texture(key, make);
}

}  // namespace

nw::MaterialRef vertex_lit(nw::World& w) {
  return cache(w).material("vertex lit", [] { return Material::create("Painted", ShaderKind::Opaque); });
}

nw::MaterialRef vertex_unlit(nw::World& w) {
  return cache(w).material("vertex unlit", [] { return Material::create("Painted unlit", ShaderKind::Unlit); });
}

nw::MaterialRef vertex_additive(nw::World& w) {
  return cache(w).material("vertex additive", [] { return Material::create("Glow", ShaderKind::Additive); });
}

nw::MaterialRef glow_additive(nw::World& w) {
  // The same key serves the material and its texture without a clash, because the cache keeps a
  // separate map for each type.
  return cache(w).material(
      "glow", [&] { return textured("Halo", ShaderKind::Additive, cached_tex(w, "glow", tex::glow_spot)); });
}

nw::MaterialRef smoke(nw::World& w) {
  return cache(w).material("smoke", [&] {
    return textured("Smoke", ShaderKind::UnlitTransparent, cached_tex(w, "smoke", tex::smoke_puff),
                    glm::vec4(0.75f, 0.75f, 0.76f, 0.7f));
  });
}

nw::MaterialRef ground(nw::World& w, Environment e) {
  const std::string key = std::string("ground ") + environment_name(e);
  return cache(w).material(key, [&] {
    // Countryside has no case of its own and keeps this default. A value outside the enum also
    // ends up here, which agrees with environment_name calling it "Countryside", so key and
    // texture still match.
    nw::TextureRef (*make)() = tex::grass;
    switch (e) {
      case Environment::Desert: make = tex::sand; break;
      case Environment::City: make = tex::city_pavement; break;
      case Environment::Snow: make = tex::snow; break;
      case Environment::Night: make = tex::night_ground; break;
      default: break;
    }
    return textured(std::string("Ground ") + environment_name(e), ShaderKind::Opaque, cached_tex(w, key, make));
  });
}

nw::MaterialRef sky(nw::World& w, Environment e) {
  const std::string key = std::string("sky ") + environment_name(e);
  return cache(w).material(key, [&] {
    // The texture is fetched inside the material's make function, so it is generated no earlier
    // than the first request for this sky.
    auto t = cache(w).texture(key, [e] { return tex::sky_gradient(e); });
    return textured(std::string("Sky ") + environment_name(e), ShaderKind::Sky, t);
  });
}

nw::MaterialRef backdrop(nw::World& w, Environment e) {
  const std::string key = std::string("backdrop ") + environment_name(e);
  return cache(w).material(key, [&] {
    auto t = cache(w).texture(key, [e] { return tex::sky_backdrop(e); });
    return textured(std::string("Backdrop ") + environment_name(e), ShaderKind::UnlitTransparent, t);
  });
}

nw::MaterialRef coin(nw::World& w) {
  return cache(w).material("coin",
                           [&] { return textured("Coin", ShaderKind::Opaque, cached_tex(w, "coin", tex::coin_face)); });
}

nw::MaterialRef building_front(nw::World& w, bool night) {
  return cache(w).material(night ? "facade night" : "facade", [&] {
    auto t = cache(w).texture(night ? "facade night" : "facade", [night] { return tex::facade(night); });
    // By night the front is unlit, so its painted windows keep their brightness however dark the
    // scene's light is; by day it is shaded like other buildings.
    return textured(night ? "Facade night" : "Facade", night ? ShaderKind::Unlit : ShaderKind::Opaque, t);
  });
}

std::vector<nw::TextureRef> helmet_and_rider(nw::World& w, bool headset) {
  // The suffix keeps the two sets apart in the cache: "helmet" and "helmet headset" are separate
  // entries, so switching between the sets generates nothing after the first use of each.
  const std::string k = headset ? " headset" : "";
  return {cache(w).texture("helmet" + k, [headset] { return tex::helmet(headset); }),
          cache(w).texture("rider" + k, [headset] { return tex::rider_suit(headset); })};
}

// The flat texture is set when the material is first made. Later calls return the same material
// with whatever texture it carries by then, so asking again does not reset a switch to the headset
// set.
nw::MaterialRef helmet_material(nw::World& w) {
  return cache(w).material("helmet",
                           [&] { return textured("Helmet", ShaderKind::Opaque, helmet_and_rider(w, false)[0]); });
}

nw::MaterialRef rider_material(nw::World& w) {
  return cache(w).material("rider",
                           [&] { return textured("Rider", ShaderKind::Opaque, helmet_and_rider(w, false)[1]); });
}

}  // namespace nwc::materials
