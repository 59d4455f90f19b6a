#pragma once
// A picture on an interface rectangle. Hiding it is its enabled flag (the
// object stays, so a button keeps its place); the texture is the renderer's
// type, held opaquely here.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"

namespace nw {

struct Texture;  // engine/render/texture.h

class Image : public Component {
  NW_COMPONENT(Image, nw::Component)
 public:
  Image() = default;
  Image(const Image&) = default;
  static void reflect(ClassBuilder<Image>& b);

  glm::vec4 color() const { return color_; }
  void set_color(glm::vec4 c) { color_ = c; }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  void set_texture(std::shared_ptr<const Texture> t) { texture_ = std::move(t); }
  // Part of the picture drawn for filled bars, 0..1 (clamped when read, so
  // writes from the console are clamped too).
  float fill_amount() const { return fill_amount_ < 0 ? 0 : (fill_amount_ > 1 ? 1 : fill_amount_); }
  void set_fill_amount(float f) { fill_amount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

  // An enabled picture catches the pointer: it hands a press to the button
  // or toggle it belongs to, and otherwise keeps it from what lies beneath.
  bool raycast_target = true;

  void describe(Description& out) const override;

 private:
  glm::vec4 color_{1, 1, 1, 1};
  std::shared_ptr<const Texture> texture_;
  float fill_amount_ = 1;
};

}  // namespace nw
