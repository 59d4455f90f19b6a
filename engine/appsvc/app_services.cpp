/*
 * Keeps the application's platform, reachability, sleep and quit settings in one shared state and
 * passes link and quit requests to handlers that the host can install. Without a handler the
 * requests are still recorded, so they can be read back afterwards.
 */
#include "engine/appsvc/app_services.h"

#include "engine/core/log.h"

namespace nw {
namespace {
struct State {
  RuntimePlatform platform = RuntimePlatform::DevelopmentEditor;
  Reachability reach = Reachability::ViaLocalNetwork;
  std::function<bool(const std::string&)> opener;
  std::string last_url;
  std::function<void()> quit_handler;
  bool quit = false;
  int sleep = -2;
};
// The state is built on first use, so it is ready even when called during static initialisation.
State& st() {
  static State s;
  return s;
}
// Lowers ASCII letters of s alone, so p must already be lower case.
bool starts_with_ci(std::string_view s, std::string_view p) {
  if (s.size() < p.size()) return false;
  for (size_t i = 0; i < p.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != p[i]) return false;
  }
  return true;
}
}  // namespace

bool is_web_address(std::string_view url) {
  std::string_view rest;
  if (starts_with_ci(url, "https://")) rest = url.substr(8);
  else if (starts_with_ci(url, "http://")) rest = url.substr(7);
  else return false;
  if (rest.empty() || rest[0] == '/') return false;
  // The unsigned type matters: with a signed char, bytes above 0x7f would be negative and fail the
  // first test.
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  return true;
}

RuntimePlatform AppServices::platform() { return st().platform; }
void AppServices::set_platform(RuntimePlatform p) { st().platform = p; }
Reachability AppServices::reachability() { return st().reach; }
void AppServices::set_reachability(Reachability r) { st().reach = r; }

bool AppServices::open_url(std::string_view url) {
  if (!is_web_address(url)) {
    log_printf("refused to open an address that is not http or https: %.*s", int(url.size()), url.data());
    return false;
  }
  // Stored before the opener runs, so the opener can already read it back. A refused address
  // leaves the previous one in place.
  st().last_url = std::string(url);
  if (st().opener) return st().opener(st().last_url);
  log_printf("open address: %s", st().last_url.c_str());
  return true;
}
void AppServices::set_url_opener(std::function<bool(const std::string&)> opener) { st().opener = std::move(opener); }
const std::string& AppServices::last_opened_url() { return st().last_url; }

void AppServices::quit() {
  // Set before the handler runs, so quit_requested is already true inside it.
  st().quit = true;
  if (st().quit_handler) st().quit_handler();
}
bool AppServices::quit_requested() { return st().quit; }
void AppServices::set_quit_handler(std::function<void()> h) { st().quit_handler = std::move(h); }

void AppServices::set_sleep_timeout(int t) { st().sleep = t; }
int AppServices::sleep_timeout() { return st().sleep; }

void AppServices::reset() {
  // The handlers are moved out and put back, so they survive while the other fields return to
  // their defaults.
  auto opener = std::move(st().opener);
  auto qh = std::move(st().quit_handler);
  st() = State{};
  st().opener = std::move(opener);
  st().quit_handler = std::move(qh);
}

}  // namespace nw
