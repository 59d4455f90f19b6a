#pragma once
// Values the game keeps between runs, by string key: int32, float or string.
//
// The in-memory map is what the game reads; a persistent backend mirrors every
// write through the persist hooks. A value whose write could not be made
// durable stays readable for the rest of the session (the setter returns
// false), so a full or read-only disk never changes what the game sees, and
// it stays pending: every later write, and flush() (called at quit), tries
// the pending changes again first, an erase before the values written after
// it, until the disk holds what the game sees. Reading a key with another
// type than it was written with gives the caller's default. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/block_pool.h"

namespace nw {

class PrefStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  PrefStore() = default;
  virtual ~PrefStore();  // uninstalls itself if it is current()
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int32_t get_int(std::string_view key, int32_t def = 0) const;
  float get_float(std::string_view key, float def = 0) const;
  std::string get_string(std::string_view key, std::string def = "") const;

  // Each returns false when the write could not be made durable; the new
  // value is readable either way. Writing the value a key already holds
  // durably costs nothing; writing it again after a failure retries.
  bool set_int(std::string_view key, int32_t v);
  bool set_float(std::string_view key, float v);
  bool set_string(std::string_view key, std::string v);

  bool has(std::string_view key) const;
  // Empties the map; false when the backend could not erase durably.
  bool erase_all();
  size_t size() const;

  // Every key and value, in key order.
  template <class F>
  void each(F&& f) const {
    for (const auto& [key, e] : values_) f(key, e.value);
  }

  // Writes made while a batch lives reach the backend together, in one
  // transaction, when the outermost batch of the store ends: a purchase
  // killed half-way leaves all of its changes or none. Inside a batch the
  // setters return true (the values are what the game reads right away);
  // commit() says whether the whole batch was made durable, and a batch
  // that could not be stays pending like any failed write.
  class Batch {
   public:
    explicit Batch(PrefStore& store = PrefStore::current());
    ~Batch();  // commits unless commit() already did
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    bool commit();

   private:
    PrefStore& store_;
    bool open_ = true;
  };

  // Tries every pending change again; true when none is left.
  bool flush();
  // Changes the backend has not made durable yet (a pending erase counts one).
  size_t pending() const;

  // The process-wide store the game uses. Until one is installed this is a
  // private in-memory store. install(nullptr) uninstalls; the installed store
  // must outlive its installation (its destructor uninstalls it).
  static PrefStore& current();
  static void install(PrefStore* s);

 protected:
  // Backend hooks, called after the map has changed. Return false when the
  // change could not be made durable. The defaults keep nothing.
  virtual bool persist_set(std::string_view key, const Value& value);
  virtual bool persist_erase_all();
  // Around several changes that must land together. The defaults do
  // nothing (each change then stands alone).
  virtual bool persist_begin() { return true; }
  virtual bool persist_commit() { return true; }
  virtual void persist_rollback() {}

  // For backends filling the map from storage at open: no hook is called and
  // the value counts as durable.
  void load_value(std::string key, Value value);

 private:
  struct Entry {
    Value value;
    bool durable = false;
  };
  bool set_value(std::string_view key, Value&& v);
  const Value* find(std::string_view key) const;
  // The value under key when it has type T, else null.
  template <class T>
  const T* typed(std::string_view key) const;
  // Retries the pending erase and then the pending values, `first` before
  // the rest; stops at the first failure (a full disk fails them all).
  bool retry_pending(Entry* first, const std::string* first_key);
  // retry_pending inside one transaction when more than one change waits;
  // a failure leaves every one of them pending.
  bool write_pending(Entry* first, const std::string* first_key);
  bool end_batch();

  // In the block pool: the first value stored under a new key in a ride (the
  // best score at its end) takes a free block, not the heap.
  std::map<std::string, Entry, std::less<>, PoolAllocator<std::pair<const std::string, Entry>>> values_;
  size_t not_durable_ = 0;
  bool erase_pending_ = false;
  int batch_depth_ = 0;
  // Entries made durable inside the running transaction, undone if it fails.
  std::vector<Entry*> in_transaction_;
  bool erase_in_transaction_ = false;
};

}  // namespace nw
