/*
 * Echoes each diagnostic line to standard error while echo is on and stores it, echoed or not, in
 * one process-wide ring until it is drained. Formatted lines take the same path: log_printf builds
 * the text, then log_line echoes and pushes it. The ring drops its oldest line once the line count
 * is full, and its byte storage only ever grows, so later lines reuse the room. A fatal message
 * skips the ring and goes straight to standard error before the abort.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nw {
namespace {
constexpr size_t kMaxBuffered = 20000;

// The buffered lines: their bytes back to back in a ring (grown only when
// the lines kept need more), their lengths in a ring of kMaxBuffered.
class LineBuffer {
 public:
  LineBuffer() : bytes_(kInitialBytes), lens_(kMaxBuffered) {}
  void push(std::string_view s) {
    if (count_ == kMaxBuffered) drop_oldest();
    // Checked after the drop above, so the bytes freed by the oldest line count as room before the
    // ring grows.
    if (bytes_.size() - used_ < s.size()) grow(used_ + s.size());
    copy_in((head_ + used_) % bytes_.size(), s);
    used_ += s.size();
    lens_[(first_ + count_) % kMaxBuffered] = s.size();
    ++count_;
  }
  std::vector<std::string> drain() {
    std::vector<std::string> out;
    out.reserve(count_);
    while (count_ > 0) {
      std::string line(lens_[first_], '\0');
      copy_out(head_, line);
      out.push_back(std::move(line));
      drop_oldest();
    }
    head_ = 0;
    return out;
  }

 private:
  static constexpr size_t kInitialBytes = size_t(256) << 10;
  void drop_oldest() {
    const size_t n = lens_[first_];
    head_ = bytes_.empty() ? 0 : (head_ + n) % bytes_.size();
    used_ -= n;
    first_ = (first_ + 1) % kMaxBuffered;
    --count_;
  }
  void copy_in(size_t at, std::string_view s) {
    // Splits a line that crosses the end of the ring: in a ring of 10 bytes, a 5-byte line at
    // offset 7 puts 3 bytes at the end and 2 at the start.
    const size_t first = std::min(s.size(), bytes_.size() - at);
    std::memcpy(bytes_.data() + at, s.data(), first);
    std::memcpy(bytes_.data(), s.data() + first, s.size() - first);
  }
  void copy_out(size_t at, std::string& out) const {
    const size_t first = std::min(out.size(), bytes_.size() - at);
    std::memcpy(out.data(), bytes_.data() + at, first);
    std::memcpy(out.data() + first, bytes_.data(), out.size() - first);
  }
  void grow(size_t need) {
    size_t n = bytes_.size() * 2;
    while (n < need) n *= 2;
    // The kept bytes are laid out from offset 0 in the new storage, which is why head_ restarts at
    // 0; the line lengths need no change.
    std::vector<char> bigger(n);
    const size_t first = std::min(used_, bytes_.size() - head_);
    std::memcpy(bigger.data(), bytes_.data() + head_, first);
    std::memcpy(bigger.data() + first, bytes_.data(), used_ - first);
    bytes_.swap(bigger);
    head_ = 0;
  }
  std::vector<char> bytes_;
  std::vector<size_t> lens_;
  size_t head_ = 0, used_ = 0;  // byte offset of the oldest line, bytes in use
  size_t first_ = 0, count_ = 0;
};

LineBuffer& buffer() {
  static LineBuffer lines;
  return lines;
}
// Made when the program starts, not by the first line (which may come in a ride).
[[maybe_unused]] const bool g_buffer_ready = (buffer(), true);
bool g_echo = true;
}  // namespace

void log_line(std::string_view line) {
  if (g_echo) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
  buffer().push(line);
}

std::string str_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  // The first vsnprintf uses up its argument list, so the second pass needs its own copy.
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string out(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), size_t(n) + 1, fmt, ap2);
  va_end(ap2);
  return out;
}

void log_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  char small[512];
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  // n leaves out the terminator, so 511 still fits the stack buffer and 512 goes on to the heap
  // string.
  if (n < int(sizeof small)) {
    va_end(ap2);
    log_line(small);
    return;
  }
  std::string big(size_t(n), '\0');
  std::vsnprintf(big.data(), size_t(n) + 1, fmt, ap2);
  va_end(ap2);
  log_line(big);
}

std::vector<std::string> drain_log() { return buffer().drain(); }

void set_log_echo(bool echo) { g_echo = echo; }

void fatal(const char* what) {
  std::fprintf(stderr, "fatal: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace nw
