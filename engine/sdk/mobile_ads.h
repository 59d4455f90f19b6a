#pragma once
// The mobile-ads SDK as the game calls it (served by the sandbox's ad
// network, ad_network.h): initialisation, full-screen ads (app-open,
// interstitial, rewarded) and banner views. Every answer and notification
// runs on the main thread at the start of a later frame.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/ui/rect_transform.h"

namespace nw::sdk {

enum class AdKind { AppOpen, Interstitial, Rewarded };
std::span<const char* const> enum_names(AdKind);  // "appOpen" "interstitial" "rewarded"

// Error codes as the network numbers them.
enum AdErrorCode : int { kAdInternalError = 0, kAdInvalidRequest = 1, kAdNetworkError = 2, kAdNoFill = 3 };
struct AdError {
  int code = kAdInternalError;
  std::string message;
};

struct Reward {
  std::string type = "reward";
  double amount = 1;
};

// The network's published test ad units, one per kind.
inline constexpr const char* kTestAppOpenUnit = "sandbox-test/app-open";
inline constexpr const char* kTestBannerUnit = "sandbox-test/banner";
inline constexpr const char* kTestInterstitialUnit = "sandbox-test/interstitial";
inline constexpr const char* kTestRewardedUnit = "sandbox-test/rewarded";
bool is_test_unit(const std::string& unit);

// A loaded full-screen ad. It can be shown once; its notifications run only
// while it is not destroyed.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdKind kind, std::string unit) : kind_(kind), unit_(std::move(unit)) {}
  AdKind kind() const { return kind_; }
  const std::string& unit() const { return unit_; }

  // Loaded, never shown and not destroyed.
  bool can_show() const { return !shown_ && !destroyed_; }
  // App-open and interstitial ads.
  void show();
  // Rewarded ads: on_reward runs when the player has watched to the end.
  void show(std::function<void(const Reward&)> on_reward);
  // Takes the ad off the screen if it is there (no notification) and frees it.
  void destroy();
  bool destroyed() const { return destroyed_; }
  bool on_screen() const;

  std::function<void()> on_opened;  // full-screen content opened
  std::function<void()> on_closed;  // full-screen content closed
  std::function<void(const AdError&)> on_failed_to_show;

 private:
  friend class AdNetwork;
  AdKind kind_;
  std::string unit_;
  bool shown_ = false;
  bool destroyed_ = false;
  std::function<void(const Reward&)> on_reward_;
};

using AdLoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

// Sizes and places of banners are in density-independent units (dp: one
// pixel at 160 dots per inch); positions from the screen's top-left corner.
struct AdSize {
  static constexpr int kFullWidth = -1;  // as wide as the screen
  int width = 320;
  int height = 50;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  // A view for the ad unit, `size` large with its top-left corner at (x, y).
  static std::shared_ptr<BannerView> create(std::string unit, AdSize size, int x, int y);
  BannerView(std::string unit, AdSize size, int x, int y) : unit_(std::move(unit)), size_(size), x_(x), y_(y) {}
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> on_loaded;
  std::function<void(const AdError&)> on_load_failed;

  // Requests an ad for the view; once it has one the view is drawn unless hidden.
  void load();
  void show();
  void hide();
  // Takes the view off the screen for good; no more notifications.
  void destroy();

  const std::string& unit() const { return unit_; }
  bool loaded() const { return loaded_; }
  bool hidden() const { return hidden_; }
  bool destroyed() const { return destroyed_; }
  // On the screen now: loaded, not hidden, not destroyed.
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
  // Where it is drawn, in screen pixels from the bottom-left.
  ScreenRect pixels() const;
  float width_px() const { return pixels().w; }
  float height_px() const { return pixels().h; }
  AdSize size() const { return size_; }
  int x() const { return x_; }
  int y() const { return y_; }

 private:
  friend class AdNetwork;
  std::string unit_;
  AdSize size_;
  int x_, y_;
  bool loaded_ = false, hidden_ = false, destroyed_ = false, loading_ = false;
};

// The SDK's global calls.
class MobileAds {
 public:
  // Deliver ad events on the game's main thread (the sandbox always does;
  // the flag is kept so the game's choice can be checked).
  static void set_raise_events_on_main_thread(bool on);
  // A default request configuration (no options).
  static void set_request_configuration();
  // Answers once the network is ready; its status is of no interest to the game.
  static void initialize(std::function<void()> on_done);
  static void load(AdKind kind, const std::string& unit, AdLoadCallback done);
};

// Density-independent units to pixels on the screen: dp x (dpi / 160); the
// value unchanged when the dpi is below 1.
float dp_to_pixels(float dp, float dpi);

}  // namespace nw::sdk
