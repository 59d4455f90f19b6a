#pragma once
// Delayed and repeating calls by operation name, on game time. Entries live in
// a slab and a binary heap ordered by (due time, creation order); each owning
// behaviour heads a chain through its entries for cancelling. Freed slots and
// the heap keep their storage, so a steady game schedules without allocating.
#include <cstdint>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/delayed_calls.h"
#include "engine/core/object.h"

namespace nw {

class Behaviour;

class Scheduler {
 public:
  Scheduler();
  void schedule(Behaviour& owner, const OpInfo* op, double now, double delay, double every);
  void schedule_destroy(Handle target, double due);
  void cancel_all(Behaviour& owner);
  void cancel(Behaviour& owner, const OpInfo* op);
  bool pending(const Behaviour& owner, const OpInfo* op) const;
  // Runs everything due at `now`, in due order. Calls created while this runs
  // wait for the next pass even when already due.
  void run_due(double now);
  size_t size() const { return heap_.size(); }
  void clear();

 private:
  struct Entry {
    double due = 0;
    double every = 0;  // > 0 for repeating calls
    uint64_t seq = 0;
    uint64_t pass = 0;  // pass during which it was created
    Handle owner;
    const OpInfo* op = nullptr;  // null: destroy `owner` when due
    bool alive = false;
    uint32_t owner_prev = kNone;  // the owner's chain of entries
    uint32_t owner_next = kNone;
  };
  static constexpr uint32_t kNone = DelayedCalls::kNone;
  bool earlier(uint32_t a, uint32_t b) const {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    return x.due < y.due || (x.due == y.due && x.seq < y.seq);
  }
  void push(uint32_t id);
  uint32_t pop();
  uint32_t alloc();
  void release(uint32_t id);
  void link(Behaviour& owner, uint32_t id);
  void forget(Behaviour& owner, uint32_t id);

  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> heap_;
  std::vector<uint32_t> deferred_;
  uint64_t seq_ = 0;
  uint64_t pass_ = 1;
  bool running_ = false;
};

}  // namespace nw
