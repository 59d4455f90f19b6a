/*
 * Builds sandbox screens out of scene objects: overlay makes a root with a canvas, rect and fill
 * place children, and box, label and button add the visible parts to an object already placed.
 * Calls nest from the outside in, since each needs an object that an earlier one returned.
 */
#include "engine/sdk/screen_kit.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace nw::sdk::kit {

SceneObject& overlay(std::string_view name, int sort_order, bool in_pixels) {
  World& w = world();
  SceneObject& root = w.create(std::string(name));
  Canvas& c = root.add<Canvas>();
  c.sort_order = sort_order;
  if (in_pixels) {
    c.scale_mode = CanvasScaleMode::ConstantPixelSize;
    c.constant_scale = 1;
  } else {
    c.match_width_or_height = 0.5f;
  }
  root.add<RectTransform>();
  // Scene changes leave this root alone, so whoever asked for it has to destroy it when the screen
  // closes.
  w.keep_across_scenes(root);
  return root;
}

SceneObject& rect(SceneObject& parent, std::string_view name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  SceneObject& o = world().create(std::string(name), &parent);
  RectTransform& r = o.add<RectTransform>();
  // Sharing one point for anchor and pivot makes offset the gap between matching edges: {0.5, 1}
  // with {0, -36} puts the top edge 36 units below the parent's top.
  r.set_anchor(anchor);
  r.set_pivot(anchor);
  r.set_size(size);
  r.set_anchored_position(offset);
  return o;
}

SceneObject& fill(SceneObject& parent, std::string_view name) {
  SceneObject& o = world().create(std::string(name), &parent);
  RectTransform& r = o.add<RectTransform>();
  r.set_anchors({0, 0}, {1, 1});
  r.set_size_delta({0, 0});
  return o;
}

Image& box(SceneObject& o, glm::vec4 color) {
  Image& i = o.add<Image>();
  i.set_color(color);
  return i;
}

Text& label(SceneObject& o, std::string_view text, int font_size, glm::vec4 color, TextAlign align) {
  Text& t = o.add<Text>();
  t.set_text(text);
  t.set_font_size(font_size);
  t.set_color(color);
  t.set_alignment(align);
  return t;
}

Button& button(SceneObject& o, std::string_view caption_text, glm::vec4 color, glm::vec4 ink,
               std::function<void()> on_click) {
  box(o, color);
  Button& b = o.add<Button>();
  if (on_click) b.on_click().add(std::move(on_click));
  // caption() finds this child by its exact name, so both must change together.
  label(fill(o, "Label"), caption_text, 26, ink);
  return b;
}

Text* caption(SceneObject& button_object) {
  for (Transform* ch : button_object.transform().children())
    if (ch->object().name == "Label") return ch->object().get<Text>();
  return nullptr;
}

}  // namespace nw::sdk::kit
