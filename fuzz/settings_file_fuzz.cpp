// The settings file on any text: parsing never crashes, an error is one line
// naming where it is, and a file that parses gives settings whose sandbox
// numbers are sane (no NaN latency, no negative one).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings/settings_file.h"
#include "fuzz/fuzz_target.h"

NW_FUZZ_TARGET(settings_file_fuzz) {
  const nwa::SettingsRead r = nwa::parse_settings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!r.ok()) {
    if (r.error.find('\n') != std::string::npos || r.error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  const double latency = r.settings.sandbox.ads.latency;
  if (!std::isfinite(latency) || latency < 0) std::abort();
  return 0;
}
