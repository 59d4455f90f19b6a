#pragma once
// A copy of the benchmark's process (fork) that keeps a scene as it was when
// the copy was made and measures it when asked, so that two states of a ride
// (its first minute and its last; a few coins left behind and thousands) are
// measured in turn, sample by sample, under the same load of a shared host.
// Measured one after the other, seconds or minutes apart, the two would see
// different loads, and their ratio swung by half between runs.
//
// The copy only steps its scene and answers through a pipe; it leaves with
// _exit() (no destructors: nothing is saved or flushed twice) when asked to or
// when this process goes. Desktop benchmarks only (POSIX).
#include <sched.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace nwbench {

class ProcessTwin {
 public:
  // measure() runs in the copy for each sample(); its result comes back.
  explicit ProcessTwin(std::function<double()> measure) {
    // Both on the CPU this process runs on now: on this host one core runs
    // the same work half again as fast as another (a busy sibling thread),
    // and a copy the scheduler put elsewhere measured that, not its scene.
    if (sched_getaffinity(0, sizeof saved_, &saved_) == 0) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(sched_getcpu(), &one);
      pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    int down[2], up[2];
    if (pipe(down) != 0) return;
    if (pipe(up) != 0) {
      close(down[0]);
      close(down[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(down[1]);
      close(up[0]);
      char c;
      while (read(down[0], &c, 1) == 1 && c == 's') {
        const double v = measure();
        if (write(up[1], &v, sizeof v) != ssize_t(sizeof v)) break;
      }
      _exit(0);
    }
    close(down[0]);
    close(up[1]);
    if (pid_ < 0) {
      close(down[1]);
      close(up[0]);
      return;
    }
    to_ = down[1];
    from_ = up[0];
  }
  ProcessTwin(const ProcessTwin&) = delete;
  ProcessTwin& operator=(const ProcessTwin&) = delete;
  ~ProcessTwin() {
    if (pinned_) sched_setaffinity(0, sizeof saved_, &saved_);
    if (pid_ <= 0) return;
    close(to_);  // the copy reads the end and leaves
    close(from_);
    waitpid(pid_, nullptr, 0);
  }

  // False when no copy could be made (the caller measures the old way).
  bool ok() const { return pid_ > 0; }
  // One measurement in the copy; negative when the copy is gone.
  double sample() {
    const char c = 's';
    double v = -1;
    if (!ok() || write(to_, &c, 1) != 1 || read(from_, &v, sizeof v) != ssize_t(sizeof v)) return -1;
    return v;
  }

 private:
  cpu_set_t saved_{};
  bool pinned_ = false;
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
};

}  // namespace nwbench
