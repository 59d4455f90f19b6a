#pragma once
// The browser names keys by their place on the keyboard (KeyboardEvent.code:
// "KeyA", "Digit7", "ArrowUp", "ShiftLeft"...), the same on every layout, as
// GLFW's key codes are on the desktop.
#include <optional>
#include <string_view>

#include "engine/input/key.h"

namespace nw {

std::optional<Key> key_from_dom_code(std::string_view code);

}  // namespace nw
