/*
 * Calls each hook on its listed behaviours in ascending order(). Newcomers wait in a pending list
 * until the next dispatch() merges them in, and leavers only have their entry set to null, so the
 * slots keep their places while a running hook adds or removes behaviours. The bits in listed_
 * record which lists a behaviour is on.
 */
#include "engine/core/behaviour_lists.h"

#include <algorithm>
#include <iterator>

namespace nw {

void BehaviourLists::add_pending(List& l, int k, Behaviour& b) {
  b.pending_at_[k] = uint32_t(l.pending.size());
  l.pending.push_back(&b);
  b.listed_ |= l.bit;
}

void BehaviourLists::enlist(Behaviour& b) {
  const uint8_t unused = b.cls_->unused_hooks;
  for (int k = 0; k < kHookListCount; ++k) {
    List& l = lists_[k];
    if (unused & l.bit) continue;
    if (l.bit == kHookUpdate && b.frame_updates_off_) continue;
    add_pending(l, k, b);
  }
}

void BehaviourLists::relist_update(Behaviour& b) {
  if (b.frame_updates_off_) {
    if (!(b.listed_ & kHookUpdate)) return;
    // delist() clears the bit of every list it handles, so the other bits are kept aside and the
    // behaviour stays on those lists.
    const uint8_t others = uint8_t(b.listed_ & ~kHookUpdate);
    b.listed_ = kHookUpdate;  // delist() walks the lists named here
    delist(b);
    b.listed_ = others;
    return;
  }
  if ((b.listed_ & kHookUpdate) || (b.cls_->unused_hooks & kHookUpdate)) return;
  add_pending(lists_[index(HookList::Update)], index(HookList::Update), b);
}

void BehaviourLists::delist(Behaviour& b) {
  for (int k = 0; k < kHookListCount; ++k) {
    List& l = lists_[k];
    if (!(b.listed_ & l.bit)) continue;
    const uint32_t at = b.pending_at_[k];
    // pending_at_ goes stale once a merge empties the pending list, so the entry must be this very
    // behaviour; if it is not, the sorted slots are searched.
    if (at < l.pending.size() && l.pending[at] == &b) {
      l.pending[at] = nullptr;  // dropped when the list is merged
    } else {
      auto it = std::lower_bound(l.slots.begin(), l.slots.end(), b.order(),
                                 [](const Slot& s, uint64_t o) { return s.order < o; });
      if (it != l.slots.end() && it->b == &b) {
        it->b = nullptr;
        l.holes = true;
      }
    }
    b.listed_ &= uint8_t(~l.bit);
  }
}

void BehaviourLists::drop_holes(List& l) {
  l.slots.erase(std::remove_if(l.slots.begin(), l.slots.end(), [](const Slot& s) { return !s.b; }), l.slots.end());
  l.holes = false;
}

void BehaviourLists::merge_pending(List& l) {
  auto& pend = l.pending;
  pend.erase(std::remove(pend.begin(), pend.end(), nullptr), pend.end());
  std::sort(pend.begin(), pend.end(), [](Behaviour* a, Behaviour* b) { return a->order() < b->order(); });
  // Holes go before the newcomers join: a behaviour taken off and put back has left a hole with
  // its own order, and the search in delist() could land on that instead of the live slot.
  if (l.holes) drop_holes(l);
  auto& s = l.slots;
  const size_t mid = s.size();
  for (Behaviour* b : pend) s.push_back({b->order(), b});
  pend.clear();
  if (mid > 0 && s[mid - 1].order > s[mid].order) {
    // Not inplace_merge: it takes a buffer from the heap on every call.
    l.merged.clear();
    std::merge(s.begin(), s.begin() + long(mid), s.begin() + long(mid), s.end(), std::back_inserter(l.merged),
               [](const Slot& a, const Slot& b) { return a.order < b.order; });
    s.swap(l.merged);
  }
}

void BehaviourLists::reserve(size_t more) {
  for (List& l : lists_) {
    const size_t room = l.slots.size() + l.pending.size() + more;
    l.slots.reserve(room);
    // The two buffers trade places after a merge, so both need the full room.
    l.merged.reserve(room);
    l.pending.reserve(l.pending.size() + more);
  }
}

void BehaviourLists::dispatch(HookList which) { call_all(lists_[index(which)]); }

void BehaviourLists::call_all(List& l) {
  if (!l.pending.empty()) merge_pending(l);
  const uint8_t bit = l.bit;
  void (Behaviour::*const hook)() = l.hook;
  // Index loop over the count at the start: behaviours that join during the
  // call land in the pending list, never in the slots walked here.
  const size_t n = l.slots.size();
  size_t holes = 0;
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = l.slots[i].b;
    if (!b) {
      ++holes;
      continue;
    }
    if (b->cls_->unused_hooks & bit) {
      l.slots[i].b = nullptr;
      b->listed_ &= uint8_t(~bit);
      l.holes = true;
      continue;
    }
    if (!b->started_ || !b->effective_) continue;
    (b->*hook)();
  }
  // With 100 slots it takes 13 holes met on the walk to compact, as 13 * 8 is over 100; from 257
  // holes the size no longer matters. With newcomers pending, the next merge does it.
  if (l.holes && l.pending.empty() && (holes * 8 > l.slots.size() || holes > 256)) drop_holes(l);
}

}  // namespace nw
