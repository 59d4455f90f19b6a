#pragma once
// A short list kept inside its owner: up to N elements need no heap; past
// that every element moves to a vector, kept from then on. For the small
// lists made in a ride's frames (a body's colliders, a tween's arguments).
#include <cstddef>
#include <vector>

namespace nw {

template <class T, size_t N>
class InlineVector {
 public:
  InlineVector() = default;
  InlineVector(const InlineVector& o) {
    for (const T& x : o) push_back(x);
  }
  InlineVector& operator=(const InlineVector& o) {
    if (this != &o) {
      clear();
      for (const T& x : o) push_back(x);
    }
    return *this;
  }

  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  T* data() { return spilled_ ? heap_.data() : inline_; }
  const T* data() const { return spilled_ ? heap_.data() : inline_; }
  T* begin() { return data(); }
  T* end() { return data() + n_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + n_; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  const T& back() const { return data()[n_ - 1]; }

  void push_back(const T& x) {
    if (!spilled_ && n_ == N) {
      heap_.assign(inline_, inline_ + N);
      spilled_ = true;
    }
    if (spilled_) heap_.push_back(x);
    else inline_[n_] = x;
    ++n_;
  }
  void pop_back() {
    if (spilled_) heap_.pop_back();
    --n_;
  }
  // Back to the inline room; a spilled vector keeps its storage.
  void clear() {
    heap_.clear();
    spilled_ = false;
    n_ = 0;
  }

 private:
  T inline_[N] = {};
  std::vector<T> heap_;
  size_t n_ = 0;
  bool spilled_ = false;
};

}  // namespace nw
