// Devices through the input facade's scripted twin: key, pointer, axis,
// accel, gamepad. Changes take effect at the next frame's input phase.
#include <cmath>

#include "app/console/requests.h"
#include "app/console/value_text.h"
#include "engine/input/input.h"

namespace nwa {
namespace {

// Reads n words starting at word `first` into out[0] to out[n-1]. The caller must have checked the
// word count already. It stops at the first bad word with the answer failed, and by then earlier
// slots may be filled, so `out` counts only when this returns true.
bool read_numbers(const Request& r, Answer& a, size_t first, size_t n, float* out) {
  for (size_t i = 0; i < n; ++i) {
    double d;
    // The bound of 1e9 keeps the later cast to float in range; a double such as 1e300 has no float
    // value. Quoted words are text and are refused even if they look like numbers.
    if (r.quoted(first + i) || !parse_double(r.arg(first + i), d) || std::fabs(d) > 1e9) {
      a.fail("\"" + r.arg(first + i) + "\" is not a number");
      return false;
    }
    out[i] = float(d);
  }
  return true;
}

void on_key(const Request& r, Answer& a) {
  constexpr const char* usage = "key down|up|tap KEY";
  if (!check_argc(r, a, 2, 2, usage)) return;
  const std::string& op = r.arg(0);
  const auto key = nw::key_from_name(r.arg(1));
  // The operation is judged before the key, so a request with both wrong gets the usage text. The
  // key is dereferenced only after its own check below.
  if (op != "down" && op != "up" && op != "tap") {
    a.fail(std::string("usage: ") + usage);
    return;
  }
  if (!key) {
    a.fail("no key named \"" + r.arg(1) + "\" (letters, digits, Escape, Space, Up, Down, Left, Right, Return...)");
    return;
  }
  auto& s = nw::Input::current().scripted();
  if (op == "down") s.key_down(*key);
  else if (op == "up") s.key_up(*key);
  else s.tap(*key);
}

void on_pointer(const Request& r, Answer& a) {
  constexpr const char* usage = "pointer down|up|move X Y";
  if (!check_argc(r, a, 3, 3, usage)) return;
  const std::string& op = r.arg(0);
  if (op != "down" && op != "up" && op != "move") {
    a.fail(std::string("usage: ") + usage);
    return;
  }
  float xy[2];
  // Reading starts at word 1 because word 0 is the operation: `pointer down 100 200` gives the
  // point (100, 200). The coordinates aren't compared with the screen size.
  if (!read_numbers(r, a, 1, 2, xy)) return;
  auto& s = nw::Input::current().scripted();
  const glm::vec2 at(xy[0], xy[1]);
  if (op == "down") s.pointer_down(at);
  else if (op == "up") s.pointer_up(at);
  else s.pointer_move(at);
}

void on_axis(const Request& r, Answer& a) {
  constexpr const char* usage = "axis Horizontal|Vertical VALUE|release";
  if (!check_argc(r, a, 2, 2, usage)) return;
  const auto axis = nw::axis_from_name(r.arg(0));
  if (!axis) {
    a.fail("no axis named \"" + r.arg(0) + "\" (Horizontal, Vertical)");
    return;
  }
  auto& s = nw::Input::current().scripted();
  // Tested before the number is parsed, since the word would otherwise be refused as a bad value.
  if (r.arg(1) == "release") {
    s.release_axis(*axis);
    return;
  }
  double v;
  // Both -1 and 1 are accepted. The range check also makes the narrowing to float below harmless.
  if (r.quoted(1) || !parse_double(r.arg(1), v) || v < -1 || v > 1) {
    a.fail("an axis value is a number from -1 to 1, or release");
    return;
  }
  s.hold_axis(*axis, float(v));
}

void on_accel(const Request& r, Answer& a) {
  auto& s = nw::Input::current().scripted();
  // This form has a single word, so it must be handled before check_argc, which insists on three.
  if (r.argc() == 1 && r.arg(0) == "release") {
    s.release_acceleration();
    return;
  }
  if (!check_argc(r, a, 3, 3, "accel X Y Z | accel release")) return;
  float g[3];
  if (!read_numbers(r, a, 0, 3, g)) return;
  s.set_acceleration(glm::vec3(g[0], g[1], g[2]));
}

// Each branch tests the operation together with its word count, so a known operation with the
// wrong number of words drops through to the usage text at the end.
void on_gamepad(const Request& r, Answer& a) {
  constexpr const char* usage = "gamepad connect NAME | gamepad disconnect | gamepad button N down|up";
  auto& s = nw::Input::current().scripted();
  const std::string op = r.argc() ? r.arg(0) : "";
  if (op == "connect" && r.argc() == 2) {
    if (r.arg(1).empty()) {
      a.fail("a gamepad needs a name");
      return;
    }
    s.gamepad_connect(r.arg(1));
    return;
  }
  if (op == "disconnect" && r.argc() == 1) {
    s.gamepad_disconnect();
    return;
  }
  // The last word is checked here to be down or up, which is why comparing it with "down" alone is
  // enough when the button is set.
  if (op == "button" && r.argc() == 3 && (r.arg(2) == "down" || r.arg(2) == "up")) {
    int64_t n;
    // Buttons count from 0, so kGamepadButtonCount itself is refused. This check comes before the
    // one for a connected gamepad, so a bad number is reported first.
    if (!parse_int64(r.arg(1), n) || n < 0 || n >= nw::kGamepadButtonCount) {
      a.fail("a gamepad button is a number from 0 to " + std::to_string(nw::kGamepadButtonCount - 1));
      return;
    }
    if (!s.gamepad_connected()) {
      a.fail("no gamepad is connected (gamepad connect NAME)");
      return;
    }
    s.gamepad_button(int(n), r.arg(2) == "down");
    return;
  }
  a.fail(std::string("usage: ") + usage);
}

}  // namespace

void add_input_requests(Console& c) {
  c.add_request("key", on_key);
  c.add_request("pointer", on_pointer);
  c.add_request("axis", on_axis);
  c.add_request("accel", on_accel);
  c.add_request("gamepad", on_gamepad);
}

}  // namespace nwa
