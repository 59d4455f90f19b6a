/*
 * Assembles the two opening scenes object by object. The start-up scene creates the flow component
 * first, then builds the consent panel, ads manager and loading splash around it; each of these
 * builders leaves its object inactive and stores it in a field of the flow, which is how the flow
 * can reach it later. The splash's loader is given the name of the logo scene, which links the
 * two. Both scenes use the same backdrop, canvas and title helpers, so they share one look.
 */
#include "content/scenes/startup_scene.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/sdk/screen_kit.h"
#include "engine/ui/ui.h"
#include "game/common/settings.h"
#include "game/frontend/loading_splash.h"
#include "game/frontend/logo_splash.h"
#include "game/frontend/startup_flow.h"
#include "game/services/ads_manager.h"
#include "game/services/consent_gate.h"

namespace nwc {
namespace kit = nw::sdk::kit;
namespace {

constexpr glm::vec4 kBackdrop{0.06f, 0.07f, 0.11f, 1};
constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.12f, 1};
constexpr glm::vec4 kDim{0.75f, 0.78f, 0.84f, 1};
constexpr glm::vec4 kPanel{0.08f, 0.09f, 0.12f, 0.82f};
constexpr int kLoadingPanelSortOrder = 20000;  // above the game's screens, below the services'

// The consent panel's note goes once the start-up has passed the gate (the
// gate itself stays, as the flow leaves it).
class ConsentNote : public nw::Behaviour {
  NW_COMPONENT(ConsentNote, nw::Behaviour)
 public:
  nw::Ref<flowManager> flow;
  static void reflect(nw::ClassBuilder<ConsentNote>& b) { b.field("flow", &ConsentNote::flow); }
  void update() override {
    // Hides the object this component sits on, which is the note, and not the panel that carries
    // the gate. With no flow assigned the note stays up.
    if (flow && flow->adsActiveFlag) object().set_active(false);
  }
};

// Sort orders decide what covers what: the title canvases keep the default 0, the splash takes 5
// and the consent panel 10, so the consent panel lies over both. The object is returned so that
// callers can hang widgets and components on it.
nw::SceneObject& canvas_root(nw::World& w, const char* name, int sort_order = 0) {
  nw::SceneObject& o = w.create(name);
  auto& c = o.add<nw::Canvas>();
  c.sort_order = sort_order;
  c.match_width_or_height = 0.5f;
  o.add<nw::RectTransform>();
  return o;
}

void backdrop(nw::World& w, const char* camera_name) {
  auto& cam = w.create(camera_name);
  cam.tag = "MainCamera";
  auto& c = cam.add<nw::Camera>();
  c.clear_mode = nw::ClearMode::Color;
  c.clear_color = kBackdrop;
}

// The game's name as the splashes show it.
nw::SceneObject& title(nw::SceneObject& parent, glm::vec2 at) {
  // The three children are placed from this rectangle's centre, so moving it carries the name,
  // stripe and tagline together, and a caller can treat the title as one object.
  nw::SceneObject& t = kit::rect(parent, "Title", at, {0, 0}, {1000, 220});
  kit::label(kit::rect(t, "Name", {0.5f, 0.5f}, {0, 30}, {1000, 130}), "NITROWAY", 110, nw::sdk::kit::kWhite);
  nw::SceneObject& stripe = kit::rect(t, "Stripe", {0.5f, 0.5f}, {0, -50}, {520, 8});
  kit::box(stripe, kAccent).raycast_target = false;
  kit::label(kit::rect(t, "Tagline", {0.5f, 0.5f}, {0, -90}, {1000, 50}), "ride the endless highway", 30, kDim);
  return t;
}

void build_consent_panel(nw::World& w, flowManager& flow) {
  nw::SceneObject& panel = canvas_root(w, "Consent Panel", 10);
  panel.add<GDPRScript>();
  nw::SceneObject& note = kit::rect(panel, "Consent Note", {0.5f, 0}, {0, 80}, {640, 70});
  kit::box(note, kPanel).raycast_target = false;
  kit::label(kit::fill(note, "Label"), "Checking your privacy choices\u2026", 26, kDim);
  note.add<ConsentNote>().flow = flow;
  panel.set_active(false);
  flow.consent = panel;
}

void build_ads_manager(nw::World& w, flowManager& flow) {
  nw::SceneObject& root = w.create("AdsManager");
  // Switched off before the component is added, so the test flag, unit ids and loading panel set
  // below are in place by the time the flow switches the object on.
  root.set_active(false);
  auto& ads = root.add<AdsManagerVantor>();
  ads.TestModeEnabled = nwg::Settings::adsTestMode;
  ads.OpenApp_Android = nwg::Settings::appOpenUnit;
  ads.bannerId_android = nwg::Settings::bannerUnit;
  ads.interestitialId_android = nwg::Settings::interstitialUnit;
  ads.rewardedVideoId_android = nwg::Settings::rewardedUnit;
  ads.ThirdPary = nwg::Settings::thirdParty;

  // The full-screen loading panel; a child, so it is kept with the manager.
  nw::SceneObject& panel = w.create("LoadingPanel", &root);
  // Repeats the canvas_root set-up by hand, because that helper creates its object without a
  // parent and this one has to sit under the manager.
  auto& c = panel.add<nw::Canvas>();
  c.sort_order = kLoadingPanelSortOrder;
  c.match_width_or_height = 0.5f;
  panel.add<nw::RectTransform>();
  kit::box(kit::fill(panel, "Loading Shade"), {0.02f, 0.02f, 0.04f, 0.8f});
  nw::SceneObject& card = kit::rect(panel, "Loading Card", {0.5f, 0.5f}, {0, 0}, {420, 120});
  kit::box(card, kPanel);
  kit::label(kit::fill(card, "Label"), "Loading\u2026", 40, nw::sdk::kit::kWhite);
  ads.LoadingPanel = panel;
  flow.AdsManger = root;
}

void build_splash(nw::World& w, flowManager& flow) {
  nw::SceneObject& splash = canvas_root(w, "Splash", 5);
  auto& loader = splash.add<LoadingSplash>();
  loader.loadscene = kLogoSplashSceneName;
  nw::SceneObject& box = kit::rect(splash, "Loading Box", {0.5f, 0}, {0, 70}, {760, 90});
  kit::label(kit::rect(box, "Loading Caption", {0, 1}, {0, 0}, {380, 34}), "LOADING", 24, kDim,
             nw::TextAlign::MiddleLeft);
  nw::Text& percent = kit::label(kit::rect(box, "Loading Percent", {1, 1}, {0, 0}, {200, 34}), "0%", 26,
                                 nw::sdk::kit::kWhite, nw::TextAlign::MiddleRight);
  nw::SceneObject& bar = kit::rect(box, "Loading Bar", {0.5f, 0}, {0, 10}, {760, 22});
  // The loader holds direct references to the bar and the percentage text, so it does not depend
  // on the names or nesting of these objects.
  loader.slider = bar.add<nw::ProgressBar>();
  loader.progresstxt = percent;
  splash.set_active(false);
  flow.Splash = splash;
}

}  // namespace

void build_startup_scene(nw::World& w) {
  backdrop(w, "Startup Camera");
  nw::SceneObject& canvas = canvas_root(w, "Startup Canvas");
  title(canvas, {0.5f, 0.58f});
  // The flow comes first, so it reads the consent gate's state before the gate polls again.
  auto& flow = w.create("Start-up Flow").add<flowManager>();
  build_consent_panel(w, flow);
  build_ads_manager(w, flow);
  build_splash(w, flow);
}

// The title sits at 0.5 of the height here against 0.58 in the start-up scene, so it drops
// slightly when the scenes change. The splash component gets the whole title group as its logo.
void build_logo_splash_scene(nw::World& w) {
  backdrop(w, "Logo Camera");
  nw::SceneObject& canvas = canvas_root(w, "Logo Canvas");
  nw::SceneObject& logo = title(canvas, {0.5f, 0.5f});
  logo.name = "Logo";
  w.create("Logo Splash").add<SpalshScreen>().logo = logo;
}

}  // namespace nwc
