#include "content/scenes/placeholder_scenes.h"

#include "content/scenes/menu_scene.h"
#include "content/scenes/ride_scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ride/autopilot.h"

namespace nwc {
namespace {

// Opens the menu in its second frame: a load asked for in the first would
// be built at the end of that frame, before the window ever shows it, so
// the screen would stay empty for as long as the menu takes to build. With
// the autopilot riding (the demo, the benchmarks) it opens the ride itself.
class OpenTheGame : public nw::Behaviour {
  NW_COMPONENT(OpenTheGame, nw::Behaviour)
 public:
  void update() override {
    if (++updates_ != 2) return;
    const nwg::Autopilot* pilot = nwg::Autopilot::current();
    nw::world().load_scene(pilot && pilot->enabled() ? kRideSceneName : kMenuSceneName);
  }

 private:
  int updates_ = 0;
};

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

void build_startup_placeholder(nw::World& w) {
  auto& cam = w.create("Startup Camera");
  auto& c = cam.add<nw::Camera>();
  c.clear_mode = nw::ClearMode::Color;
  c.clear_color = {0.08f, 0.1f, 0.16f, 1};
  auto& canvas = w.create("Startup Canvas");
  canvas.add<nw::Canvas>();
  canvas.add<nw::RectTransform>();
  auto& title = panel_child(w, canvas, "Title", {0.5f, 0.55f}, {900, 120});
  auto& t = title.add<nw::Text>();
  t.set_text("NITROWAY");
  t.set_font_size(84);
  t.set_alignment(nw::TextAlign::MiddleCenter);
  w.create("Startup").add<OpenTheGame>();
}

}  // namespace nwc
