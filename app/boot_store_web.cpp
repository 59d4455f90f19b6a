// The browser's preference store: the page's local storage. There is no data
// directory in a browser; every copy of the page on one address shares it.
#include "app/boot.h"
#include "engine/core/log.h"
#include "engine/store/local_storage_store.h"

namespace nwa {

std::unique_ptr<nw::PrefStore> open_pref_store(const std::string& data_dir, bool fresh) {
  if (!data_dir.empty()) nw::log_line("prefs: the browser keeps its settings in local storage; --data-dir is ignored");
  std::unique_ptr<nw::PrefStore> store = nw::open_local_storage_store();
  if (fresh && !store->erase_all()) nw::log_line("prefs: could not empty the store for --fresh");
  return store;
}

}  // namespace nwa
