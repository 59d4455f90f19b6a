/*
 * Takes an exclusive flock on a file in the data directory and keeps the descriptor open for the
 * object's lifetime, since closing it gives the lock up. The holder writes its process id into the
 * file for a refused process to report. result_ starts as kUnavailable, so the early returns only
 * fill in why_.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/store/data_dir_lock.h"
#include "engine/store/store_files.h"

namespace nw {

DataDirLock::DataDirLock(const std::string& dir) {
  const std::string path = dir + "/instance.lock";
  if (!store_files::make_dirs(dir)) {
    why_ = "cannot create " + dir + ": " + std::strerror(errno);
    return;
  }
  // No O_TRUNC: a second process opens the file before it knows the lock is taken, and truncating
  // would wipe the holder's id.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    why_ = "cannot open " + path + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      // The holder wrote its process id; a half-written one reads as 0.
      char buf[32] = {};
      // One byte is held back so the zero-filled buffer stays terminated for strtol.
      const ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
      const long pid = n > 0 ? std::strtol(buf, nullptr, 10) : 0;
      result_ = Result::kBusy;
      why_ = "another Nitroway" + (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
             " is using the saved game in " + dir + "; close it first";
    } else {
      why_ = "cannot lock " + path + ": " + std::strerror(err);
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
  result_ = Result::kHeld;
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
    // Only a courtesy for the message above; the lock holds regardless.
  }
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace nw
