#include <emscripten.h>

#include <string>

#include "app/web/web_page.h"
#include "app/web/web_services.h"
#include "engine/appsvc/app_services.h"

namespace nwa {
namespace {

// clang-format off
EM_JS(void, nw_open_tab, (const char* url), {
  // noopener: the new page gets no handle on this one.
  window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});

// 0 offline, 1 on a mobile network, 2 otherwise.
EM_JS(int, nw_reachability, (), {
  if (navigator.onLine === false) return 0;
  var c = navigator.connection;
  return c && c.type == 'cellular' ? 1 : 2;
});

// Holds or lets go of a screen wake lock. The browser drops the lock while
// the page is hidden; it is asked for again when the page shows.
EM_JS(void, nw_wake_lock, (int on), {
  var s = window.nitrowayWake || (window.nitrowayWake = {on: false, lock: null});
  s.on = !!on;
  if (!('wakeLock' in navigator)) return;
  var ask = function() {
    if (!s.on || s.lock || document.visibilityState != 'visible') return;
    navigator.wakeLock.request('screen').then(function(l) {
      s.lock = l;
      l.addEventListener('release', function() { s.lock = null; });
      if (!s.on) l.release();
    }).catch(function() {});
  };
  if (!s.listening) {
    s.listening = true;
    document.addEventListener('visibilitychange', ask);
  }
  if (s.on) ask();
  else if (s.lock) s.lock.release();
});
// clang-format on

}  // namespace

void WebServices::install() {
  nw::AppServices::set_platform(nw::RuntimePlatform::DeviceBuild);
  nw::AppServices::set_url_opener([](const std::string& url) {
    nw_open_tab(url.c_str());
    return true;
  });
  nw::AppServices::set_quit_handler([] {
    emscripten_cancel_main_loop();
    page_event("quit", "");
  });
  update();
}

void WebServices::update() {
  if (const int r = nw_reachability(); r != online_) {
    online_ = r;
    nw::AppServices::set_reachability(r == 0   ? nw::Reachability::NotReachable
                                      : r == 1 ? nw::Reachability::ViaCarrier
                                               : nw::Reachability::ViaLocalNetwork);
  }
  const int sleep = nw::AppServices::sleep_timeout();
  if (sleep != wake_wanted_) {
    wake_wanted_ = sleep;
    nw_wake_lock(sleep == -1 ? 1 : 0);
  }
}

}  // namespace nwa
