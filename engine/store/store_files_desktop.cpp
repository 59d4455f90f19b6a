#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "engine/store/store_files.h"

namespace nw::store_files {
namespace {

void sync_dir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

std::string parent_dir(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool make_dirs(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  const std::string up = parent_dir(dir);
  if (up != dir && !make_dirs(up)) return false;
  if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return true;
  return false;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool create_private_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(path.c_str());
    errno = saved;
    return false;
  }
  sync_dir(parent_dir(path));
  return true;
}

bool make_private(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode) || (st.st_mode & 077) == 0) return true;
  return ::chmod(path.c_str(), st.st_mode & 0700) == 0;
}

std::string move_aside(const std::string& path) {
  const std::string base = path + ".damaged-" + timestamp();
  std::string aside = base;
  for (int n = 2; exists(aside); ++n) {
    if (n > 1000) return {};
    aside = base + "-" + std::to_string(n);
  }
  // link() refuses an existing name, so a race cannot overwrite an earlier
  // copy; file systems without hard links get a plain rename.
  bool moved = false;
  if (::link(path.c_str(), aside.c_str()) == 0) {
    moved = ::unlink(path.c_str()) == 0;
    if (!moved) {
      const int saved = errno;
      ::unlink(aside.c_str());
      errno = saved;
    }
  } else if (errno != EEXIST) {
    moved = std::rename(path.c_str(), aside.c_str()) == 0;
  }
  if (!moved) return {};
  // The journal belongs to the damaged file: keep it next to the copy so the
  // pair can still be examined. It must never be replayed into a new store,
  // so if it cannot be moved it goes.
  for (const char* side : {"-wal", "-journal"}) {
    const std::string from = path + side;
    if (exists(from) && std::rename(from.c_str(), (aside + side).c_str()) != 0) ::unlink(from.c_str());
  }
  ::unlink((path + "-shm").c_str());  // only an index, rebuilt from the WAL
  sync_dir(parent_dir(path));
  return aside;
}

}  // namespace nw::store_files
