#pragma once
// A text kept inside its owner up to N bytes (longer ones go to the heap):
// for the names and short texts made in a ride's frames.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace nw {

template <size_t N>
class InlineText {
  static_assert(N < 256, "the length is kept in a byte");

 public:
  static constexpr size_t kInline = N;
  InlineText() = default;
  InlineText(std::string_view s) { assign(s); }
  InlineText(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
  InlineText(const std::string& s) { assign(s); }
  InlineText(const InlineText& o) { assign(o.view()); }
  InlineText& operator=(const InlineText& o) {
    if (this != &o) assign(o.view());
    return *this;
  }
  void assign(std::string_view s) {
    if (s.size() <= N) {
      if (!s.empty()) std::memcpy(buf_, s.data(), s.size());
      buf_[s.size()] = 0;
      len_ = uint8_t(s.size());
      spilled_ = false;
    } else {
      long_.assign(s.data(), s.size());
      spilled_ = true;
    }
  }
  std::string_view view() const { return spilled_ ? std::string_view(long_) : std::string_view(buf_, len_); }
  const char* c_str() const { return spilled_ ? long_.c_str() : buf_; }
  operator std::string_view() const { return view(); }
  bool operator==(std::string_view o) const { return view() == o; }

 private:
  char buf_[N + 1] = {};
  uint8_t len_ = 0;
  bool spilled_ = false;
  std::string long_;
};

}  // namespace nw
