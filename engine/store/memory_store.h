#pragma once
// A preference store that keeps nothing between runs: the fallback store and
// the one tests install. It can pretend its writes are not durable, so code
// can be tested against a failing disk.
#include "engine/store/pref_store.h"

namespace nw {

class MemoryStore : public PrefStore {
 public:
  // While set, every write and erase reports failure (values still change).
  void set_fail_writes(bool fail) { fail_writes_ = fail; }

 protected:
  bool persist_set(std::string_view, const Value&) override { return !fail_writes_; }
  bool persist_erase_all() override { return !fail_writes_; }
  bool persist_commit() override { return !fail_writes_; }

 private:
  bool fail_writes_ = false;
};

}  // namespace nw
