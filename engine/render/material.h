#pragma once
// A material: how a mesh looks. One colour, named texture properties (each
// with its own offset and scale: scrolling road textures move the offset),
// a shader kind and a render queue. Materials are shared between renderers
// through MaterialRef; a renderer that wants to change its look alone asks
// for its own instance (Renderer::material_instance).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace nw {

enum class ShaderKind : uint8_t {
  Opaque,            // lit, depth-writing
  Cutout,            // lit, alpha-tested
  Transparent,       // lit, alpha-blended, drawn back to front
  Unlit,             // colour x texture, no lighting
  UnlitTransparent,  // the same, alpha-blended
  Additive,          // glows and flares
  Sky,               // backdrop drawn behind everything
  Text,              // glyph atlas, alpha from the texture
  Sprite,            // interface images
};
std::span<const char* const> enum_names(ShaderKind);

// Queues order drawing: lower first. Sky 1000, opaque 2000, cutout 2450,
// transparent kinds 3000.
int default_render_queue(ShaderKind k);
bool is_blended(ShaderKind k);

struct TextureProperty {
  std::string name;
  TextureRef texture;
  glm::vec2 offset{0};
  glm::vec2 scale{1};
};

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
 public:
  static constexpr std::string_view kMainTex = "_MainTex";

  Material() = default;
  explicit Material(std::string name, ShaderKind shader = ShaderKind::Opaque, const glm::vec4& color = glm::vec4(1));
  static MaterialRef create(std::string name, ShaderKind shader = ShaderKind::Opaque,
                            const glm::vec4& color = glm::vec4(1));

  std::string name;
  glm::vec4 color{1};

  ShaderKind shader() const { return shader_; }
  void set_shader(ShaderKind k) { shader_ = k; }
  // The shader's default unless set; set_render_queue(-1) goes back to it.
  int render_queue() const { return render_queue_ >= 0 ? render_queue_ : default_render_queue(shader_); }
  void set_render_queue(int q) { render_queue_ = q < 0 ? -1 : q; }

  // Texture properties by name. Setting a texture, offset or scale of a
  // property the material lacks adds it; reading one gives null, (0, 0) and
  // (1, 1). Existing properties are updated in place (no allocation).
  TextureRef main_texture() const { return texture(kMainTex); }
  void set_main_texture(TextureRef t) { set_texture(kMainTex, std::move(t)); }
  TextureRef texture(std::string_view property) const;
  void set_texture(std::string_view property, TextureRef t);
  glm::vec2 texture_offset(std::string_view property) const;
  void set_texture_offset(std::string_view property, const glm::vec2& offset);
  glm::vec2 texture_scale(std::string_view property) const;
  void set_texture_scale(std::string_view property, const glm::vec2& scale);
  bool has_texture_property(std::string_view property) const { return find(property) != nullptr; }
  const std::vector<TextureProperty>& texture_properties() const { return textures_; }

  // A copy with its own properties (the textures themselves stay shared),
  // named "<name> (Instance)".
  MaterialRef clone() const;

 private:
  const TextureProperty* find(std::string_view property) const;
  TextureProperty& slot(std::string_view property);

  ShaderKind shader_ = ShaderKind::Opaque;
  int render_queue_ = -1;
  std::vector<TextureProperty> textures_;
};

}  // namespace nw
