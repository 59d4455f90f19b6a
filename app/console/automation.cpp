#include "app/console/automation.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "app/boot.h"
#include "app/console/console.h"
#include "app/replay/replay_session.h"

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
  ReplaySession* replay = ReplaySession::current();
  if (replay && replay->recording()) cfg.on_request = [replay](std::string_view line) { replay->on_request(line); };
  Console console(boot.world(), cfg);
  int status = 0;
  if (replay && replay->replaying()) {
    // The recorded requests again; their answers come out as they did then.
    std::string line;
    while (!console.quit_requested() && replay->next_request(line)) {
      const std::string answer = console.handle_line(line) + "\n";
      std::fwrite(answer.data(), 1, answer.size(), answers);
    }
  } else {
    status = console.run(stdin, answers);
  }
  std::fclose(answers);
  return status;
}

}  // namespace nwa
