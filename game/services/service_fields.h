#pragma once
// How the console shows the services' handles and callbacks held in fields:
// an ad, banner, form or leaderboard reads as a short description (null when
// none is held), a callback as whether one is set. Neither can be written.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/value.h"
#include "engine/sdk/games_services.h"
#include "engine/sdk/mobile_ads.h"
#include "engine/sdk/user_consent.h"

namespace nwg {

inline std::string describe_handle(const nw::sdk::FullScreenAd& ad) {
  std::string s = std::string(nw::sdk::enum_names(ad.kind())[size_t(ad.kind())]) + " ad";
  if (ad.destroyed()) return s + " (destroyed)";
  if (ad.on_screen()) return s + " (on screen)";
  return s + (ad.can_show() ? " (loaded)" : " (shown)");
}
inline std::string describe_handle(const nw::sdk::BannerView& b) {
  if (b.destroyed()) return "banner (destroyed)";
  if (b.visible()) return "banner (on screen)";
  return b.loaded() ? "banner (hidden)" : "banner (loading)";
}
inline std::string describe_handle(const nw::sdk::ConsentForm&) { return "consent form"; }
inline std::string describe_handle(const nw::sdk::Leaderboard& l) { return "leaderboard " + l.id; }

}  // namespace nwg

namespace nw {

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::void_t<decltype(nwg::describe_handle(std::declval<const T&>()))>> {
  static Value to_value(const std::shared_ptr<T>& p) { return p ? Value(nwg::describe_handle(*p)) : Value(); }
  static bool from_value(const Value&, std::shared_ptr<T>&) { return false; }
};

template <class R, class... A>
struct FieldTraits<std::function<R(A...)>> {
  static Value to_value(const std::function<R(A...)>& f) { return Value(bool(f)); }
  static bool from_value(const Value&, std::function<R(A...)>&) { return false; }
};

}  // namespace nw
