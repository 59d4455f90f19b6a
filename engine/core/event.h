#pragma once
// A process-wide event: a list of (target, operation) handlers taking
// (sender, arguments). Subscribing appends (duplicates too); unsubscribing
// removes the last matching entry. Raising calls a snapshot of the list taken
// when the raise starts; handlers whose target is gone are skipped and dropped.
//
// The list is copy-on-write: a raise shares it, and a change made while a
// raise holds it copies it first. Removal is by tombstone with an index from
// handler to positions, so thousands of subscribers leave in O(1) each.
#include <cstring>
#include <memory>
#include <unordered_map>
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
    Entry e = make(target, fn);
    auto& l = mutate();
    index_[e.target.key()].push_back(uint32_t(l.size()));
    l.push_back(e);
    ++live_;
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

 private:
  struct Entry {
    Handle target;
    Thunk thunk = nullptr;
    alignas(8) unsigned char fn[16] = {};
    bool dead = false;
    bool same(const Entry& o) const {
      return target == o.target && thunk == o.thunk && std::memcmp(fn, o.fn, sizeof fn) == 0;
    }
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
  std::vector<Entry>& mutate();
  void remove(const Entry& e);
  void compact();

  std::shared_ptr<std::vector<Entry>> list_;
  // target -> positions in the list, ascending
  std::unordered_map<uint64_t, std::vector<uint32_t>> index_;
  size_t live_ = 0;
  size_t dead_ = 0;
};

}  // namespace nw
