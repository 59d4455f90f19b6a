#include "content/scenes/service_controls.h"

#include "engine/core/world.h"
#include "engine/sdk/screen_kit.h"
#include "engine/ui/ui.h"
#include "game/services/banner_controller.h"
#include "game/services/leaderboard.h"

namespace nwc {
namespace kit = nw::sdk::kit;
namespace {

constexpr int kSlotSortOrder = 2;      // over the scene's own interface
constexpr int kOverlaySortOrder = 40;  // over its panels too

nw::SceneObject& layer(nw::World& w, const char* name, int sort_order) {
  nw::SceneObject& o = w.create(name);
  auto& c = o.add<nw::Canvas>();
  c.sort_order = sort_order;
  c.match_width_or_height = 0.5f;
  o.add<nw::RectTransform>();
  return o;
}

}  // namespace

void build_banner_slot(nw::World& w, BannerConroller& banner, const BannerPlace& place) {
  nw::SceneObject& slot_layer = layer(w, "Banner Slot", kSlotSortOrder);
  nw::SceneObject& slot = kit::rect(slot_layer, "Banner1", place.anchor, place.offset, place.size);
  nw::Image& placeholder = kit::box(slot, {0.08f, 0.09f, 0.12f, 0.35f});
  placeholder.raycast_target = false;
  banner.Banner1 = slot.get<nw::RectTransform>();

  nw::SceneObject& overlay = layer(w, "AdLoader", kOverlaySortOrder);
  kit::box(kit::fill(overlay, "AdLoader Shade"), {0.02f, 0.02f, 0.04f, 0.55f});
  nw::SceneObject& card = kit::rect(overlay, "AdLoader Card", {0.5f, 0.5f}, {0, 0}, {460, 150});
  kit::box(card, {0.08f, 0.09f, 0.12f, 0.92f});
  kit::label(kit::rect(card, "AdLoader Caption", {0.5f, 1}, {0, -18}, {420, 40}), "Please wait\u2026", 28, kit::kWhite);
  nw::SceneObject& bar = kit::rect(card, "LoadingSlider", {0.5f, 0}, {-30, 34}, {320, 18});
  banner.LoadingSlider = bar.add<nw::ProgressBar>();
  banner.SliderText = kit::label(kit::rect(card, "SliderText", {1, 0}, {-20, 22}, {80, 40}), "00%", 24, kit::kWhite,
                                 nw::TextAlign::MiddleRight);
  banner.AdLoader = overlay;
}

LeaderBoardCounter& add_leaderboard(nw::World& w, nw::SceneObject& control) {
  LeaderBoardCounter& counter = w.create("Leaderboard").add<LeaderBoardCounter>();
  nw::Button* b = control.get<nw::Button>();
  if (!b) b = &control.add<nw::Button>();
  b->on_click().add(counter, "SubmitleaderBoardScore");
  b->on_click().add(counter, "ShowLeaderBoard");
  return counter;
}

}  // namespace nwc
