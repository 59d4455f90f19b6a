#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "app/desktop/url_opener.h"

extern char** environ;

namespace nwa {

bool open_in_browser(const std::string& url) {
  std::string prog = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "nitroway: cannot open %s: xdg-open is not available\n", url.c_str());
    return false;
  }
  // xdg-open hands the address to the browser and ends: reap it off the
  // main thread so it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace nwa
