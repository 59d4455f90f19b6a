/*
 * Builds interface widgets as scene objects with a RectTransform, adding a text, button or
 * progress bar where one is wanted. Labels, buttons and bars all start from rect(), so placement
 * and the layer rule sit there; fill() makes its own object and repeats that rule. The makers
 * return references, so a caller can go on setting up what it got.
 */
#include "content/scenes/interface_kit.h"

namespace nwc::ui {

nw::SceneObject& Kit::rect(nw::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                           glm::vec2 pos, glm::vec2 size) {
  nw::SceneObject& o = w.create(name, &parent);
  // The layer is read once, here, so the parent needs its own before its children are built.
  if (parent_layer) o.layer = parent.layer;
  auto& rt = o.add<nw::RectTransform>();
  rt.set_anchor(anchor);
  rt.set_pivot(pivot);
  rt.set_size_delta(size);
  rt.set_anchored_position(pos);
  return o;
}

nw::SceneObject& Kit::fill(nw::SceneObject& parent, const std::string& name) {
  nw::SceneObject& o = w.create(name, &parent);
  if (parent_layer) o.layer = parent.layer;
  auto& rt = o.add<nw::RectTransform>();
  // With the anchors on opposite corners the size is a difference from the parent's, so zero
  // matches it exactly.
  rt.set_anchors({0, 0}, {1, 1});
  rt.set_size_delta({0, 0});
  return o;
}

nw::Image& Kit::picture(nw::SceneObject& o, const glm::vec4& color, bool catches) {
  auto& img = o.add<nw::Image>();
  img.set_color(color);
  img.raycast_target = catches;
  return img;
}

nw::Text& Kit::label(nw::SceneObject& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                     glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, int font, nw::TextAlign align,
                     const glm::vec4& color) {
  nw::SceneObject& o = rect(parent, name, anchor, pivot, pos, size);
  auto& t = o.add<nw::Text>();
  t.set_text(text);
  t.set_font_size(font);
  t.set_alignment(align);
  t.set_color(color);
  return t;
}

nw::SceneObject& Kit::button(nw::SceneObject& parent, const std::string& name, const std::string& caption,
                             glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size, int font) {
  nw::SceneObject& o = rect(parent, name, anchor, pivot, pos, size);
  auto& b = o.add<nw::Button>();
  // Without a handler the button is still built, and the caller can add its own click action.
  if (handler) b.on_click().add(*handler, op);
  label(o, name + " Label", caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, font, nw::TextAlign::MiddleCenter);
  return o;
}

nw::ProgressBar& Kit::bar(nw::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                          glm::vec2 pos, glm::vec2 size, float max) {
  nw::SceneObject& o = rect(parent, name, anchor, pivot, pos, size);
  auto& b = o.add<nw::ProgressBar>();
  b.set_range(0, max);
  return b;
}

}  // namespace nwc::ui
