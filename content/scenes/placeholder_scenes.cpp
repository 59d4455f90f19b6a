#include "content/scenes/placeholder_scenes.h"

#include "content/scenes/ride_scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace nwc {
namespace {

nw::SceneObject& panel_child(nw::World& w, nw::SceneObject& parent, const char* name, glm::vec2 anchor,
                             glm::vec2 size) {
  auto& o = w.create(name, &parent);
  auto& r = o.add<nw::RectTransform>();
  r.set_anchor(anchor);
  r.set_pivot({0.5f, 0.5f});
  r.set_size(size);
  return o;
}

}  // namespace

void build_menu_placeholder(nw::World& w) {
  auto& cam = w.create("Menu Camera");
  cam.tag = "MainCamera";
  auto& c = cam.add<nw::Camera>();
  c.clear_mode = nw::ClearMode::Color;
  c.clear_color = {0.08f, 0.1f, 0.16f, 1};

  auto& canvas = w.create("Menu Canvas");
  canvas.add<nw::Canvas>();
  canvas.add<nw::RectTransform>();
  auto& title = panel_child(w, canvas, "Title", {0.5f, 0.65f}, {900, 120});
  auto& t = title.add<nw::Text>();
  t.set_text("NITROWAY");
  t.set_font_size(84);
  t.set_alignment(nw::TextAlign::MiddleCenter);
  auto& play = panel_child(w, canvas, "Play", {0.5f, 0.4f}, {360, 96});
  play.add<nw::Image>().set_color({0.95f, 0.55f, 0.1f, 1});
  auto& b = play.add<nw::Button>();
  b.on_click().add([] { nw::world().load_scene(kRideSceneName); });
  auto& label = panel_child(w, play, "Label", {0.5f, 0.5f}, {360, 96});
  auto& lt = label.add<nw::Text>();
  lt.set_text("RIDE");
  lt.set_font_size(44);
  lt.set_alignment(nw::TextAlign::MiddleCenter);
}

}  // namespace nwc
