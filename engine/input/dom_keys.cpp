/*
 * Translates a browser key code into a Key, or nothing when the code has no counterpart. Letters,
 * digits and function keys are computed from their last characters; the remaining codes are looked
 * up in a table.
 */
#include "engine/input/dom_keys.h"

namespace nw {
namespace {

struct Named {
  std::string_view code;
  Key key;
};

// Both Enter keys map to Return, so the game can't tell them apart.
constexpr Named kNamed[] = {
    {"Escape", Key::Escape},
    {"Space", Key::Space},
    {"Enter", Key::Return},
    {"NumpadEnter", Key::Return},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"Insert", Key::Insert},
    {"Delete", Key::Delete},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"ShiftLeft", Key::LeftShift},
    {"ShiftRight", Key::RightShift},
    {"ControlLeft", Key::LeftControl},
    {"ControlRight", Key::RightControl},
    {"AltLeft", Key::LeftAlt},
    {"AltRight", Key::RightAlt},
    {"Minus", Key::Minus},
    {"Equal", Key::Equal},
    {"BracketLeft", Key::LeftBracket},
    {"BracketRight", Key::RightBracket},
    {"Semicolon", Key::Semicolon},
    {"Quote", Key::Apostrophe},
    {"Comma", Key::Comma},
    {"Period", Key::Period},
    {"Slash", Key::Slash},
    {"Backslash", Key::Backslash},
    {"Backquote", Key::Grave},
};

}  // namespace

std::optional<Key> key_from_dom_code(std::string_view code) {
  // The arithmetic needs A to Z to be consecutive in Key, as Num0 to Num9 and F1 to F12 must be
  // below. The length test keeps longer codes out.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return Key(size_t(Key::A) + size_t(code[3] - 'A'));
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return Key(size_t(Key::Num0) + size_t(code[5] - '0'));
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    const int n = code.size() == 2 ? code[1] - '0'
                                   : (code[2] >= '0' && code[2] <= '9' ? 10 * (code[1] - '0') + code[2] - '0' : 0);
    // "F12" gives 10 * 1 + 2 = 12 and maps to F12; "F13" is out of range, and a non-digit third
    // character gives 0, so both return nothing.
    if (n >= 1 && n <= 12) return Key(size_t(Key::F1) + size_t(n - 1));
    return std::nullopt;
  }
  for (const Named& n : kNamed)
    if (n.code == code) return n.key;
  return std::nullopt;
}

}  // namespace nw
