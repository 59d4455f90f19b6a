#pragma once
// Application services: quit, open an address, the running platform, network
// reachability, keeping the screen awake. The desktop, web and headless entry
// points fill in the hooks; tests read what was asked for.
#include <functional>
#include <string>
#include <string_view>

namespace nw {

enum class RuntimePlatform { DevelopmentEditor, DeviceBuild };
enum class Reachability { NotReachable, ViaCarrier, ViaLocalNetwork };

class AppServices {
 public:
  static RuntimePlatform platform();
  static void set_platform(RuntimePlatform p);

  static Reachability reachability();
  static void set_reachability(Reachability r);

  // Only http and https addresses are opened, never through a shell.
  static bool open_url(std::string_view url);
  static void set_url_opener(std::function<bool(const std::string&)> opener);
  static const std::string& last_opened_url();

  static void quit();
  static bool quit_requested();
  static void set_quit_handler(std::function<void()> h);

  // Sleep time-out: -1 never sleep, -2 system setting.
  static void set_sleep_timeout(int t);
  static int sleep_timeout();

  static void reset();  // back to the process-start defaults (tests)
};

// True for http:// or https:// addresses with a host and no control characters.
bool is_web_address(std::string_view url);

}  // namespace nw
