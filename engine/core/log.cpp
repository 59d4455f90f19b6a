/*
 * Formats diagnostic lines, echoes them to standard error and keeps the newest in a bounded buffer
 * until drain_log empties it.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace nw {
namespace {
std::deque<std::string>& buffer() {
  static std::deque<std::string> lines;
  return lines;
}
bool g_echo = true;
constexpr size_t kMaxBuffered = 20000;
}  // namespace

void log_line(const std::string& line) {
  if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
  auto& b = buffer();
  b.push_back(line);
  // At 20000 lines, each new one pushes out the oldest.
  if (b.size() > kMaxBuffered) b.pop_front();
}

std::string str_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  // The first pass only measures. It uses up ap, so the second pass needs the copy.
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
  // 511 characters still fit beside the terminator; 512 take the heap path.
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

std::vector<std::string> drain_log() {
  auto& b = buffer();
  std::vector<std::string> out(b.begin(), b.end());
  b.clear();
  return out;
}

void set_log_echo(bool echo) { g_echo = echo; }

void fatal(const char* what) {
  // Written directly, so it appears even with echo off; the flush comes first because abort may
  // not do it.
  std::fprintf(stderr, "fatal: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace nw
