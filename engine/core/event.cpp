#include "engine/core/event.h"

namespace nw {

size_t Event::Tails::home(uint64_t key) const {
  // splitmix64's finaliser: handles differ in their low bits only a little
  key ^= key >> 30;
  key *= 0xbf58476d1ce4e5b9ull;
  key ^= key >> 27;
  key *= 0x94d049bb133111ebull;
  key ^= key >> 31;
  return size_t(key) & (slots_.size() - 1);
}

uint32_t Event::Tails::find(uint64_t key) const {
  if (slots_.empty()) return kNone;
  for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& s = slots_[i];
    if (s.pos == kNone) return kNone;
    if (s.key == key) return s.pos;
  }
}

void Event::Tails::set(uint64_t key, uint32_t pos) {
  if (!slots_.empty())
    for (size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (s.pos == kNone) break;
      if (s.key == key) {
        s.pos = pos;
        return;
      }
    }
  if ((used_ + 1) * 2 > slots_.size()) grow(slots_.empty() ? 16 : slots_.size() * 2);
  size_t i = home(key);
  while (slots_[i].pos != kNone) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = {key, pos};
  ++used_;
}

void Event::Tails::erase(uint64_t key) {
  if (slots_.empty()) return;
  const size_t mask = slots_.size() - 1;
  size_t i = home(key);
  while (slots_[i].key != key || slots_[i].pos == kNone) {
    if (slots_[i].pos == kNone) return;
    i = (i + 1) & mask;
  }
  // Shift later members of the run back so no lookup stops at the hole.
  for (size_t j = (i + 1) & mask; slots_[j].pos != kNone; j = (j + 1) & mask) {
    const size_t h = home(slots_[j].key);
    // j's home lies cyclically in (i, j]: it can stay
    if (i <= j ? (i < h && h <= j) : (i < h || h <= j)) continue;
    slots_[i] = slots_[j];
    i = j;
  }
  slots_[i] = Slot{};
  --used_;
}

void Event::Tails::clear() {
  if (used_ == 0) return;
  for (Slot& s : slots_) s = Slot{};
  used_ = 0;
}

void Event::Tails::reserve(size_t keys) {
  size_t n = slots_.empty() ? 16 : slots_.size();
  while (keys * 2 > n) n *= 2;
  if (n > slots_.size()) grow(n);
}

void Event::Tails::grow(size_t slots) {
  std::vector<Slot> old(slots);
  old.swap(slots_);
  used_ = 0;
  for (const Slot& s : old)
    if (s.pos != kNone) set(s.key, s.pos);
}

void Event::reserve(size_t handlers) {
  list_.reserve(handlers);
  tails_.reserve(handlers);
}

void Event::append(Entry e) {
  list_.push_back(e);
  link(uint32_t(list_.size() - 1));
  ++live_;
}

void Event::link(uint32_t i) {
  Entry& e = list_[i];
  const uint64_t key = e.target.key();
  e.prev = tails_.find(key);
  e.next = kNone;
  if (e.prev != kNone) list_[e.prev].next = i;
  tails_.set(key, i);
}

void Event::kill(uint32_t i) {
  Entry& e = list_[i];
  e.removed = ++stamp_;
  if (e.prev != kNone) list_[e.prev].next = e.next;
  if (e.next != kNone) list_[e.next].prev = e.prev;
  else if (e.prev != kNone) tails_.set(e.target.key(), e.prev);
  else tails_.erase(e.target.key());
  e.prev = e.next = kNone;
  --live_;
  ++dead_;
}

void Event::remove(const Entry& e) {
  if (live_ == 0) return;
  // From the back: the last matching live entry goes.
  for (uint32_t i = tails_.find(e.target.key()); i != kNone; i = list_[i].prev) {
    if (list_[i].same(e)) {
      kill(i);
      compact_if_sparse();
      return;
    }
  }
}

void Event::compact_if_sparse() {
  if (raising_ == 0 && dead_ > 32 && dead_ > list_.size() / 2) compact();
}

void Event::compact() {
  size_t w = 0;
  for (size_t r = 0; r < list_.size(); ++r)
    if (list_[r].removed == 0) list_[w++] = list_[r];
  list_.resize(w);
  dead_ = 0;
  tails_.clear();
  for (uint32_t i = 0; i < uint32_t(w); ++i) link(i);
}

void Event::raise(Object* sender, const EventArgs& args) {
  if (live_ == 0) return;
  // The list only grows while a raise runs (nothing is squeezed out), so the
  // first n entries are the ones that stood when it started.
  const size_t n = list_.size();
  const uint64_t started = stamp_;
  bool found_gone = false;
  ++raising_;
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = list_[i];
    if (e.removed != 0 && e.removed <= started) continue;
    Object* target = ObjectTable::get(e.target);
    if (!target) {
      found_gone = true;
      continue;
    }
    // The handler may subscribe and grow the list: call through copies.
    const Thunk thunk = e.thunk;
    alignas(8) unsigned char fn[sizeof e.fn];
    std::memcpy(fn, e.fn, sizeof fn);
    thunk(*target, fn, sender, args);
  }
  --raising_;
  if (found_gone)
    for (uint32_t i = 0; i < uint32_t(list_.size()); ++i)
      if (list_[i].removed == 0 && !ObjectTable::get(list_[i].target)) kill(i);
  if (found_gone && raising_ == 0) compact();
  else compact_if_sparse();
}

void Event::clear() {
  if (raising_ == 0) {
    list_.clear();
    tails_.clear();
    live_ = 0;
    dead_ = 0;
    return;
  }
  // A raise still walks the list: everything in it is removed now.
  for (uint32_t i = 0; i < uint32_t(list_.size()); ++i)
    if (list_[i].removed == 0) kill(i);
}

}  // namespace nw
