/*
 * Each replaced operator new goes through counted_alloc() or counted_aligned(), which report to
 * count_one() and then take memory from the C heap; the matching deletes give it back with free().
 * The flag and counter are shared by the whole process, so allocations on other threads count
 * during a window, while direct malloc calls do not. Windows do not nest, since a second start
 * sets the count back to zero.
 */
#include "alloc_counter.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_count{0};

// NW_ALLOC_TRACE=N prints the call stacks of the first N counted
// allocations to stderr (symbols with -rdynamic, or addr2line).
thread_local bool g_in_trace = false;
// The variable is read once, at the first counted allocation. Unset or non-numeric text gives 0,
// which turns tracing off.
long trace_budget() {
  static long budget = [] {
    const char* e = std::getenv("NW_ALLOC_TRACE");
    return e ? std::atol(e) : 0L;
  }();
  return budget;
}
// start_counting() leaves this alone, so N covers all windows together.
std::atomic<long> g_traced{0};

void count_one(std::size_t n) {
  if (!g_counting.load(std::memory_order_relaxed)) return;
  g_count.fetch_add(1, std::memory_order_relaxed);
  // An allocation made while a trace is printing has already been counted above, but must not
  // start another trace, or it could recurse.
  if (g_in_trace || g_traced.load() >= trace_budget()) return;
  g_in_trace = true;
  ++g_traced;
  void* frames[24];
  const int depth = backtrace(frames, 24);
  std::fprintf(stderr, "-- counted allocation of %zu bytes\n", n);
  backtrace_symbols_fd(frames, depth, 2);
  g_in_trace = false;
}

void* counted_alloc(std::size_t n) {
  count_one(n);
  // malloc(0) may return null, which the throwing operators would take for a failure.
  return std::malloc(n ? n : 1);
}
void* counted_aligned(std::size_t n, std::align_val_t a) {
  count_one(n);
  const std::size_t al = static_cast<std::size_t>(a);
  // For n = 20 and al = 16, 35 / 16 * 16 gives 32; n = 0 still gets one full unit.
  const std::size_t size = ((n ? n : 1) + al - 1) / al * al;  // aligned_alloc wants a multiple
  return std::aligned_alloc(al, size);
}
}  // namespace

namespace nwbench {
void start_counting() {
  // Zeroed before the flag goes up, so no count from the new window is wiped.
  g_count.store(0);
  g_counting.store(true);
}
size_t stop_counting() {
  g_counting.store(false);
  return g_count.load();
}
}  // namespace nwbench

void* operator new(std::size_t n) {
  if (void* p = counted_alloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = counted_alloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted_alloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted_alloc(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = counted_aligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = counted_aligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return counted_aligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted_aligned(n, a);
}

// free() accepts blocks from both malloc and aligned_alloc, so every form can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
