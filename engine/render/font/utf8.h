#pragma once
// UTF-8 decoding for text layout: one code point at a time, never failing.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nw {

inline constexpr uint32_t kReplacementChar = 0xFFFD;

// The code point at s[i], advancing i past it. A malformed or cut-off
// sequence reads as one U+FFFD, so bad text still shows.
inline uint32_t next_codepoint(std::string_view s, size_t& i) {
  const auto b0 = uint8_t(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int n = 0;
  uint32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) n = 1, cp = b0 & 0x1Fu;
  else if ((b0 & 0xF0) == 0xE0) n = 2, cp = b0 & 0x0Fu;
  else if ((b0 & 0xF8) == 0xF0) n = 3, cp = b0 & 0x07u;
  else {
    ++i;
    return kReplacementChar;
  }
  // A lead byte without all its continuation bytes: one U+FFFD for the
  // lead and the continuation bytes that did follow.
  for (int k = 1; k <= n; ++k) {
    const size_t at = i + size_t(k);
    const auto b = at < s.size() ? uint8_t(s[at]) : uint8_t(0);
    if ((b & 0xC0) != 0x80) {
      i = at;
      return kReplacementChar;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacementChar;
  }
  i += size_t(n) + 1;
  return cp;
}

}  // namespace nw
