#pragma once
// Opens a web address in the desktop's browser with xdg-open, started
// directly (no shell sees the address). The application services have
// already refused anything but http and https.
#include <string>

namespace nwa {

bool open_in_browser(const std::string& url);

}  // namespace nwa
