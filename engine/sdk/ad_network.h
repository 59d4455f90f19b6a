#pragma once
// The sandbox's ad network: what MobileAds, FullScreenAd and BannerView
// reach. Loads answer after the configured latency with an ad, no fill or an
// error; a shown ad takes the whole screen with a countdown and a close
// control (a rewarded video grants its reward only when watched to the end);
// banners are drawn where the game placed them.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/sdk/mobile_ads.h"

namespace nw {
class SceneObject;
class Text;
class Button;
class ProgressBar;
}  // namespace nw

namespace nw::sdk {

class Sandbox;

class AdNetwork {
 public:
  explicit AdNetwork(Sandbox& sandbox) : sandbox_(sandbox) {}
  ~AdNetwork();

  // --- what the SDK facade calls ---
  void initialize(std::function<void()> on_done);
  void load(AdKind kind, const std::string& unit, AdLoadCallback done);
  void show(FullScreenAd& ad);
  void destroy(FullScreenAd& ad);
  void add_banner(const std::shared_ptr<BannerView>& b);
  void load(BannerView& b);
  // A banner was shown, hidden or destroyed: redraw the banner layer.
  void banner_changed() { banners_dirty_ = true; }
  bool events_on_main_thread = false;
  bool request_configuration_set = false;

  // --- state ---
  bool initialized() const { return initialized_; }
  bool initializing() const { return initializing_; }
  // The full-screen ad on the screen, or null.
  FullScreenAd* on_screen() const { return showing_.get(); }
  // Seconds until the ad on screen can be closed (interstitial, app-open) or
  // grants its reward (rewarded); 0 once it has.
  double countdown() const;
  bool reward_granted() const { return rewarded_; }
  int loads() const { return loads_; }
  int shown() const { return shown_; }
  // Banners drawn now.
  std::vector<const BannerView*> visible_banners() const;

  // --- what a player (or the console) does ---
  // Closes the ad on screen; false when there is none.
  bool close();
  // Lets the rewarded video on screen run to its end (the reward is granted
  // at once); false when no rewarded video is on screen or it already has.
  bool watch_to_reward();

  // Once per frame: countdowns and the banner layer.
  void tick();
  bool screen_up() const { return showing_ != nullptr; }
  SceneObject* screen() const { return screen_.get(); }

 private:
  void open_screen(FullScreenAd& ad);
  void close_screen();
  void grant_reward();
  void draw_banners();

  Sandbox& sandbox_;
  bool initialized_ = false, initializing_ = false;
  int loads_ = 0, shown_ = 0;
  std::shared_ptr<FullScreenAd> showing_;
  double shown_at_ = 0;
  bool rewarded_ = false;
  Ref<SceneObject> screen_;
  Ref<Text> countdown_text_;
  Ref<Button> close_button_;
  Ref<ProgressBar> video_bar_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  Ref<SceneObject> banner_layer_;
  glm::ivec2 banner_screen_{0};  // the screen size the banner layer was drawn for
  bool banners_dirty_ = false;
};

}  // namespace nw::sdk
