#pragma once
// The delayed calls a behaviour owns: the head of a chain through the
// scheduler's entries, so scheduling and cancelling never allocate. A copy
// (a clone of the behaviour) owns none of the original's calls.
#include <cstdint>

namespace nw {

struct DelayedCalls {
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t head = kNone;
  DelayedCalls() = default;
  DelayedCalls(const DelayedCalls&) {}
  DelayedCalls& operator=(const DelayedCalls&) { return *this; }
  bool empty() const { return head == kNone; }
};

}  // namespace nw
