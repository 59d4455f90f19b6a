/*
 * Makes the materials and textures that the art shares, each kept in the world's cache under a
 * text key. A call looks up its key first; only on a miss does its recipe create the material,
 * fetching any texture through the same cache. The key therefore has to tell apart everything the
 * recipe depends on, or two looks would collapse into whichever was built first. The results are
 * shared, so changing a returned material changes it for every object that draws with it.
 */
#include "content/art/materials.h"

#include <cstdio>
#include <string>

#include "content/art/art_cache.h"
#include "content/textures/ground_textures.h"
#include "content/textures/hud_textures.h"
#include "content/textures/object_textures.h"
#include "content/textures/sky_textures.h"

namespace nwc::art {
namespace {

using nw::Material;
using nw::ShaderKind;

nw::MaterialRef textured(const std::string& name, ShaderKind k, nw::TextureRef t,
                         const glm::vec4& color = glm::vec4(1)) {
  auto m = Material::create(name, k, color);
  m->set_main_texture(std::move(t));
  return m;
}

// Takes a plain function pointer, which suits painters without arguments; those that need a
// parameter go to the texture cache directly with a capturing lambda.
nw::TextureRef cached_tex(nw::World& w, const std::string& key, nw::TextureRef (*make)()) {
  return cache(w).texture(key, make);
}

// These words end up in cache keys, so two kinds with the same word would share a texture and a
// material. Unlisted kinds count as generic, matching the default in button_faces.
const char* kind_name(ButtonKind k) {
  switch (k) {
    case ButtonKind::Brake: return "brake";
    case ButtonKind::Nitrous: return "nitrous";
    default: return "generic";
  }
}

}  // namespace

// This and the next two materials have no texture, so the colours come from the mesh's vertices.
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
  // Recipes can capture by reference because the cache runs them during the call and keeps only
  // the result.
  return cache(w).material(
      "glow", [&] { return textured("Halo", ShaderKind::Additive, cached_tex(w, "glow", tex::glow_spot)); });
}

nw::MaterialRef smoke(nw::World& w) {
  return cache(w).material("smoke", [&] {
    return textured("Smoke", ShaderKind::UnlitTransparent, cached_tex(w, "smoke", tex::smoke_puff),
                    glm::vec4(0.75f, 0.75f, 0.76f, 0.7f));
  });
}

nw::MaterialRef road_surface(nw::World& w, const tex::RoadLayout& l) {
  char key[96];
  // The layout's numbers form the key: width 7.5, 3 lanes, shoulder 0.5 and tile length 10 give
  // "road 7.500 3 0.500 10.000". Layouts that agree to three decimals share one road.
  std::snprintf(key, sizeof key, "road %.3f %d %.3f %.3f", double(l.width), l.lanes, double(l.shoulder),
                double(l.tile_length));
  return cache(w).material(key, [&] {
    return textured("Road", ShaderKind::Opaque, cache(w).texture(key, [&] { return tex::asphalt_road(l); }));
  });
}

nw::MaterialRef ground(nw::World& w, Environment e) {
  const std::string key = std::string("ground ") + environment_name(e);
  return cache(w).material(key, [&] {
    // Grass serves every environment the switch doesn't list. Only the painter is chosen here; it
    // runs later, if the texture isn't cached yet.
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

// Night changes both the picture and the shader: the night front is unlit, so its brightness comes
// from the texture and not from the scene's lights.
nw::MaterialRef building_front(nw::World& w, bool night) {
  return cache(w).material(night ? "facade night" : "facade", [&] {
    auto t = cache(w).texture(night ? "facade night" : "facade", [night] { return tex::facade(night); });
    return textured(night ? "Facade night" : "Facade", night ? ShaderKind::Unlit : ShaderKind::Opaque, t);
  });
}

// The order is fixed, helmet first and rider second, because the two materials below pick their
// texture by index. The headset variants get the suffix " headset" and so live beside the plain
// ones.
std::vector<nw::TextureRef> helmet_and_rider(nw::World& w, bool headset) {
  const std::string k = headset ? " headset" : "";
  return {cache(w).texture("helmet" + k, [headset] { return tex::helmet(headset); }),
          cache(w).texture("rider" + k, [headset] { return tex::rider_suit(headset); })};
}

nw::MaterialRef helmet_material(nw::World& w) {
  // Asking for either material fetches both textures, so the first call also paints the rider's
  // suit; rider_material then finds it in the cache.
  return cache(w).material("helmet",
                           [&] { return textured("Helmet", ShaderKind::Opaque, helmet_and_rider(w, false)[0]); });
}

nw::MaterialRef rider_material(nw::World& w) {
  return cache(w).material("rider",
                           [&] { return textured("Rider", ShaderKind::Opaque, helmet_and_rider(w, false)[1]); });
}

// Returns the released face at 0 and the pressed face at 1. Both are painted on the first call, so
// a later press finds its texture ready.
std::vector<nw::TextureRef> button_faces(nw::World& w, ButtonKind k) {
  const std::string key = std::string("button ") + kind_name(k);
  auto make = [k](bool pressed) {
    switch (k) {
      case ButtonKind::Brake: return tex::brake_button(pressed);
      case ButtonKind::Nitrous: return tex::nitrous_button(pressed);
      default: return tex::generic_button(pressed);
    }
  };
  return {cache(w).texture(key, [&] { return make(false); }),
          cache(w).texture(key + " pressed", [&] { return make(true); })};
}

// The material starts with the released face. It is shared by all buttons of its kind, so putting
// the pressed texture on it directly would press every one of them.
nw::MaterialRef button_material(nw::World& w, ButtonKind k) {
  return cache(w).material(std::string("button ") + kind_name(k), [&] {
    return textured(std::string("Button ") + kind_name(k), ShaderKind::UnlitTransparent, button_faces(w, k)[0]);
  });
}

nw::TextureRef nitrous_wave_texture(nw::World& w) { return cached_tex(w, "nitrous wave", tex::nitrous_wave); }

nw::MaterialRef nitrous_wave(nw::World& w) {
  return cache(w).material(
      "nitrous wave", [&] { return textured("Nitrous wave", ShaderKind::UnlitTransparent, nitrous_wave_texture(w)); });
}

nw::MaterialRef dial(nw::World& w, bool revs) {
  return cache(w).material(revs ? "dial revs" : "dial speed", [&] {
    auto t = cache(w).texture(revs ? "dial revs" : "dial speed", [revs] { return tex::dial_face(revs); });
    return textured(revs ? "Rev dial" : "Speed dial", ShaderKind::UnlitTransparent, t);
  });
}

// One material serves needles of different colours, since build_needle puts the colour into the
// mesh.
nw::MaterialRef needle(nw::World& w) {
  return cache(w).material("needle", [] { return Material::create("Needle", ShaderKind::Unlit); });
}

nw::MaterialRef digits(nw::World& w) {
  return cache(w).material("digits", [&] {
    auto m = textured("Digits", ShaderKind::UnlitTransparent, cached_tex(w, "digits", tex::digit_atlas));
    // The scale narrows the view to one cell, so cell c spans c / kDigitCells to (c + 1) /
    // kDigitCells across the atlas. set_digit changes only the offset and relies on this scale.
    m->set_texture_scale(nw::Material::kMainTex, {1.0f / float(tex::kDigitCells), 1});
    // Starts on the blank cell, so the shared material shows no number by itself.
    m->set_texture_offset(nw::Material::kMainTex, {float(tex::kDigitBlank) / float(tex::kDigitCells), 0});
    return m;
  });
}

}  // namespace nwc::art
