/*
 * Hands out index-and-generation handles for live objects and recycles the slots of removed ones,
 * so a handle to a removed object stops matching.
 */
#include "engine/core/object.h"

namespace nw {

std::vector<ObjectTable::Slot>& ObjectTable::slots() {
  static std::vector<Slot> s(1);  // index 0 is the null handle
  return s;
}
std::vector<uint32_t>& ObjectTable::free_list() {
  static std::vector<uint32_t> f;
  return f;
}

Handle ObjectTable::add(Object* o) {
  auto& s = slots();
  auto& f = free_list();
  uint32_t idx;
  if (!f.empty()) {
    idx = f.back();
    f.pop_back();
  } else {
    idx = uint32_t(s.size());
    s.emplace_back();
  }
  s[idx].obj = o;
  return Handle{idx, s[idx].gen};
}

void ObjectTable::remove(Handle h) {
  auto& s = slots();
  if (h.index == 0 || h.index >= s.size() || s[h.index].gen != h.gen) return;
  s[h.index].obj = nullptr;
  // Once the object at index 5, generation 1 is removed, the slot holds generation 2 and the old
  // handle reads as absent.
  ++s[h.index].gen;
  if (s[h.index].gen == 0) s[h.index].gen = 1;
  free_list().push_back(h.index);
}

void ObjectTable::reserve(size_t n) {
  // One more than n, for the null slot.
  slots().reserve(n + 1);
  free_list().reserve(n);
}

size_t ObjectTable::live_count() { return slots().size() - 1 - free_list().size(); }

}  // namespace nw
