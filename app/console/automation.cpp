#include "app/console/automation.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "app/boot.h"
#include "app/console/console.h"

namespace nwa {

int run_automation(const Options& o) {
  std::fflush(stdout);
  const int answers_fd = ::dup(STDOUT_FILENO);
  std::FILE* answers = answers_fd >= 0 ? ::fdopen(answers_fd, "w") : nullptr;
  if (!answers) {
    std::fprintf(stderr, "nitroway: cannot set up the console's output\n");
    return 1;
  }
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  // A reader that goes away ends the run quietly instead of killing it.
  std::signal(SIGPIPE, SIG_IGN);

  Boot boot(o);
  ConsoleConfig cfg;
  cfg.frame_dt = o.frame_dt;
  Console console(boot.world(), cfg);
  const int status = console.run(stdin, answers);
  std::fclose(answers);
  return status;
}

}  // namespace nwa
