#pragma once
// Frame-stepped routines: coroutines owned by a behaviour that wait for the
// next frame, a span of game or real time, the end of the frame, a condition,
// another routine or an asynchronous operation. They run on the main thread
// from the frame loop (phases 5 and 11).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/coroutine_compat.h"
#include "engine/core/object.h"

namespace nw {

// Something that finishes later, such as an asynchronous scene load.
struct AsyncOperation {
  float progress = 0;
  bool done = false;
};

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, Routine, Async };

struct RoutinePromise;

class Routine {
 public:
  using promise_type = RoutinePromise;
  using handle_type = coro::coroutine_handle<RoutinePromise>;
  explicit Routine(handle_type h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  handle_type release() {
    auto h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  handle_type h_;
};

struct RoutinePromise {
  WaitKind wait = WaitKind::None;
  double until = 0;
  uint64_t wait_pass = 0;  // the frame or end-of-frame pass the wait was set in
  std::function<bool()> pred;
  uint32_t wait_routine = 0;
  std::shared_ptr<AsyncOperation> op;

  Routine get_return_object() { return Routine(Routine::handle_type::from_promise(*this)); }
  coro::suspend_always initial_suspend() noexcept { return {}; }
  coro::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
  // Frames come from a kept free list (routines start at every ride's end).
  static void* operator new(std::size_t n);
  static void operator delete(void* p, std::size_t n) noexcept;
};

// The free list routine frames up to kBlock bytes come from; larger ones go
// to the heap. It keeps at least kKept blocks from the first world on, so
// starting a routine in a ride allocates nothing while that many are running.
// Under AddressSanitizer every frame goes to the heap, so a use of a
// destroyed routine's frame is still reported.
struct RoutineFrames {
  static constexpr std::size_t kBlock = 1024;
  static constexpr std::size_t kKept = 16;
  static void* take(std::size_t n);
  static void give(void* p, std::size_t n) noexcept;
  static void keep_ready();
  static std::size_t free_count();
};

// The id of a running routine; waiting on it resumes when it has finished.
struct RoutineHandle {
  uint32_t id = 0;
  bool valid() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double value = 0;
  std::function<bool()> pred;
  uint32_t routine = 0;
  std::shared_ptr<AsyncOperation> op;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h);
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter next_frame() { return {WaitKind::NextFrame}; }
inline detail::WaitAwaiter seconds(double game_seconds) { return {WaitKind::GameTime, game_seconds}; }
inline detail::WaitAwaiter real_seconds(double s) { return {WaitKind::RealTime, s}; }
inline detail::WaitAwaiter end_of_frame() { return {WaitKind::EndOfFrame}; }
inline detail::WaitAwaiter until(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }
inline detail::WaitAwaiter finished(RoutineHandle r) { return {WaitKind::Routine, 0, {}, r.id}; }
inline detail::WaitAwaiter finished(std::shared_ptr<AsyncOperation> op) {
  return {WaitKind::Async, 0, {}, 0, std::move(op)};
}

class Behaviour;

// Owns every running routine of the world.
class RoutineRunner {
 public:
  RoutineRunner();
  ~RoutineRunner();
  RoutineHandle start(Behaviour& owner, Routine r);
  void stop_owned_by(const Behaviour& owner);
  // Stops the routines whose owner is no longer on an object active in the scene.
  void stop_inactive();
  bool running(uint32_t id) const;
  uint64_t eof_serial() const { return eof_serial_; }
  size_t count() const { return list_.size(); }
  // Phase 5: frame, time, condition, routine and async waits.
  void step_frame(uint64_t frame, double game_time, double real_time);
  // Phase 11: end-of-frame waits.
  void step_end_of_frame(uint64_t frame);
  void clear();

 private:
  struct Entry {
    Routine::handle_type h;
    Handle owner;
    uint32_t id;
    bool stop = false;
  };
  void resume(size_t i);
  void sweep();
  std::vector<Entry> list_;
  std::vector<Routine::handle_type> dead_;  // frames a sweep is destroying (nested sweeps append)
  uint32_t next_id_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
  uint64_t eof_serial_ = 0;
};

}  // namespace nw
