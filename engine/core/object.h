#pragma once
// Every scene object and component is an Object with a handle in one
// process-wide table. References between them are Ref<T>: a handle that reads
// as absent once its object has been destroyed, so nothing ever dangles.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/log.h"

namespace nw {

struct Handle {
  uint32_t index = 0;
  uint32_t gen = 0;
  bool operator==(const Handle&) const = default;
  bool null() const { return index == 0; }
  uint64_t key() const { return (uint64_t(index) << 32) | gen; }
};

class Object;

class ObjectTable {
 public:
  static Handle add(Object* o);
  static void remove(Handle h);
  static Object* get(Handle h) {
    auto& s = slots();
    if (h.index == 0 || h.index >= s.size()) return nullptr;
    const Slot& slot = s[h.index];
    return slot.gen == h.gen ? slot.obj : nullptr;
  }
  static size_t live_count();
  // Room for n objects in all (see World::reserve_after_load).
  static void reserve(size_t n);

 private:
  struct Slot {
    Object* obj = nullptr;
    uint32_t gen = 1;
  };
  static std::vector<Slot>& slots();
  static std::vector<uint32_t>& free_list();
};

class Object {
 public:
  Object() : handle_(ObjectTable::add(this)) {}
  // A copy is a new object with its own identity (used by cloning).
  Object(const Object&) : handle_(ObjectTable::add(this)) {}
  Object& operator=(const Object&) = delete;
  virtual ~Object() { ObjectTable::remove(handle_); }
  Handle handle() const { return handle_; }

  // Scene objects and components live in the block pool (block_pool.h): a
  // destroyed one's memory goes to the next object of its size. The virtual
  // destructor passes the dynamic type's size to the sized delete.
  static void* operator new(std::size_t n) { return BlockPool::allocate(n); }
  static void operator delete(void* p, std::size_t n) noexcept { BlockPool::deallocate(p, n); }
  static void* operator new(std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
  static void operator delete(void* p, std::size_t n, std::align_val_t a) noexcept { ::operator delete(p, a); }

 private:
  Handle handle_;
};

// Old handle -> new handle, built while cloning a subtree: a flat list,
// sorted once the subtree is copied, that the world keeps from one clone to
// the next so that cloning allocates nothing once warmed up.
class RefRemap {
 public:
  void clear() {
    pairs_.clear();
    sorted_ = true;
  }
  void add(Handle from, Handle to) {
    sorted_ = sorted_ && (pairs_.empty() || pairs_.back().first < from.key());
    pairs_.emplace_back(from.key(), to);
  }
  // Call once every pair is in, before apply().
  void seal() {
    if (!sorted_) std::sort(pairs_.begin(), pairs_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    sorted_ = true;
  }
  size_t size() const { return pairs_.size(); }
  Handle apply(Handle h) const {
    if (h.null()) return h;
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), h.key(),
                               [](const std::pair<uint64_t, Handle>& p, uint64_t k) { return p.first < k; });
    return it != pairs_.end() && it->first == h.key() ? it->second : h;
  }

 private:
  std::vector<std::pair<uint64_t, Handle>> pairs_;
  bool sorted_ = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : h_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
  Ref(T& p) : h_(static_cast<const Object&>(p).handle()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : h_(o.handle()) {}

  T* get() const { return static_cast<T*>(ObjectTable::get(h_)); }
  T* operator->() const {
    T* p = get();
    if (!p) fatal("an absent scene reference was used");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return h_ == o.h_; }
  bool operator==(const T* p) const { return get() == p; }
  Handle handle() const { return h_; }
  void reset() { h_ = {}; }
  void remap(const RefRemap& m) { h_ = m.apply(h_); }
  static Ref from_handle(Handle h) {
    Ref r;
    r.h_ = h;
    return r;
  }

 private:
  Handle h_;
};

}  // namespace nw
