/*
 * Converts between keys and their words by arithmetic on the enumeration: 26 letters, then ten
 * digits, then the named keys, whose table is indexed by distance from Escape. Both directions
 * share that table, so a name given out also reads back as the same key.
 */
#include "engine/input/key.h"

#include <array>

namespace nw {
namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kDigits[] = "0123456789";

// Everything after the digits, in enumeration order.
constexpr std::string_view kNamed[] = {
    "Escape",   "Space",  "Return",    "Backspace",   "Tab",          "Up",          "Down",         "Left",
    "Right",    "Insert", "Delete",    "Home",        "End",          "PageUp",      "PageDown",     "F1",
    "F2",       "F3",     "F4",        "F5",          "F6",           "F7",          "F8",           "F9",
    "F10",      "F11",    "F12",       "LeftShift",   "RightShift",   "LeftControl", "RightControl", "LeftAlt",
    "RightAlt", "Minus",  "Equal",     "LeftBracket", "RightBracket", "Semicolon",   "Apostrophe",   "Comma",
    "Period",   "Slash",  "Backslash", "Grave",
};
// Escape is 36, so F5, entry 19 of the table, is key 55. The assertion below checks only the
// count: entries must also follow the enumeration's order, or keys get each other's names.
constexpr size_t kFirstNamed = size_t(Key::Escape);
static_assert(kFirstNamed + std::size(kNamed) == kKeyCount, "every key needs a name");

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Folds ASCII letters only, so the result does not depend on the locale.
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

std::string_view key_name(Key k) {
  size_t i = size_t(k);
  if (i < 26) return std::string_view(kLetters + i, 1);
  // Num7 is 33, and 33 - 26 picks '7'.
  if (i < kFirstNamed) return std::string_view(kDigits + (i - 26), 1);
  if (i < kKeyCount) return kNamed[i - kFirstNamed];
  return {};
}

std::optional<Key> key_from_name(std::string_view name) {
  // A single character can only be a letter or a digit; no named key is that short.
  if (name.size() == 1) {
    char c = lower(name[0]);
    if (c >= 'a' && c <= 'z') return Key(c - 'a');
    if (c >= '0' && c <= '9') return Key(size_t(Key::Num0) + size_t(c - '0'));
    return std::nullopt;
  }
  if (name.size() == 4 && same_word(name.substr(0, 3), "num") && name[3] >= '0' && name[3] <= '9')
    return Key(size_t(Key::Num0) + size_t(name[3] - '0'));
  if (same_word(name, "enter")) return Key::Return;
  if (same_word(name, "esc")) return Key::Escape;
  for (size_t i = 0; i < std::size(kNamed); ++i)
    if (same_word(name, kNamed[i])) return Key(kFirstNamed + i);
  return std::nullopt;
}

}  // namespace nw
