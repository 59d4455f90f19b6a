/*
 * Keeps an event's handler list consistent while handlers subscribe, unsubscribe or destroy
 * objects in the middle of a raise. Changes go through mutate, which copies the list if a raise
 * still shares it.
 */
#include "engine/core/event.h"

namespace nw {

std::vector<Event::Entry>& Event::mutate() {
  // A copy keeps every entry at its position, so index_ remains valid.
  if (!list_) list_ = std::make_shared<std::vector<Entry>>();
  else if (list_.use_count() > 1) list_ = std::make_shared<std::vector<Entry>>(*list_);
  return *list_;
}

void Event::remove(const Entry& e) {
  if (!list_ || live_ == 0) return;
  auto it = index_.find(e.target.key());
  if (it == index_.end()) return;
  auto& positions = it->second;
  const auto& cur = *list_;
  // From the back: the last matching live entry goes.
  for (size_t k = positions.size(); k-- > 0;) {
    const uint32_t i = positions[k];
    if (!cur[i].dead && cur[i].same(e)) {
      // mutate may have replaced the list, so the write goes through l; cur can still be the
      // raise's snapshot.
      auto& l = mutate();
      l[i].dead = true;
      positions.erase(positions.begin() + long(k));
      if (positions.empty()) index_.erase(it);
      --live_;
      ++dead_;
      // With 33 dead entries, a list of 60 is compacted (33 > 30) but one of 80 is not.
      if (dead_ > 32 && dead_ > l.size() / 2) compact();
      return;
    }
  }
}

void Event::compact() {
  auto& l = mutate();
  size_t w = 0;
  for (size_t r = 0; r < l.size(); ++r)
    if (!l[r].dead) l[w++] = l[r];
  l.resize(w);
  dead_ = 0;
  index_.clear();
  for (size_t i = 0; i < l.size(); ++i) index_[l[i].target.key()].push_back(uint32_t(i));
}

void Event::raise(Object* sender, const EventArgs& args) {
  if (!list_ || live_ == 0) return;
  std::shared_ptr<std::vector<Entry>> snap = list_;
  bool found_gone = false;
  for (const Entry& e : *snap) {
    if (e.dead) continue;
    // Looked up just before each call, so a target destroyed by an earlier handler is skipped.
    Object* target = ObjectTable::get(e.target);
    if (!target) {
      found_gone = true;
      continue;
    }
    e.thunk(*target, e.fn, sender, args);
  }
  // Released first so that mutate need not copy on this raise's account.
  snap.reset();
  if (found_gone && list_) {
    auto& l = mutate();
    for (auto& e : l)
      if (!e.dead && !ObjectTable::get(e.target)) {
        e.dead = true;
        --live_;
        ++dead_;
      }
    compact();
  }
}

void Event::clear() {
  list_.reset();
  index_.clear();
  live_ = 0;
  dead_ = 0;
}

}  // namespace nw
