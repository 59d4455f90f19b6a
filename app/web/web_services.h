#pragma once
// The application services in a browser (engine/appsvc/app_services.h):
// addresses open in a new tab, reachability follows the browser's online
// state, "never sleep" holds a screen wake lock where the browser has one,
// and quitting stops the game and says so on the page.
namespace nwa {

class WebServices {
 public:
  // Installs the hooks and starts listening.
  void install();
  // Once per frame: the online state and the wake lock follow the game.
  void update();

 private:
  int wake_wanted_ = -2;
};

}  // namespace nwa
