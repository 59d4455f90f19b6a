#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/store/data_dir.h"

namespace nw {

std::string default_data_dir() {
  // Relative values are to be ignored, as the XDG base directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/nitroway";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0]) {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  } else {
    home = ".";
  }
  return home + "/.local/share/nitroway";
}

}  // namespace nw
