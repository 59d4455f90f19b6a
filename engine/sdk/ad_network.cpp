/*
 * Simulates an ad SDK inside the sandbox. The facade calls look up the current sandbox's network
 * and skip that step when there is none. The network decides an outcome when it is called but
 * delivers it through a posted task: loads after the configured latency, show and close events
 * with no delay. One full-screen ad at a time sits in showing_, which governs the countdown, the
 * reward and the screen objects. Loads succeed only after initialize has completed, and tick has
 * to run every frame to move the countdown and redraw banners.
 */
#include "engine/sdk/ad_network.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/sdk/sandbox.h"
#include "engine/sdk/screen_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace nw::sdk {
namespace {

const char* const kKindNames[] = {"appOpen", "interstitial", "rewarded"};

AdNetwork* network() {
  Sandbox* s = Sandbox::current();
  return s ? &s->ads() : nullptr;
}

// Calls a notification of an ad that may have been destroyed meanwhile. The
// function is copied first: the game may replace it from inside.
template <class F, class... A>
void notify(const std::shared_ptr<FullScreenAd>& ad, F FullScreenAd::*fn, A&&... args) {
  // The posted task holds the ad by shared_ptr, so the object still exists here even if the game
  // has let go of it; the flag is what silences events queued before destroy().
  if (ad->destroyed()) return;
  F f = (*ad).*fn;
  if (f) f(std::forward<A>(args)...);
}

// Rounds up so that the display does not reach 0 while time is left: 4.2 shows 5. The 1e-9 absorbs
// floating-point noise, so 5.0000000001 shows 5 and not 6.
std::string whole_seconds(double s) { return std::to_string(int(std::ceil(s - 1e-9))); }

}  // namespace

std::span<const char* const> enum_names(AdKind) { return kKindNames; }

bool is_test_unit(const std::string& unit) {
  return unit == kTestAppOpenUnit || unit == kTestBannerUnit || unit == kTestInterstitialUnit ||
         unit == kTestRewardedUnit;
}

// 160 dpi is the density at which one dp is one pixel: 50 dp at 320 dpi gives 100 pixels. A dpi
// below 1 counts as unknown and leaves the value unscaled.
float dp_to_pixels(float dp, float dpi) { return dpi < 1 ? dp : dp * (dpi / 160.0f); }

// ---------------------------------------------------------------- the facade

void MobileAds::set_raise_events_on_main_thread(bool on) {
  if (AdNetwork* n = network()) n->events_on_main_thread = on;
}

void MobileAds::set_request_configuration() {
  if (AdNetwork* n = network()) n->request_configuration_set = true;
}

void MobileAds::initialize(std::function<void()> on_done) {
  if (AdNetwork* n = network()) n->initialize(std::move(on_done));
}

void MobileAds::load(AdKind kind, const std::string& unit, AdLoadCallback done) {
  if (AdNetwork* n = network()) n->load(kind, unit, std::move(done));
}

void FullScreenAd::show() {
  // Clears a callback left by an earlier show(on_reward), so grant_reward finds nothing to call
  // for this one.
  on_reward_ = nullptr;
  if (AdNetwork* n = network()) n->show(*this);
}

void FullScreenAd::show(std::function<void(const Reward&)> on_reward) {
  on_reward_ = std::move(on_reward);
  if (AdNetwork* n = network()) n->show(*this);
}

void FullScreenAd::destroy() {
  if (destroyed_) return;
  // Takes the ad off the screen if it is the one showing. No on_closed is posted on this path, and
  // once the flag below is set notify drops events still in the queue.
  if (AdNetwork* n = network()) n->destroy(*this);
  destroyed_ = true;
}

bool FullScreenAd::on_screen() const {
  AdNetwork* n = network();
  return n && n->on_screen() == this;
}

std::shared_ptr<BannerView> BannerView::create(std::string unit, AdSize size, int x, int y) {
  auto b = std::make_shared<BannerView>(std::move(unit), size, x, y);
  // The network keeps only a weak reference, so the banner lives as long as the caller holds the
  // returned pointer. It has to be owned by a shared_ptr because loading calls shared_from_this.
  if (AdNetwork* n = network()) n->add_banner(b);
  return b;
}

void BannerView::load() {
  if (destroyed_) return;
  if (AdNetwork* n = network()) n->load(*this);
}

void BannerView::show() {
  // Returns when nothing would change, which spares a rebuild of the banner layer. The change
  // itself becomes visible at the next tick.
  if (destroyed_ || !hidden_) return;
  hidden_ = false;
  if (AdNetwork* n = network()) n->banner_changed();
}

void BannerView::hide() {
  if (destroyed_ || hidden_) return;
  hidden_ = true;
  if (AdNetwork* n = network()) n->banner_changed();
}

void BannerView::destroy() {
  if (destroyed_) return;
  // A load still in flight checks this flag and then drops its answer, calling neither on_loaded
  // nor on_load_failed.
  destroyed_ = true;
  if (AdNetwork* n = network()) n->banner_changed();
}

ScreenRect BannerView::pixels() const {
  const float dpi = Screen::dpi();
  ScreenRect r;
  r.w = size_.width == AdSize::kFullWidth ? float(Screen::width()) : dp_to_pixels(float(size_.width), dpi);
  r.h = dp_to_pixels(float(size_.height), dpi);
  r.x = size_.width == AdSize::kFullWidth ? 0 : dp_to_pixels(float(x_), dpi);
  // y_ counts down from the top of the screen, while r.y is the banner's lower edge counted up
  // from the bottom. At 160 dpi on a 720 pixel high screen, y 10 and height 50 give 720 - 10 - 50
  // = 660.
  r.y = float(Screen::height()) - dp_to_pixels(float(y_), dpi) - r.h;
  return r;
}

// ---------------------------------------------------------------- the network

AdNetwork::~AdNetwork() = default;

void AdNetwork::initialize(std::function<void()> on_done) {
  // Once initialised, only the callback is posted, without latency. A call made while the first is
  // still pending posts a task of its own, so both callbacks run.
  if (initialized_) {
    sandbox_.post(0, std::move(on_done));
    return;
  }
  initializing_ = true;
  sandbox_.post(sandbox_.settings().ads.latency, [this, on_done = std::move(on_done)] {
    initialized_ = true;
    initializing_ = false;
    if (on_done) on_done();
  });
}

void AdNetwork::load(AdKind kind, const std::string& unit, AdLoadCallback done) {
  ++loads_;
  const AdsSettings& s = sandbox_.settings().ads;
  std::optional<AdError> err;
  // The first matching reason wins, and it is fixed now, not at delivery: a load made before
  // initialisation completes fails even if initialisation finishes during the latency.
  if (!initialized_) err = AdError{kAdInternalError, "the ads SDK is not initialised"};
  else if (!Sandbox::network_reachable()) err = AdError{kAdNetworkError, "no network connection"};
  else if (unit.empty()) err = AdError{kAdInvalidRequest, "no ad unit given"};
  else if (s.loadError) err = AdError{kAdInternalError, "the ad failed to load"};
  else if (!s.fill) err = AdError{kAdNoFill, "no ad to show (no fill)"};
  // Captures copies and not this. The callback gets either a null ad with an error or a new ad
  // with no error.
  sandbox_.post(s.latency, [kind, unit, err, done = std::move(done)] {
    if (!done) return;
    if (err) done(nullptr, err);
    else done(std::make_shared<FullScreenAd>(kind, unit), std::nullopt);
  });
}

void AdNetwork::show(FullScreenAd& ad) {
  // Needs an ad owned by a shared_ptr; self keeps it alive until the posted event has run.
  std::shared_ptr<FullScreenAd> self = ad.shared_from_this();
  std::optional<AdError> err;
  if (ad.destroyed_) err = AdError{kAdInternalError, "the ad was destroyed"};
  else if (ad.shown_) err = AdError{kAdInternalError, "the ad was already shown"};
  else if (showing_) err = AdError{kAdInternalError, "another ad is on the screen"};
  else if (sandbox_.settings().ads.showFails) err = AdError{kAdInternalError, "the ad failed to show"};
  // Set on failure too, so an ad can be tried once: after a failed show, another attempt reports
  // that it was already shown.
  ad.shown_ = true;
  if (err) {
    sandbox_.post(0, [self, e = *err] { notify(self, &FullScreenAd::on_failed_to_show, e); });
    return;
  }
  // showing_, shown_at_ and rewarded_ must be set before open_screen, which ends in tick() and
  // reads all three through the countdown.
  showing_ = self;
  shown_at_ = Sandbox::now();
  rewarded_ = false;
  ++shown_;
  open_screen(ad);
  sandbox_.refresh_capture();
  sandbox_.post(0, [self] { notify(self, &FullScreenAd::on_opened); });
}

void AdNetwork::destroy(FullScreenAd& ad) {
  // An ad that is not on the screen has nothing here to take down.
  if (showing_.get() != &ad) return;
  close_screen();
  showing_.reset();
  sandbox_.refresh_capture();
}

double AdNetwork::countdown() const {
  if (!showing_) return 0;
  const AdsSettings& s = sandbox_.settings().ads;
  // The same clock serves both limits. With closeAfter at 5 and an interstitial shown 2 seconds
  // ago, 3 remain; past the limit the result stays 0.
  const double limit = showing_->kind() == AdKind::Rewarded ? s.rewardAfter : s.closeAfter;
  return std::max(0.0, limit - (Sandbox::now() - shown_at_));
}

bool AdNetwork::close() {
  if (!showing_) return false;
  // Moved out first so that showing_ is empty while the screen comes down, and the posted
  // on_closed still has the ad. The countdown is not consulted: the button's interactable state
  // holds the player back, while a direct call closes at once. Closing a rewarded video early
  // grants nothing, since only grant_reward posts the reward.
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  showing_.reset();
  close_screen();
  sandbox_.refresh_capture();
  sandbox_.post(0, [ad] { notify(ad, &FullScreenAd::on_closed); });
  return true;
}

bool AdNetwork::watch_to_reward() {
  if (!showing_ || showing_->kind() != AdKind::Rewarded || rewarded_) return false;
  // Backdates the start by the full length, so countdown() is 0 from here on and the next tick
  // keeps the bar full. rewarded_ then stops tick from granting a second time.
  shown_at_ = Sandbox::now() - sandbox_.settings().ads.rewardAfter;
  grant_reward();
  return true;
}

void AdNetwork::grant_reward() {
  rewarded_ = true;
  std::shared_ptr<FullScreenAd> ad = showing_;
  // The callback is copied into the task along with the ad, so a reward already granted still
  // arrives if the player closes the ad first, but not if the game destroys it.
  if (auto cb = ad->on_reward_)
    sandbox_.post(0, [ad, cb] {
      if (!ad->destroyed()) cb(Reward{"coins", 1});
    });
  if (Text* t = countdown_text_.get()) t->set_text("Reward granted");
  if (Button* b = close_button_.get())
    if (Text* c = kit::caption(b->object())) c->set_text("Close \u2715");
  if (ProgressBar* bar = video_bar_.get()) bar->set_value(1);
}

void AdNetwork::add_banner(const std::shared_ptr<BannerView>& b) {
  // Drops entries whose banner is gone, so the list does not grow as the game creates and releases
  // banners.
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](const auto& w) { return w.expired(); }),
                 banners_.end());
  banners_.push_back(b);
}

void AdNetwork::load(BannerView& b) {
  ++loads_;
  const AdsSettings& s = sandbox_.settings().ads;
  std::optional<AdError> err;
  if (!initialized_) err = AdError{kAdInternalError, "the ads SDK is not initialised"};
  else if (!Sandbox::network_reachable()) err = AdError{kAdNetworkError, "no network connection"};
  else if (b.unit().empty()) err = AdError{kAdInvalidRequest, "no ad unit given"};
  else if (s.loadError) err = AdError{kAdInternalError, "the banner failed to load"};
  else if (!s.fill) err = AdError{kAdNoFill, "no banner to show (no fill)"};
  b.loading_ = true;
  // Held weakly so that a pending load does not prolong the banner's life.
  std::weak_ptr<BannerView> view = b.shared_from_this();
  sandbox_.post(s.latency, [this, view, err] {
    std::shared_ptr<BannerView> v = view.lock();
    if (!v || v->destroyed()) return;
    v->loading_ = false;
    if (err) {
      // The callback is copied before the call because the game may replace it from inside.
      // loaded_ keeps its earlier value on failure.
      if (auto cb = v->on_load_failed) cb(*err);
      return;
    }
    v->loaded_ = true;
    banner_changed();
    if (auto cb = v->on_loaded) cb();
  });
}

std::vector<const BannerView*> AdNetwork::visible_banners() const {
  std::vector<const BannerView*> out;
  for (const auto& w : banners_)
    if (auto b = w.lock())
      if (b->visible()) out.push_back(b.get());
  return out;
}

void AdNetwork::tick() {
  if (showing_) {
    const double left = countdown();
    const bool rewarded = showing_->kind() == AdKind::Rewarded;
    if (rewarded) {
      if (ProgressBar* bar = video_bar_.get()) {
        const double len = sandbox_.settings().ads.rewardAfter;
        // The bar shows the part watched: with rewardAfter at 10 and 4 seconds left, 1 - 4 / 10 =
        // 0.6. A length of 0 counts as watched.
        bar->set_value(len > 0 ? float(1 - left / len) : 1.0f);
      }
      if (left <= 0 && !rewarded_) grant_reward();
      else if (!rewarded_)
        if (Text* t = countdown_text_.get()) t->set_text("Reward in " + whole_seconds(left) + " s");
    } else if (Button* b = close_button_.get()) {
      const bool can_close = left <= 0;
      if (b->interactable() != can_close || can_close) b->set_interactable(can_close);
      if (Text* c = kit::caption(b->object())) c->set_text(can_close ? "Close \u2715" : whole_seconds(left));
    }
  }
  draw_banners();
}

// ---------------------------------------------------------------- screens

void AdNetwork::open_screen(FullScreenAd& ad) {
  // Removes any earlier screen, so the refs below belong to one screen only.
  close_screen();
  const bool test = is_test_unit(ad.unit());
  SceneObject& root = kit::overlay("SDK Full-screen Ad", kScreenSortOrder);
  screen_ = root;
  const glm::vec4 backdrop = ad.kind() == AdKind::Rewarded  ? glm::vec4{0.05f, 0.12f, 0.1f, 1}
                             : ad.kind() == AdKind::AppOpen ? glm::vec4{0.1f, 0.06f, 0.16f, 1}
                                                            : glm::vec4{0.05f, 0.08f, 0.16f, 1};
  kit::box(kit::fill(root, "Ad Backdrop"), backdrop);

  SceneObject& tag = kit::rect(root, "Ad Tag", {0, 1}, {24, -20}, {150, 44});
  kit::box(tag, {0.98f, 0.78f, 0.2f, 1});
  kit::label(kit::fill(tag, "Label"), test ? "Test Ad" : "Ad", 24, kit::kDarkInk);

  const char* title = ad.kind() == AdKind::Rewarded  ? "Sandbox Rewarded Video"
                      : ad.kind() == AdKind::AppOpen ? "Sandbox App-open Ad"
                                                     : "Sandbox Interstitial";
  const char* body = ad.kind() == AdKind::Rewarded
                         ? "Watch the video to the end to earn the reward. Closing it early gives nothing."
                     : ad.kind() == AdKind::AppOpen
                         ? "Shown while the game opens. Close it to continue to the game."
                         : "A full-screen ad from the game's own ad network. It can be closed when the countdown "
                           "at the top right has run out.";
  SceneObject& card = kit::rect(root, "Ad Creative", {0.5f, 0.5f}, {0, 10}, {900, 380});
  kit::box(card, {0.98f, 0.55f, 0.12f, 1});
  kit::label(kit::rect(card, "Ad Title", {0.5f, 1}, {0, -40}, {840, 90}), title, 52, kit::kWhite);
  kit::label(kit::rect(card, "Ad Body", {0.5f, 0.5f}, {0, -20}, {780, 150}), body, 28, kit::kWhite);
  kit::label(kit::rect(card, "Ad Unit", {0.5f, 0}, {0, 20}, {840, 40}), test ? "test ad unit" : "live ad unit", 20,
             {1, 1, 1, 0.75f});

  SceneObject& close_control = kit::rect(root, "Ad Close", {1, 1}, {-24, -20}, {190, 64});
  Button& b = kit::button(close_control, "", {0.1f, 0.1f, 0.13f, 0.9f}, kit::kWhite, [this] { close(); });
  close_button_ = b;
  // A rewarded video can be closed from the start and shows its wait in a separate label and bar.
  // The other kinds show the wait in the close button's own caption, so those two refs stay empty.
  if (ad.kind() == AdKind::Rewarded) {
    kit::caption(close_control)->set_text("\u2715");
    SceneObject& count = kit::rect(root, "Ad Countdown", {0, 1}, {190, -20}, {360, 44});
    countdown_text_ = kit::label(count, "Reward in " + whole_seconds(sandbox_.settings().ads.rewardAfter) + " s", 26,
                                 kit::kWhite, TextAlign::MiddleLeft);
    SceneObject& bar = kit::rect(root, "Ad Video Progress", {0.5f, 0}, {0, 60}, {1000, 18});
    ProgressBar& p = bar.add<ProgressBar>();
    video_bar_ = p;
  } else {
    b.set_interactable(sandbox_.settings().ads.closeAfter <= 0);
    countdown_text_.reset();
    video_bar_.reset();
  }
  // Fills in the caption or the bar now instead of a frame later, so it has to come after the refs
  // are set.
  tick();
}

void AdNetwork::close_screen() {
  if (SceneObject* s = screen_.get()) world().destroy(*s);
  screen_.reset();
  countdown_text_.reset();
  close_button_.reset();
  video_bar_.reset();
}

void AdNetwork::draw_banners() {
  const glm::ivec2 screen{Screen::width(), Screen::height()};
  // The layer is rebuilt only after a banner change, after a screen resize, or when banners are
  // visible but no layer exists. Otherwise the existing objects stay.
  if (!banners_dirty_ && screen == banner_screen_ && (banner_layer_ || visible_banners().empty())) return;
  banners_dirty_ = false;
  banner_screen_ = screen;
  if (SceneObject* l = banner_layer_.get()) world().destroy(*l);
  banner_layer_.reset();
  const auto shown = visible_banners();
  if (shown.empty()) return;
  SceneObject& layer = kit::overlay("SDK Banners", kBannerSortOrder, /*in_pixels=*/true);
  banner_layer_ = layer;
  for (const BannerView* b : shown) {
    const ScreenRect r = b->pixels();
    SceneObject& o = kit::rect(layer, "SDK Banner", {0, 0}, {r.x, r.y}, {r.w, r.h});
    kit::box(o, {0.13f, 0.36f, 0.78f, 1});
    // The tag follows the banner's height up to a cap: 50 pixels high gives 80 wide, 60 would give
    // 96 and is held at 90.
    const float tag_w = std::min(r.h * 1.6f, 90.0f);
    SceneObject& stripe = kit::rect(o, "Banner Tag", {0, 0.5f}, {4, 0}, {tag_w, r.h - 8});
    kit::box(stripe, {0.98f, 0.78f, 0.2f, 1});
    kit::label(kit::fill(stripe, "Label"), is_test_unit(b->unit()) ? "Test Ad" : "Ad", int(std::max(10.0f, r.h * 0.3f)),
               kit::kDarkInk);
    // What the tag and 16 pixels of margin leave: a 320 by 50 banner has 320 - 80 - 16 = 224. Very
    // narrow banners stop at 0.
    const float text_w = std::max(0.0f, r.w - tag_w - 16);
    kit::label(kit::rect(o, "Banner Text", {1, 0.5f}, {-4, 0}, {text_w, r.h}), "Nitroway sandbox banner",
               int(std::max(10.0f, r.h * 0.36f)), kit::kWhite);
  }
}

}  // namespace nw::sdk
