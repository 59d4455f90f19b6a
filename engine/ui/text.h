#pragma once
// Text labels. Text is the 2D label on an interface rectangle; Text3D is a
// text mesh on a plain scene object. Both share TextBase, so game code that
// only sets a caption can hold either.
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace nw {

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
std::span<const char* const> enum_names(TextAlign);

class TextBase : public Component {
  NW_COMPONENT(TextBase, nw::Component)
 public:
  TextBase() = default;
  TextBase(const TextBase&) = default;
  static void reflect(ClassBuilder<TextBase>& b);

  const std::string& text() const { return text_; }
  void set_text(std::string_view s) { text_.assign(s.data(), s.size()); }
  glm::vec4 color() const { return color_; }
  void set_color(glm::vec4 c) { color_ = c; }
  int font_size() const { return font_size_; }
  void set_font_size(int s) { font_size_ = s; }
  TextAlign alignment() const { return alignment_; }
  void set_alignment(TextAlign a) { alignment_ = a; }

  void describe(Description& out) const override;

 private:
  std::string text_;
  glm::vec4 color_{1, 1, 1, 1};
  int font_size_ = 14;
  TextAlign alignment_ = TextAlign::UpperLeft;
};

class Text : public TextBase {
  NW_COMPONENT(Text, nw::TextBase)
 public:
  Text() = default;
  Text(const Text&) = default;
  static void reflect(ClassBuilder<Text>& b) { b.field("raycastTarget", &Text::raycast_target); }

  // Labels let the pointer through to what lies beneath unless set.
  bool raycast_target = false;
};

class Text3D : public TextBase {
  NW_COMPONENT(Text3D, nw::TextBase)
 public:
  Text3D() = default;
  Text3D(const Text3D&) = default;
  static void reflect(ClassBuilder<Text3D>& b) { b.field("characterSize", &Text3D::character_size); }

  // World units per font-size unit of the mesh.
  float character_size = 0.1f;
};

}  // namespace nw
