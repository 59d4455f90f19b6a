#pragma once
// The collider slots moving with one body. A body has a handful (a traffic
// car three or four), so they sit inside the body up to kInline and a new
// body's colliders join it without touching the heap; more spill to a vector
// that is kept from then on.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nw {

class BodyColliders {
 public:
  static constexpr size_t kInline = 8;
  BodyColliders() = default;
  // A copied body moves nothing yet: copies start empty.
  BodyColliders(const BodyColliders&) {}
  BodyColliders& operator=(const BodyColliders&) = delete;

  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  uint32_t* begin() { return data(); }
  uint32_t* end() { return data() + n_; }
  const uint32_t* begin() const { return data(); }
  const uint32_t* end() const { return data() + n_; }
  uint32_t& operator[](size_t i) { return data()[i]; }
  uint32_t operator[](size_t i) const { return data()[i]; }
  uint32_t back() const { return data()[n_ - 1]; }
  void push_back(uint32_t slot) {
    if (!spilled_ && n_ == kInline) {
      heap_.assign(inline_, inline_ + kInline);
      spilled_ = true;
    }
    if (spilled_) heap_.push_back(slot);
    else inline_[n_] = slot;
    ++n_;
  }
  void pop_back() {
    if (spilled_) heap_.pop_back();
    --n_;
  }
  void clear() {
    heap_.clear();
    n_ = 0;
  }

 private:
  uint32_t* data() { return spilled_ ? heap_.data() : inline_; }
  const uint32_t* data() const { return spilled_ ? heap_.data() : inline_; }
  uint32_t inline_[kInline] = {};
  std::vector<uint32_t> heap_;
  size_t n_ = 0;
  bool spilled_ = false;
};

}  // namespace nw
