/*
 * Keeps delayed calls and delayed destroys as entries in reusable slots, with a binary heap of
 * slot ids that brings the earliest to the top. Calls are also linked into a list headed in their
 * owner, so cancelling walks that owner's entries and not the whole heap. A cancelled entry is
 * only marked dead, and run_due frees its slot when it reaches the top. Entries made while run_due
 * is working are held over to the next pass.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace nw {

Scheduler::Scheduler() {
  // A ride keeps some tens of calls pending; room for more up front.
  entries_.reserve(256);
  free_.reserve(256);
  heap_.reserve(256);
  deferred_.reserve(64);
}

// May grow entries_ and move its contents, so take references to entries only after this call.
uint32_t Scheduler::alloc() {
  if (!free_.empty()) {
    uint32_t id = free_.back();
    free_.pop_back();
    return id;
  }
  entries_.emplace_back();
  return uint32_t(entries_.size() - 1);
}

// The id must already be out of the heap, since the slot can be handed out again at once.
void Scheduler::release(uint32_t id) {
  entries_[id].alive = false;
  entries_[id].op = nullptr;
  free_.push_back(id);
}

void Scheduler::push(uint32_t id) {
  heap_.push_back(id);
  size_t i = heap_.size() - 1;
  while (i > 0) {
    // The entry at position 5 is compared with its parent at 2, then with the root at 0, until it
    // is no longer the earlier one.
    size_t parent = (i - 1) / 2;
    if (!earlier(heap_[i], heap_[parent])) break;
    std::swap(heap_[i], heap_[parent]);
    i = parent;
  }
}

uint32_t Scheduler::pop() {
  const uint32_t top = heap_[0];
  // The last id fills the gap at the root, then sinks below whichever child is earlier.
  heap_[0] = heap_.back();
  heap_.pop_back();
  size_t i = 0;
  const size_t n = heap_.size();
  for (;;) {
    size_t l = 2 * i + 1, r = l + 1, best = i;
    if (l < n && earlier(heap_[l], heap_[best])) best = l;
    if (r < n && earlier(heap_[r], heap_[best])) best = r;
    if (best == i) break;
    std::swap(heap_[i], heap_[best]);
    i = best;
  }
  return top;
}

void Scheduler::schedule(Behaviour& owner, const OpInfo* op, double now, double delay, double every) {
  const uint32_t id = alloc();
  Entry& e = entries_[id];
  e.due = now + (delay > 0 ? delay : 0);
  e.every = every;
  e.seq = seq_++;
  e.pass = running_ ? pass_ : 0;
  e.owner = owner.handle();
  e.op = op;
  e.alive = true;
  link(owner, id);
  push(id);
}

void Scheduler::schedule_destroy(Handle target, double due) {
  const uint32_t id = alloc();
  Entry& e = entries_[id];
  e.due = due;
  e.every = 0;
  e.seq = seq_++;
  e.pass = running_ ? pass_ : 0;
  e.owner = target;
  // A null op marks a delayed destroy; the entry is not linked to an owner, so cancel() and
  // cancel_all() do not reach it.
  e.op = nullptr;
  e.alive = true;
  push(id);
}

void Scheduler::link(Behaviour& owner, uint32_t id) {
  Entry& e = entries_[id];
  e.owner_prev = kNone;
  e.owner_next = owner.delayed_.head;
  if (e.owner_next != kNone) entries_[e.owner_next].owner_prev = id;
  owner.delayed_.head = id;
}

void Scheduler::forget(Behaviour& owner, uint32_t id) {
  Entry& e = entries_[id];
  if (e.owner_prev != kNone) entries_[e.owner_prev].owner_next = e.owner_next;
  else owner.delayed_.head = e.owner_next;
  if (e.owner_next != kNone) entries_[e.owner_next].owner_prev = e.owner_prev;
  e.owner_prev = e.owner_next = kNone;
}

void Scheduler::cancel_all(Behaviour& owner) {
  // Dead entries stay in the heap until they surface; their slot is freed then.
  for (uint32_t id = owner.delayed_.head; id != kNone;) {
    Entry& e = entries_[id];
    // The next id is read before the links are wiped below.
    id = e.owner_next;
    e.alive = false;
    e.owner_prev = e.owner_next = kNone;
  }
  owner.delayed_.head = kNone;
}

void Scheduler::cancel(Behaviour& owner, const OpInfo* op) {
  for (uint32_t id = owner.delayed_.head; id != kNone;) {
    const uint32_t next = entries_[id].owner_next;
    if (entries_[id].op == op) {
      forget(owner, id);
      entries_[id].alive = false;
    }
    id = next;
  }
}

bool Scheduler::pending(const Behaviour& owner, const OpInfo* op) const {
  for (uint32_t id = owner.delayed_.head; id != kNone; id = entries_[id].owner_next)
    if (entries_[id].op == op && entries_[id].alive) return true;
  return false;
}

void Scheduler::run_due(double now) {
  running_ = true;
  const uint64_t pass = pass_;
  while (!heap_.empty()) {
    const uint32_t id = heap_[0];
    Entry& top = entries_[id];
    if (!top.alive) {
      pop();
      release(id);
      continue;
    }
    if (top.due > now) break;
    pop();
    // Kept out of the heap until the loop ends; otherwise a call that schedules itself with no
    // delay would keep the loop going forever.
    if (top.pass == pass) {  // made during this pass: next pass
      deferred_.push_back(id);
      continue;
    }
    // Copied out because release() clears the entry's op and the call below may schedule more,
    // moving entries_.
    const Handle owner = top.owner;
    const OpInfo* op = top.op;
    if (!op) {  // a delayed destroy
      release(id);
      if (auto* o = dynamic_cast<SceneObject*>(ObjectTable::get(owner))) World::current().destroy(*o);
      continue;
    }
    auto* b = static_cast<Behaviour*>(ObjectTable::get(owner));
    if (!b) {
      release(id);
      continue;
    }
    if (top.every > 0) {
      // Counts from the previous due time, not from now: due at 1.0, every 0.5 and now at 2.2
      // gives calls for 1.0, 1.5 and 2.0 in this pass, then 2.5 stays pending.
      top.due += top.every;
      push(id);
    } else {
      // Unlinked before the call, so during it pending() no longer counts this entry and the
      // operation can schedule itself afresh.
      forget(*b, id);
      release(id);
    }
    op->call(*b, OpArg{});
  }
  for (uint32_t id : deferred_) {
    // Entries cancelled while held over go back too, so that a later pass can free their slots.
    entries_[id].pass = 0;
    push(id);
  }
  deferred_.clear();
  ++pass_;
  running_ = false;
}

void Scheduler::clear() {
  entries_.clear();
  free_.clear();
  heap_.clear();
  deferred_.clear();
}

}  // namespace nw
