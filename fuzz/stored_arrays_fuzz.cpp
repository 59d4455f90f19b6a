// The stored-array text as a tampered store may hold it: any bytes. Reading
// never crashes, and an array that reads back stores as text that reads
// back to the very same array.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/store/memory_store.h"
#include "fuzz/fuzz_target.h"
#include "game/progression/stored_arrays.h"

NW_FUZZ_TARGET(stored_arrays_fuzz) {
  nw::PrefStore& before = nw::PrefStore::current();
  nw::MemoryStore store;
  nw::PrefStore::install(&store);
  store.set_string("a", std::string(reinterpret_cast<const char*>(data), size));
  const std::vector<int> ints = StoredArrays::GetIntArray("a");
  const std::vector<float> floats = StoredArrays::GetFloatArray("a");
  if (!ints.empty()) {
    if (!StoredArrays::SetIntArray("b", ints) || StoredArrays::GetIntArray("b") != ints) std::abort();
  }
  if (!floats.empty()) {
    if (!StoredArrays::SetFloatArray("c", floats)) std::abort();
    const std::vector<float> back = StoredArrays::GetFloatArray("c");
    if (back.size() != floats.size() || std::memcmp(back.data(), floats.data(), floats.size() * sizeof(float)) != 0)
      std::abort();
  }
  nw::PrefStore::install(&before);
  return 0;
}
