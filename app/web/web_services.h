#pragma once
// The application services in a browser (engine/appsvc/app_services.h):
// addresses open in a new tab, reachability follows the browser's online
// state as it changes, "never sleep" holds a screen wake lock where the browser has one,
// and quitting stops the game and says so on the page.
namespace nwa {

class WebServices {
 public:
  // Installs the hooks and starts listening.
  void install();
  // Once per frame: reachability follows the browser's online state when
  // that changes (so a setting made at start-up stands until it does), the
  // wake lock follows the game's sleep time-out.
  void update();

 private:
  int online_ = -1;
  int wake_wanted_ = -2;
};

}  // namespace nwa
