// The preference store's read path on any file contents: whatever the file
// holds, opening never crashes, and the store it gives keeps a value written
// to it, in memory and (when it could write) on the disk.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/store/sqlite_store.h"
#include "fuzz/fuzz_target.h"

namespace {
const std::string& dir() {
  static const std::string d = [] {
    // Memory-backed when there is one: every write of the store is synced.
    const std::string base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string t = base + "/nw_store_fuzz_" + std::to_string(::getpid());
    std::filesystem::create_directories(t);
    nw::set_log_echo(false);
    return t;
  }();
  return d;
}
}  // namespace

NW_FUZZ_TARGET(store_file_fuzz) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir(), ec)) fs::remove_all(e.path(), ec);
  const std::string path = dir() + "/prefs.sqlite";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  bool durable = false;
  {
    auto s = nw::SqliteStore::open(path);
    size_t n = 0;
    s->each([&n](const std::string&, const nw::PrefStore::Value&) { ++n; });
    if (n != s->size()) std::abort();
    durable = s->set_int("TotalCoins", 1234);
    if (s->get_int("TotalCoins") != 1234) std::abort();
  }
  if (durable) {
    auto again = nw::SqliteStore::open(path);
    if (again->get_int("TotalCoins") != 1234) std::abort();
  }
  nw::drain_log();
  return 0;
}
