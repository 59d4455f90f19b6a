/*
 * Maps shader kinds to names and draw queues, and keeps a material's textures in a list searched
 * linearly by name. Reads go through find and fall back to a default when the property is absent;
 * writes go through slot, which adds it first.
 */
#include "engine/render/material.h"

namespace nw {

// The order must match the enumerators of ShaderKind, since a name belongs to a kind only by its
// index.
std::span<const char* const> enum_names(ShaderKind) {
  static const char* const names[] = {"Opaque",   "Cutout", "Transparent", "Unlit", "UnlitTransparent",
                                      "Additive", "Sky",    "Text",        "Sprite"};
  return names;
}

int default_render_queue(ShaderKind k) {
  switch (k) {
    case ShaderKind::Sky: return 1000;
    case ShaderKind::Opaque:
    case ShaderKind::Unlit: return 2000;
    case ShaderKind::Cutout: return 2450;
    default: return 3000;
  }
}

// Looks at the kind's default queue, not at a queue set on a material. Cutout, at 2450, is not
// blended; a kind without its own case above is.
bool is_blended(ShaderKind k) { return default_render_queue(k) >= 3000; }

Material::Material(std::string n, ShaderKind shader, const glm::vec4& c)
    : name(std::move(n)), color(c), shader_(shader) {}

MaterialRef Material::create(std::string n, ShaderKind shader, const glm::vec4& c) {
  return std::make_shared<Material>(std::move(n), shader, c);
}

const TextureProperty* Material::find(std::string_view property) const {
  for (const auto& t : textures_)
    if (t.name == property) return &t;
  return nullptr;
}

// The reference points into textures_, so adding another property can invalidate it.
TextureProperty& Material::slot(std::string_view property) {
  if (auto* t = find(property)) return const_cast<TextureProperty&>(*t);
  textures_.push_back(TextureProperty{std::string(property)});
  return textures_.back();
}

TextureRef Material::texture(std::string_view property) const {
  auto* t = find(property);
  return t ? t->texture : nullptr;
}

void Material::set_texture(std::string_view property, TextureRef tex) { slot(property).texture = std::move(tex); }

glm::vec2 Material::texture_offset(std::string_view property) const {
  auto* t = find(property);
  return t ? t->offset : glm::vec2(0);
}

void Material::set_texture_offset(std::string_view property, const glm::vec2& offset) {
  slot(property).offset = offset;
}

glm::vec2 Material::texture_scale(std::string_view property) const {
  auto* t = find(property);
  return t ? t->scale : glm::vec2(1);
}

void Material::set_texture_scale(std::string_view property, const glm::vec2& scale) { slot(property).scale = scale; }

// The shader kind and any explicit queue are copied too; cloning a clone appends the suffix again.
MaterialRef Material::clone() const {
  auto m = std::make_shared<Material>(*this);
  m->name = name + " (Instance)";
  return m;
}

}  // namespace nw
