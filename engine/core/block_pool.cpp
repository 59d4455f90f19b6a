#include "engine/core/block_pool.h"

#include <algorithm>

namespace nw {

namespace {
struct SizeClass {
  void* free = nullptr;  // each free block holds the next one's address
  size_t free_count = 0;
  // The newest chunk's blocks not handed out yet: taken in order, so room
  // reserved ahead costs address space, not resident memory, until used.
  char* fresh = nullptr;
  char* fresh_end = nullptr;
  size_t capacity = 0;
  size_t high_water = 0;  // the most blocks in use at once so far
  size_t wanted = 0;      // room asked for ahead of the next reservation
};
// Plain zero-initialised state: objects destroyed during the process's exit
// can still give their blocks back.
SizeClass g_classes[BlockPool::kClasses];
size_t g_bytes = 0;
size_t g_chunks = 0;

constexpr size_t block_size(size_t k) { return (k + 1) * BlockPool::kGrain; }

size_t fresh_left(const SizeClass& c, size_t k) { return size_t(c.fresh_end - c.fresh) / block_size(k); }
size_t available(const SizeClass& c, size_t k) { return c.free_count + fresh_left(c, k); }

void push_free(SizeClass& c, void* b) {
  *static_cast<void**>(b) = c.free;
  c.free = b;
  ++c.free_count;
}

void grow(size_t k, size_t blocks) {
  SizeClass& c = g_classes[k];
  const size_t size = block_size(k);
  blocks = std::max(blocks, std::max<size_t>(1, BlockPool::kMinChunkBytes / size));
  char* chunk = static_cast<char*>(::operator new(blocks* size, std::align_val_t(BlockPool::kGrain)));
  ++g_chunks;
  g_bytes += blocks * size;
  // What is left of the previous chunk goes to the free list.
  for (; c.fresh < c.fresh_end; c.fresh += size) push_free(c, c.fresh);
  c.fresh = chunk;
  c.fresh_end = chunk + blocks * size;
  c.capacity += blocks;
}
}  // namespace

void* BlockPool::allocate(size_t n) {
  if (!kPooling || n > kMaxBlock) return ::operator new(n);
  const size_t k = size_class(n);
  SizeClass& c = g_classes[k];
  void* b;
  if (c.free) {
    b = c.free;
    c.free = *static_cast<void**>(b);
    --c.free_count;
  } else {
    if (c.fresh == c.fresh_end) grow(k, c.capacity / 2);
    b = c.fresh;
    c.fresh += block_size(k);
  }
  c.high_water = std::max(c.high_water, c.capacity - available(c, k));
  return b;
}

void BlockPool::deallocate(void* p, size_t n) noexcept {
  if (!p) return;
  if (!kPooling || n > kMaxBlock) {
    ::operator delete(p);
    return;
  }
  push_free(g_classes[size_class(n)], p);
}

void BlockPool::want_room(size_t n, size_t count) {
  if (!kPooling || n > kMaxBlock) return;
  g_classes[size_class(n)].wanted += count;
}

void BlockPool::reserve_after_scene_load() {
  if (!kPooling) return;
  for (size_t k = 0; k < kClasses; ++k) {
    SizeClass& c = g_classes[k];
    const size_t in_use = c.capacity - available(c, k);
    const size_t target = std::max({2 * in_use, c.high_water + c.high_water / 4, in_use + c.wanted});
    c.wanted = 0;
    if (target > c.capacity) grow(k, target - c.capacity);
  }
}

BlockPool::Totals BlockPool::totals() {
  Totals t;
  for (size_t k = 0; k < kClasses; ++k) {
    t.in_use += g_classes[k].capacity - available(g_classes[k], k);
    t.capacity += g_classes[k].capacity;
  }
  t.bytes = g_bytes;
  t.chunks = g_chunks;
  return t;
}

}  // namespace nw
