#pragma once
// A process-wide event: a list of (target, operation) handlers taking
// (sender, arguments). Subscribing appends (duplicates too); unsubscribing
// removes the last matching entry. Raising calls the list as it stood when the
// raise started: handlers added during it wait for the next raise, handlers
// removed during it are still called. Handlers whose target is gone are
// skipped and dropped.
//
// The list keeps its storage: removal marks an entry with the removal's
// stamp (a raise skips entries removed before it started), and the dead are
// squeezed out in place once no raise runs. Each target's live entries form a
// chain found through a flat table, so thousands of subscribers leave in O(1)
// each, and a ride that subscribes and unsubscribes allocates nothing once
// the list and the table have reached their largest size (reserve() sets it
// ahead).
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/object.h"

namespace nw {

struct EventArgs {
  static const EventArgs& empty() {
    static const EventArgs e;
    return e;
  }
};

class Event {
 public:
  using Thunk = void (*)(Object& target, const void* fn, Object* sender, const EventArgs& args);

  template <class T>
  void subscribe(T& target, void (T::*fn)(Object*, const EventArgs&)) {
    append(make(target, fn));
  }
  template <class T>
  void unsubscribe(T& target, void (T::*fn)(Object*, const EventArgs&)) {
    remove(make(target, fn));
  }
  void raise(Object* sender = nullptr, const EventArgs& args = EventArgs::empty());
  // Live handlers (targets may already be gone until the next raise drops them).
  size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }
  void clear();
  // Room for this many handlers (of as many targets) without allocating.
  void reserve(size_t handlers);

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Entry {
    Handle target;
    Thunk thunk = nullptr;
    alignas(8) unsigned char fn[16] = {};
    uint64_t removed = 0;   // 0 while live, else the stamp of its removal
    uint32_t prev = kNone;  // the target's live entries before and after this one
    uint32_t next = kNone;
    bool same(const Entry& o) const {
      return target == o.target && thunk == o.thunk && std::memcmp(fn, o.fn, sizeof fn) == 0;
    }
  };
  // Target key -> position of its last live entry: open addressing, linear
  // probing, deletion by shifting back; the slots are kept when emptied.
  class Tails {
   public:
    uint32_t find(uint64_t key) const;
    void set(uint64_t key, uint32_t pos);
    void erase(uint64_t key);
    void clear();
    void reserve(size_t keys);

   private:
    struct Slot {
      uint64_t key = 0;
      uint32_t pos = kNone;  // kNone: empty slot
    };
    size_t home(uint64_t key) const;
    void grow(size_t slots);
    std::vector<Slot> slots_;
    size_t used_ = 0;
  };
  template <class T>
  static Entry make(T& target, void (T::*fn)(Object*, const EventArgs&)) {
    using Fn = void (T::*)(Object*, const EventArgs&);
    static_assert(sizeof(Fn) <= 16, "member pointer too large");
    Entry e;
    e.target = static_cast<Object&>(target).handle();
    e.thunk = [](Object& o, const void* f, Object* s, const EventArgs& a) {
      Fn m;
      std::memcpy(&m, f, sizeof m);
      (static_cast<T&>(o).*m)(s, a);
    };
    std::memcpy(e.fn, &fn, sizeof fn);
    return e;
  }
  void append(Entry e);
  void link(uint32_t i);  // at the end of its target's chain
  void remove(const Entry& e);
  void kill(uint32_t i);
  void compact();
  void compact_if_sparse();

  std::vector<Entry> list_;
  Tails tails_;
  uint64_t stamp_ = 0;  // removals so far
  int raising_ = 0;     // raises running (nested ones included)
  size_t live_ = 0;
  size_t dead_ = 0;
};

}  // namespace nw
