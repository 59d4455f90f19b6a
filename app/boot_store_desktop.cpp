// The desktop preference store: SQLite under the data directory.
#include "app/boot.h"
#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace nwa {

std::unique_ptr<nw::PrefStore> open_pref_store(const std::string& data_dir, bool fresh) {
  const std::string dir = data_dir.empty() ? nw::default_data_dir() : data_dir;
  std::unique_ptr<nw::PrefStore> store;
  // An empty dir at this point means there is no default directory either. Skipping the open
  // leaves store null, so this case and a failed open share the memory fallback below.
  if (!dir.empty()) store = nw::SqliteStore::open(dir + "/prefs.sqlite");
  if (!store) {
    nw::log_line("prefs: no data directory; settings will last only until the game quits");
    store = std::make_unique<nw::MemoryStore>();
  }
  // A failed erase is logged but does not stop start-up; the caller still gets the store.
  if (fresh && !store->erase_all()) nw::log_line("prefs: could not empty the store for --fresh");
  return store;
}

}  // namespace nwa
