/*
 * Runs coroutines step by step on behalf of the behaviours that own them. Starting one runs it at
 * once up to its first wait; the awaiter notes in the promise what it waits for, and the two step
 * passes read those notes and resume what is ready. Entries that finish or are stopped are only
 * marked at first, and a sweep destroys their frames once no routine is being resumed. Frames of
 * ordinary size come from a per-thread free list.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace nw {

namespace {

// Under AddressSanitizer frames go to the heap, as the block pool's do.
constexpr bool kPooled = BlockPool::kPooling;

// Free blocks, each holding the next; per thread, as worlds are.
thread_local void* t_free = nullptr;
thread_local std::size_t t_free_count = 0;

}  // namespace

void* RoutineFrames::take(std::size_t n) {
  if (!kPooled || n > kBlock) return ::operator new(n);
  // A full block even for a smaller frame, because give() may later pass it to any frame of up to
  // kBlock bytes.
  if (!t_free) return ::operator new(kBlock);
  void* p = t_free;
  t_free = *static_cast<void**>(p);
  --t_free_count;
  return p;
}

// n must be the size given to take(): it alone decides whether the block joins the free list or
// returns to the heap.
void RoutineFrames::give(void* p, std::size_t n) noexcept {
  if (!kPooled || n > kBlock) return ::operator delete(p);
  *static_cast<void**>(p) = t_free;
  t_free = p;
  ++t_free_count;
}

void RoutineFrames::keep_ready() {
  if (!kPooled) return;
  while (t_free_count < kKept) give(::operator new(kBlock), kBlock);
}

std::size_t RoutineFrames::free_count() { return t_free_count; }

void* RoutinePromise::operator new(std::size_t n) { return RoutineFrames::take(n); }
void RoutinePromise::operator delete(void* p, std::size_t n) noexcept { RoutineFrames::give(p, n); }

void RoutinePromise::unhandled_exception() {
  log_line("a routine ended with an unhandled exception");
  std::terminate();
}

void detail::WaitAwaiter::await_suspend(Routine::handle_type h) {
  RoutinePromise& p = h.promise();
  World& w = World::current();
  p.wait = kind;
  p.pred = std::move(pred);
  p.wait_routine = routine;
  p.op = std::move(op);
  if (kind == WaitKind::EndOfFrame) {
    // An end-of-frame wait set during pass 7 stores 7, and 7 < 7 fails, so it resumes in pass 8
    // and not again in the same one.
    p.wait_pass = w.routines().eof_serial();
  } else {
    p.wait_pass = w.time().frame;
  }
  if (kind == WaitKind::GameTime) p.until = w.time().game + value;
  if (kind == WaitKind::RealTime) p.until = w.time().real + value;
}

RoutineRunner::RoutineRunner() {
  list_.reserve(64);
  dead_.reserve(64);
  RoutineFrames::keep_ready();
}

RoutineRunner::~RoutineRunner() { clear(); }

RoutineHandle RoutineRunner::start(Behaviour& owner, Routine r) {
  auto h = r.release();
  if (!h) return {};
  const uint32_t id = next_id_++;
  // Skips 0 when the counter wraps, since a RoutineHandle with id 0 means no routine.
  if (next_id_ == 0) next_id_ = 1;
  list_.push_back({h, owner.handle(), id});
  resume(list_.size() - 1);
  if (depth_ == 0) sweep();
  return {id};
}

void RoutineRunner::resume(size_t i) {
  // Handle and id are copied out because the routine may start others, and a growing list_ would
  // move its entries.
  auto h = list_[i].h;
  const uint32_t id = list_[i].id;
  ++depth_;
  h.resume();
  --depth_;
  // The list may have grown while it ran: find the entry again.
  if (h.done()) {
    for (auto& e : list_)
      if (e.id == id) e.stop = true;
    dirty_ = true;
  }
}

void RoutineRunner::stop_owned_by(const Behaviour& owner) {
  const Handle oh = owner.handle();
  for (auto& e : list_)
    if (e.owner == oh) {
      e.stop = true;
      dirty_ = true;
    }
  // A routine may stop its own owner's routines while it runs; its frame must outlive that call,
  // so the sweep is left until the outermost resume has returned.
  if (depth_ == 0) sweep();
}

void RoutineRunner::stop_inactive() {
  for (auto& e : list_) {
    // The cast holds because start() takes each owner handle from a Behaviour.
    auto* b = static_cast<Behaviour*>(ObjectTable::get(e.owner));
    if (!b || !b->object().active_in_hierarchy()) {
      e.stop = true;
      dirty_ = true;
    }
  }
  if (depth_ == 0) sweep();
}

// An entry marked to stop already counts as finished, as does an id no longer in the list, so
// whoever waits on it need not wait for the sweep.
bool RoutineRunner::running(uint32_t id) const {
  for (auto& e : list_)
    if (e.id == id) return !e.stop;
  return false;
}

void RoutineRunner::sweep() {
  if (!dirty_ || depth_ > 0) return;
  dirty_ = false;
  // Destroying a frame may run destructors that touch the list (and sweep
  // again): take them out first. A nested sweep appends its own after ours
  // and leaves the buffer as it found it.
  const size_t base = dead_.size();
  auto it = std::remove_if(list_.begin(), list_.end(), [&](const Entry& e) {
    if (e.stop) dead_.push_back(e.h);
    return e.stop;
  });
  list_.erase(it, list_.end());
  for (size_t k = base; k < dead_.size(); ++k) {
    auto h = dead_[k];
    h.destroy();
  }
  dead_.resize(base);
}

void RoutineRunner::step_frame(uint64_t frame, double game_time, double real_time) {
  // The count is fixed up front: routines started during this pass have already run to their first
  // wait and are not looked at until the next one.
  const size_t n = list_.size();
  for (size_t i = 0; i < n && i < list_.size(); ++i) {
    if (list_[i].stop) continue;
    if (!ObjectTable::get(list_[i].owner)) {
      list_[i].stop = true;
      dirty_ = true;
      continue;
    }
    // The promise lives in the coroutine's frame and not in list_, so this reference survives
    // growth of the list.
    RoutinePromise& p = list_[i].h.promise();
    bool ready = false;
    switch (p.wait) {
      case WaitKind::NextFrame: ready = p.wait_pass < frame; break;
      case WaitKind::GameTime: ready = p.wait_pass < frame && game_time >= p.until; break;
      case WaitKind::RealTime: ready = p.wait_pass < frame && real_time >= p.until; break;
      case WaitKind::Until: ready = p.wait_pass < frame && (!p.pred || p.pred()); break;
      // No frame check here: a waiter placed after its target in the list resumes in the same pass
      // the target finishes, one placed before it in the next.
      case WaitKind::Routine: ready = !running(p.wait_routine); break;
      case WaitKind::Async: ready = !p.op || p.op->done; break;
      case WaitKind::None:
      case WaitKind::EndOfFrame: break;
    }
    if (ready) {
      // The old wait is cleared before resuming, because the routine may set its next wait during
      // that call and clearing afterwards would wipe it.
      p.wait = WaitKind::None;
      p.pred = nullptr;
      p.op.reset();
      resume(i);
    }
  }
  sweep();
}

void RoutineRunner::step_end_of_frame(uint64_t) {
  // Raised before the loop, so waits set since the last pass hold a lower serial and become ready
  // now.
  ++eof_serial_;
  const size_t n = list_.size();
  for (size_t i = 0; i < n && i < list_.size(); ++i) {
    if (list_[i].stop) continue;
    RoutinePromise& p = list_[i].h.promise();
    if (p.wait == WaitKind::EndOfFrame && p.wait_pass < eof_serial_) {
      if (!ObjectTable::get(list_[i].owner)) {
        list_[i].stop = true;
        dirty_ = true;
        continue;
      }
      p.wait = WaitKind::None;
      resume(i);
    }
  }
  sweep();
}

void RoutineRunner::clear() {
  for (auto& e : list_) e.stop = true;
  dirty_ = true;
  depth_ = 0;
  sweep();
}

}  // namespace nw
