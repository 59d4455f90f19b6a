#pragma once
// Recycling storage for scene objects, components and their small lists.
// A ride clones and destroys coin groups, traffic cars and pickups all the
// time; with the heap each of them cost a dozen allocations and as many
// frees. Here a freed block goes onto the free list of its size class and
// the next object of that size takes it: once the pool has grown to what a
// ride needs, creating and destroying objects allocates nothing.
//
// Blocks are 16-byte aligned, in size classes of 16 bytes up to kMaxBlock;
// larger requests go to the heap. The memory is kept for the whole process
// (never handed back), so a scene switch does not lose it.
//
// Sizing: the pool grows one chunk at a time when a class runs dry, each
// chunk half of what the class already holds (at least kMinChunkBytes), so a
// long ride grows it a handful of times, geometrically. When a scene has
// loaded, reserve_after_scene_load() makes room up front (the frame that
// loads a scene and the first second after it are the expensive ones
// anyway): every class gets at least twice what is in use right after the
// load, at least a quarter more than the most the process has ever used at
// once, and the room the world asked for with want_room() (for each
// component class of the scene, its count again and at least half the
// scene's object count: a ride's coins outnumber their templates), so the
// first ride of a process and every ride after it run without growing the
// pool. Reserved blocks are handed out in address order from the newest
// chunk, so room not used costs address space, not resident memory.
//
// Under AddressSanitizer every block comes from the heap and goes back to it,
// so a use after free of a destroyed object is still caught.
#include <cstddef>
#include <new>
#include <vector>

namespace nw {

#if defined(__SANITIZE_ADDRESS__)
#define NW_BLOCK_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NW_BLOCK_POOL_PASS_THROUGH 1
#endif
#endif
#ifndef NW_BLOCK_POOL_PASS_THROUGH
#define NW_BLOCK_POOL_PASS_THROUGH 0
#endif

class BlockPool {
 public:
  static constexpr size_t kGrain = 16;
  static constexpr size_t kMaxBlock = 2048;
  static constexpr size_t kClasses = kMaxBlock / kGrain;
  static constexpr size_t kMinChunkBytes = 16 * 1024;
  // False in sanitizer builds: every request goes to the heap.
  static constexpr bool kPooling = !NW_BLOCK_POOL_PASS_THROUGH;

  static void* allocate(size_t n);
  static void deallocate(void* p, size_t n) noexcept;

  // Asks for room for count more blocks of n bytes at the next reservation.
  static void want_room(size_t n, size_t count);
  // Makes room after a scene load (see the sizing rule above).
  static void reserve_after_scene_load();

  // Totals over every size class, in blocks.
  struct Totals {
    size_t in_use = 0;
    size_t capacity = 0;
    size_t bytes = 0;   // memory held by the pool
    size_t chunks = 0;  // heap allocations the pool made so far
  };
  static Totals totals();
  static size_t size_class(size_t n) { return (n + kGrain - 1) / kGrain - (n ? 1 : 0); }
};

// A standard allocator over the pool, for the lists objects own.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    static_assert(alignof(T) <= BlockPool::kGrain);
    return static_cast<T*>(BlockPool::allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { BlockPool::deallocate(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace nw
