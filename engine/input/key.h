#pragma once
// Keyboard keys by the game's own names. The console and the settings speak
// of keys by word ("A", "7", "Escape", "Up"); key_from_name reads those words
// in any letter case, key_name gives the canonical one back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nw {

enum class Key : uint8_t {
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Escape, Space, Return, Backspace, Tab,
  Up, Down, Left, Right,
  Insert, Delete, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equal, LeftBracket, RightBracket, Semicolon, Apostrophe,
  Comma, Period, Slash, Backslash, Grave,
  Count
  // clang-format on
};

constexpr size_t kKeyCount = size_t(Key::Count);

// Letters and digits are their own character ("a" or "A", "7"; "Num7" works
// too); the rest are the enumerator names above. "Enter" and "Esc" are
// accepted as aliases of Return and Escape.
std::optional<Key> key_from_name(std::string_view name);
// "A", "7", "Escape", ...; "" for Key::Count.
std::string_view key_name(Key k);

}  // namespace nw
