#pragma once
// One running game per data directory. Two games on one saved game would
// each write back their own copy of the coins over the other's, so the
// second one is told and stops before it opens anything. The lock is the
// kernel's (flock on "<dir>/instance.lock"): it goes with the process, a
// crash or a kill included, and never needs cleaning up.
#include <memory>
#include <string>

namespace nw {

class DataDirLock {
 public:
  enum class Result {
    kHeld,         // this process holds the lock
    kBusy,         // another process holds it; why() names it
    kUnavailable,  // no lock can be taken here (a read-only place): carry on
  };
  // Creates the directory (0700) when missing.
  explicit DataDirLock(const std::string& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  Result result() const { return result_; }
  // One line saying who holds the lock (kBusy) or why none was taken.
  const std::string& why() const { return why_; }

 private:
  int fd_ = -1;
  Result result_ = Result::kUnavailable;
  std::string why_;
};

}  // namespace nw
