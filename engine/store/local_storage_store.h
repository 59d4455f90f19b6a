#pragma once
// The browser's preference store: the page's local storage, one entry per
// key (engine/store/text_entry_store.h has the layout and the damage rules).
// A write is as durable as the browser makes its local storage: it is in the
// storage when the setter returns and the browser writes it to disk on its
// own (within seconds, and when the page is hidden or closed).
#include <memory>

#include "engine/store/text_entry_store.h"

namespace nw {

// The entries live under "nitroway" unless another prefix is given.
std::unique_ptr<TextEntryStore> open_local_storage_store(const std::string& prefix = "nitroway");

}  // namespace nw
