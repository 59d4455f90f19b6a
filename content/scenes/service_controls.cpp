/*
 * Builds the interface parts that belong to services: the banner slot with its waiting overlay,
 * the leaderboard button, the two coin offers and the gamepad line. The functions share a pattern:
 * lay out rectangles, add the service component, then store pointers to the finished widgets in
 * its fields, leaving the behaviour to the component. Both offer panels are built hidden and work
 * when their object is shown. The promotion differs in pairing flat pictures with 3D buttons that
 * its own camera sees.
 */
#include "content/scenes/service_controls.h"

#include "content/scenes/pin_to_rect.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/sdk/screen_kit.h"
#include "engine/ui/ui.h"
#include "game/services/banner_controller.h"
#include "game/services/free_coins_promotion.h"
#include "game/services/gamepad_status.h"
#include "game/services/leaderboard.h"
#include "game/services/rewarded_offer.h"

namespace nwc {
namespace kit = nw::sdk::kit;
namespace {

constexpr int kSlotSortOrder = 2;      // over the scene's own interface
constexpr int kOverlaySortOrder = 40;  // over its panels too
constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.12f, 1};
constexpr glm::vec4 kCoin{0.98f, 0.8f, 0.15f, 1};
constexpr int kPromoLayer = 6;               // only the promotion's camera sees its buttons
constexpr glm::vec3 kPromoRig{0, -7000, 0};  // far from every other collider

// A gentle pulse of the object's scale: the watch button's call for
// attention and the waiting indicator.
nw::AnimationPlayer& pulse(nw::SceneObject& o, float amount, float period) {
  // Scales from rest to the larger size at half the period and back. With amount 0.12 and period
  // 0.8 the peak is 1.12 at 0.4 seconds. The last key copies the first, so a repeat starts without
  // a jump. Only the scale is animated, which leaves the object's place in the layout alone.
  auto& a = o.add<nw::AnimationPlayer>();
  nw::PoseKey rest, big;
  rest.time = 0;
  big.time = period / 2;
  big.scale = glm::vec3(1 + amount, 1 + amount, 1);
  nw::PoseKey back = rest;
  back.time = period;
  a.add_clip(nw::AnimationClip::keyframes("pulse", {rest, big, back}, nw::kPoseScale));
  a.default_clip = "pulse";
  // Runs on unscaled time, so the pulse does not depend on the game's time scale.
  a.unscaled_time = true;
  return a;
}

nw::SceneObject& layer(nw::World& w, const char* name, int sort_order) {
  nw::SceneObject& o = w.create(name);
  auto& c = o.add<nw::Canvas>();
  c.sort_order = sort_order;
  // Halfway between the two: width and height count equally when the canvas is fitted to the
  // screen.
  c.match_width_or_height = 0.5f;
  o.add<nw::RectTransform>();
  return o;
}

}  // namespace

void build_banner_slot(nw::World& w, BannerConroller& banner, const BannerPlace& place) {
  nw::SceneObject& slot_layer = layer(w, "Banner Slot", kSlotSortOrder);
  nw::SceneObject& slot = kit::rect(slot_layer, "Banner1", place.anchor, place.offset, place.size);
  nw::Image& placeholder = kit::box(slot, {0.08f, 0.09f, 0.12f, 0.35f});
  // The placeholder is only a picture; presses go through it to the controls beneath.
  placeholder.raycast_target = false;
  banner.Banner1 = slot.get<nw::RectTransform>();

  nw::SceneObject& overlay = layer(w, "AdLoader", kOverlaySortOrder);
  // Unlike the placeholder, the shade keeps its raycast target, so it takes presses while the
  // overlay shows.
  kit::box(kit::fill(overlay, "AdLoader Shade"), {0.02f, 0.02f, 0.04f, 0.55f});
  nw::SceneObject& card = kit::rect(overlay, "AdLoader Card", {0.5f, 0.5f}, {0, 0}, {460, 150});
  kit::box(card, {0.08f, 0.09f, 0.12f, 0.92f});
  kit::label(kit::rect(card, "AdLoader Caption", {0.5f, 1}, {0, -18}, {420, 40}), "Please wait\u2026", 28, kit::kWhite);
  // On the 460-wide card the bar runs from 40 to 360 and the percentage from 360 to 440, so they
  // meet without overlapping. Widening either one needs the other moved.
  nw::SceneObject& bar = kit::rect(card, "LoadingSlider", {0.5f, 0}, {-30, 34}, {320, 18});
  banner.LoadingSlider = bar.add<nw::ProgressBar>();
  banner.SliderText = kit::label(kit::rect(card, "SliderText", {1, 0}, {-20, 22}, {80, 40}), "00%", 24, kit::kWhite,
                                 nw::TextAlign::MiddleRight);
  banner.AdLoader = overlay;
}

LeaderBoardCounter& add_leaderboard(nw::World& w, nw::SceneObject& control) {
  LeaderBoardCounter& counter = w.create("Leaderboard").add<LeaderBoardCounter>();
  nw::Button* b = control.get<nw::Button>();
  // A control that already has a button keeps it along with its listeners; the two below are added
  // to them.
  if (!b) b = &control.add<nw::Button>();
  // The methods are given by name, so renaming them in LeaderBoardCounter means changing these
  // strings too. Submitting is registered ahead of showing.
  b->on_click().add(counter, "SubmitleaderBoardScore");
  b->on_click().add(counter, "ShowLeaderBoard");
  return counter;
}

RewardVideoPanel& build_reward_video_panel(nw::World& w, nw::SceneObject& canvas, BannerConroller* banner) {
  nw::SceneObject& panel = kit::fill(canvas, "RewardVideoPanel");
  // Hidden before the offer component is added, so its fields are filled in by the time the panel
  // is first shown.
  panel.set_active(false);
  kit::box(panel, {0.02f, 0.02f, 0.04f, 0.7f});  // catches presses meant for what lies beneath
  nw::SceneObject& card = kit::rect(panel, "RewardCard", {0.5f, 0.5f}, {0, 0}, {660, 420});
  kit::box(card, kit::kCard);
  nw::SceneObject& coin = kit::rect(card, "RewardCoin", {0.5f, 1}, {0, -28}, {64, 64});
  kit::box(coin, kCoin).raycast_target = false;
  kit::label(kit::fill(coin, "Label"), "1000", 18, kit::kDarkInk);
  RewardVideoPanel& offer = panel.add<RewardVideoPanel>();
  offer.text = kit::label(kit::rect(card, "RewardText", {0.5f, 1}, {0, -104}, {600, 90}),
                          RewardVideoPanel::kOfferGarage, 28, kit::kWhite);
  offer.infotext = kit::label(kit::rect(card, "RewardInfo", {0.5f, 1}, {0, -196}, {600, 60}), "", 22, kit::kMuted);
  nw::SceneObject& waiting = kit::rect(card, "RewardWaiting", {0.5f, 0}, {0, 130}, {300, 40});
  kit::label(waiting, "Loading\u2026", 24, kCoin);
  pulse(waiting, 0.12f, 0.8f);
  // Starts hidden inside the card; the offer receives the object itself through animator and can
  // show it during a wait.
  waiting.set_active(false);
  offer.animator = waiting;
  // The two buttons sit 140 either side of the middle and are 260 wide, covering -270 to -10 and
  // 10 to 270, with a gap of 20 between them.
  nw::SceneObject& watch = kit::rect(card, "BtnVideo", {0.5f, 0}, {-140, 36}, {260, 72});
  offer.BtnVideo = kit::button(watch, "WATCH VIDEO", kAccent, kit::kWhite, {});
  pulse(watch, 0.05f, 1.2f);
  nw::SceneObject& close = kit::rect(card, "BtnClose", {0.5f, 0}, {140, 36}, {260, 72});
  offer.BtnClose = kit::button(close, "Close", kit::kGrey, kit::kWhite, {});
  // Despite its name this field takes the caption of the close button, while the button itself is
  // in BtnClose.
  offer.closeButton = kit::caption(close);
  // May be null: a scene without a banner controller passes none.
  offer.bannerConroller = banner;
  return offer;
}

freeCoinsADpromotion& build_free_coins_panel(nw::World& w, nw::SceneObject& canvas, nw::SceneObject& garage_menu,
                                             nw::SceneObject* pricetag) {
  nw::SceneObject& panel = kit::fill(canvas, "freeCoinsADpromotion");
  panel.set_active(false);
  kit::box(panel, {0.02f, 0.02f, 0.04f, 0.7f});
  nw::SceneObject& card = kit::rect(panel, "PromoCard", {0.5f, 0.5f}, {0, 0}, {660, 400});
  kit::box(card, kit::kCard);
  kit::label(kit::rect(card, "PromoTitle", {0.5f, 1}, {0, -40}, {600, 60}), "FREE COINS", 40, kCoin);
  kit::label(kit::rect(card, "PromoText", {0.5f, 1}, {0, -120}, {580, 110}),
             "Our other games are on their way to the store. For coins now, watch a short video with FREE "
             "COINS in the garage: 1000 coins at once.",
             24, kit::kMuted);

  // The panel's own camera, far from the rest of the scene, and its 3D buttons.
  nw::SceneObject& rig = w.create("PromoButtons3D", &panel);
  rig.transform().set_position(kPromoRig);
  nw::SceneObject& cam_obj = w.create("PromoCamera", &rig);
  nw::Camera& cam = cam_obj.add<nw::Camera>();
  cam.orthographic = true;
  cam.orthographic_size = 5;
  cam.near_clip = 0.1f;
  cam.far_clip = 50;
  cam.depth = 20;
  // Clears depth only, keeping the colours already drawn by cameras of lower depth.
  cam.clear_mode = nw::ClearMode::DepthOnly;
  cam.culling_mask = 1u << kPromoLayer;
  struct Control {
    const char* name;
    const char* caption;
    float x;
    glm::vec4 color;
  };
  for (const Control& c : {Control{"BACK", "BACK", -140, kit::kGrey}, Control{"Download", "DOWNLOAD", 140, kAccent}}) {
    nw::SceneObject& face = kit::rect(card, std::string(c.name) + " Face", {0.5f, 0}, {c.x, 36}, {260, 72});
    kit::box(face, c.color).raycast_target = false;  // the 3D button beneath takes the press
    kit::label(kit::fill(face, "Label"), c.caption, 26, kit::kWhite);
    nw::SceneObject& button = w.create(c.name, &rig);
    // Must match the camera's culling mask, which has just this layer's bit set.
    button.layer = kPromoLayer;
    button.add<nw::BoxCollider>().set_size({1, 1, 0.2f});
    auto& pin = button.add<PinToRect>();
    pin.rect = face.get<nw::RectTransform>();
    // The same camera goes to the promotion as uiCamera. Pinning and ray must agree on it, or a
    // press on a face would miss the button under it.
    pin.camera = &cam;
  }
  freeCoinsADpromotion& promo = panel.add<freeCoinsADpromotion>();
  promo.BIKESelectionMenu = &garage_menu;
  // May be null, when there is no price tag to bring back.
  promo.pricetag = pricetag;
  promo.uiCamera = &cam;
  return promo;
}

GamepadConnectivity& add_gamepad_status(nw::World& w, nw::SceneObject& parent, glm::vec2 anchor, glm::vec2 offset) {
  nw::SceneObject& o = kit::rect(parent, "GamepadStatus", anchor, offset, {320, 32});
  // The text hugs the side it is anchored to: an anchor x of 0 aligns left, while 0.5 and 1 align
  // right. It starts empty, and the component receives it to fill in.
  nw::Text& t =
      kit::label(o, "", 18, kit::kMuted, anchor.x < 0.5f ? nw::TextAlign::MiddleLeft : nw::TextAlign::MiddleRight);
  GamepadConnectivity& g = o.add<GamepadConnectivity>();
  g.gamepadStatusText = t;
  return g;
}

}  // namespace nwc
