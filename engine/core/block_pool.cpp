#include "engine/core/block_pool.h"

#include <algorithm>

namespace nw {

namespace {
struct SizeClass {
  void* free = nullptr;  // each free block holds the next one's address
  size_t free_count = 0;
  size_t capacity = 0;
  size_t high_water = 0;  // the most blocks in use at once so far
};
// Plain zero-initialised state: objects destroyed during the process's exit
// can still give their blocks back.
SizeClass g_classes[BlockPool::kClasses];
size_t g_bytes = 0;
size_t g_chunks = 0;

constexpr size_t block_size(size_t k) { return (k + 1) * BlockPool::kGrain; }

void grow(size_t k, size_t blocks) {
  SizeClass& c = g_classes[k];
  const size_t size = block_size(k);
  blocks = std::max(blocks, std::max<size_t>(1, BlockPool::kMinChunkBytes / size));
  char* chunk = static_cast<char*>(::operator new(blocks* size, std::align_val_t(BlockPool::kGrain)));
  ++g_chunks;
  g_bytes += blocks * size;
  // Linked from the end so the lowest block is handed out first.
  for (size_t i = blocks; i-- > 0;) {
    void* b = chunk + i * size;
    *static_cast<void**>(b) = c.free;
    c.free = b;
  }
  c.free_count += blocks;
  c.capacity += blocks;
}
}  // namespace

void* BlockPool::allocate(size_t n) {
  if (!kPooling || n > kMaxBlock) return ::operator new(n);
  const size_t k = size_class(n);
  SizeClass& c = g_classes[k];
  if (!c.free) grow(k, c.capacity / 2);
  void* b = c.free;
  c.free = *static_cast<void**>(b);
  --c.free_count;
  c.high_water = std::max(c.high_water, c.capacity - c.free_count);
  return b;
}

void BlockPool::deallocate(void* p, size_t n) noexcept {
  if (!p) return;
  if (!kPooling || n > kMaxBlock) {
    ::operator delete(p);
    return;
  }
  SizeClass& c = g_classes[size_class(n)];
  *static_cast<void**>(p) = c.free;
  c.free = p;
  ++c.free_count;
}

void BlockPool::reserve_after_scene_load() {
  if (!kPooling) return;
  for (size_t k = 0; k < kClasses; ++k) {
    SizeClass& c = g_classes[k];
    const size_t in_use = c.capacity - c.free_count;
    const size_t target = std::max(2 * in_use, c.high_water + c.high_water / 4);
    if (target > c.capacity) grow(k, target - c.capacity);
  }
}

BlockPool::Totals BlockPool::totals() {
  Totals t;
  for (const SizeClass& c : g_classes) {
    t.in_use += c.capacity - c.free_count;
    t.capacity += c.capacity;
  }
  t.bytes = g_bytes;
  t.chunks = g_chunks;
  return t;
}

}  // namespace nw
