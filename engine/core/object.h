#pragma once
// Every scene object and component is an Object with a handle in one
// process-wide table. References between them are Ref<T>: a handle that reads
// as absent once its object has been destroyed, so nothing ever dangles.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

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

 private:
  Handle handle_;
};

// Old handle -> new handle, built while cloning a subtree.
struct RefRemap {
  std::unordered_map<uint64_t, Handle> map;
  Handle apply(Handle h) const {
    auto it = map.find(h.key());
    return it == map.end() ? h : it->second;
  }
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
