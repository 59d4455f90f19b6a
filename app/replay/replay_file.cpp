/*
 * Writes a recorded run as lines of space-separated words and reads it back. A version line comes
 * first, then header items up to "begin", then frames, input changes and requests, then "end" with
 * the frame count and the final state. Input is stored as differences: replay_input_lines writes a
 * line for each group of fields that changed, and Reader applies these to one running RawInput and
 * stores copies of it. Free text goes through replay_escape so that no space or line break gets
 * into a word. The writing functions and Reader have to change together.
 */
#include "app/replay/replay_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/math/number_text.h"

namespace nwa {
namespace {

// Limits a real device never comes near; anything beyond them is not ours.
constexpr size_t kMaxTouches = 64, kMaxPads = 16, kMaxNames = 64;
constexpr int kMaxScreen = 1 << 16;
// Counts the escaped form: a request sits on one line, and an escaped byte takes three.
constexpr size_t kMaxLine = 1 << 20;

// Printable ASCII without space and '%'. replay_escape and replay_unescape share this test, so a
// raw byte that the writer would have escaped is refused on reading.
bool plain_byte(unsigned char c) { return c > ' ' && c <= '~' && c != '%'; }

// Exact and locale-free: a frame time is written as its 64 bits in hex.
std::string dt_text(double d) {
  // Copies the bits, not the value: 1.0 becomes 3ff0000000000000. The zero padding keeps the text
  // at 16 digits.
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bits));
  return buf;
}

// Takes 1 to 16 lower-case digits, so the shift cannot push a digit out of the 64 bits. "3f" gives
// 3, then 3 * 16 + 15 = 63. On refusal out may hold a partial number.
bool read_hex64(std::string_view w, uint64_t& out) {
  if (w.empty() || w.size() > 16) return false;
  out = 0;
  for (char c : w) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else return false;
    out = out << 4 | uint64_t(v);
  }
  return true;
}

// A NaN or infinite value is written as 0, and the replay sees 0 in its place. Float preferences
// do not come through here.
std::string float_text(float f) { return std::isfinite(f) ? nw::float_shortest(f) : "0"; }

// A float as the store may hold it: the shortest text or a non-finite word.
bool read_stored_float(std::string_view w, float& out) {
  if (nw::parse_float(w, out)) return true;
  if (w == "nan") out = std::numeric_limits<float>::quiet_NaN();
  else if (w == "inf") out = std::numeric_limits<float>::infinity();
  else if (w == "-inf") out = -std::numeric_limits<float>::infinity();
  else return false;
  return true;
}

bool read_uint(std::string_view w, uint64_t max, uint64_t& out) {
  // UINT64_MAX has 20 digits, so a longer word is refused outright, even with leading zeros.
  if (w.empty() || w.size() > 20) return false;
  out = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return false;
    const uint64_t d = uint64_t(c - '0');
    // Tests out * 10 + d <= max without overflowing. With max 1000 and out 100, digit 0 passes
    // (100 > 100 is false), while digit 1 fails because (1000 - 1) / 10 is 99. max must be at
    // least 9, or max - d would wrap.
    if (out > (max - d) / 10) return false;
    out = out * 10 + d;
  }
  return true;
}

// out is written only when the number is within lo and hi, both included.
bool read_int(std::string_view w, int& out, int lo, int hi) {
  int32_t v;
  if (!nw::parse_int(w, v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool read_bool(std::string_view w, bool& out) {
  if (w != "0" && w != "1") return false;
  out = w == "1";
  return true;
}

// Each digit holds four keys, the lowest key in its lowest bit. With only key 5 set, the first
// digit is 0 and the second is 2. The digits run in key order, so the text is not one big
// hexadecimal number.
std::string keys_hex(const std::bitset<nw::kKeyCount>& keys) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < nw::kKeyCount; i += 4) {
    int v = 0;
    for (size_t b = 0; b < 4 && i + b < nw::kKeyCount; ++b) v |= keys.test(i + b) ? 1 << b : 0;
    out += digits[v];
  }
  return out;
}

bool read_keys(std::string_view w, std::bitset<nw::kKeyCount>& keys) {
  // Rounds up as keys_hex does: 10 keys would need 3 digits.
  if (w.size() != (nw::kKeyCount + 3) / 4) return false;
  keys.reset();
  for (size_t i = 0; i < w.size(); ++i) {
    const char c = w[i];
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else return false;
    for (size_t b = 0; b < 4; ++b) {
      if (!(v & (1 << b))) continue;
      // The last digit may have bits to spare. One set beyond the last key makes the word invalid;
      // without this test bitset::set would throw.
      if (i * 4 + b >= nw::kKeyCount) return false;
      keys.set(i * 4 + b);
    }
  }
  return true;
}

// Writes the whole list, not what changed in it. The count comes first so the reader can check the
// number of words: two touches make 2 + 3 * 2 = 8. An empty list gives "t 0", which clears the
// touches on reading.
std::string touches_line(const std::vector<nw::RawTouch>& ts) {
  std::string l = "t " + std::to_string(ts.size());
  for (const auto& t : ts)
    l += " " + std::to_string(t.id) + " " + float_text(t.position.x) + " " + float_text(t.position.y);
  return l + "\n";
}

std::string pads_line(const std::vector<nw::RawGamepad>& ps) {
  std::string l = "g " + std::to_string(ps.size());
  for (const auto& p : ps) {
    uint32_t mask = 0;
    // Button b becomes bit b, so buttons 0 and 3 held give 1 + 8 = 9.
    for (int b = 0; b < nw::kGamepadButtonCount; ++b) mask |= p.buttons[size_t(b)] ? 1u << b : 0u;
    l += " " + std::to_string(p.device_id) + " " + std::to_string(mask);
    for (float a : p.axes) l += " " + float_text(a);
  }
  return l + "\n";
}

std::string names_line(const std::vector<std::string>& ns) {
  std::string l = "j " + std::to_string(ns.size());
  for (const auto& n : ns) l += " " + replay_escape(n);
  return l + "\n";
}

// The kind is written as its number, and the reader accepts 0 to 5. The order of nw::DeviceKind is
// therefore part of the file format.
std::string devices_line(const std::vector<nw::InputDevice>& ds) {
  std::string l = "d " + std::to_string(ds.size());
  for (const auto& d : ds)
    l += " " + replay_escape(d.name) + " " + std::to_string(int(d.kind)) + " " + std::to_string(d.id);
  return l + "\n";
}

// Splits at single spaces; no empty words.
bool split(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  size_t start = 0;
  // The loop also runs with start equal to the size. That is how an empty line or a space at the
  // end is caught as an empty word. The words are views into line and last only as long as its
  // text.
  while (start <= line.size()) {
    const size_t sp = line.find(' ', start);
    const size_t end = sp == std::string_view::npos ? line.size() : sp;
    if (end == start) return false;
    words.push_back(line.substr(start, end - start));
    if (sp == std::string_view::npos) break;
    start = sp + 1;
  }
  return !words.empty();
}

// Reads a recording line by line into the caller's ReplayFile. It stops at the first bad line, and
// what was read before that line stays in the file object.
class Reader {
 public:
  Reader(ReplayFile& f, std::string& error) : f_(f), error_(error) {}

  bool run(std::string_view text) {
    size_t pos = 0;
    std::vector<std::string_view> w;
    enum Part { kHead, kBody, kTail } part = kHead;
    bool version_seen = false, ended = false;
    // Lives across the whole loop: a line changes only its own group of fields, and the rest
    // carries over from earlier frames.
    nw::RawInput input;
    while (pos < text.size()) {
      size_t nl = text.find('\n', pos);
      // A last line without a break may have lost its end: "end 12" could be the start of "end
      // 120".
      if (nl == std::string_view::npos) return fail("the last line has no line break (a cut-off file)");
      const std::string_view line = text.substr(pos, nl - pos);
      pos = nl + 1;
      ++line_no_;
      if (line.size() > kMaxLine) return fail("line too long");
      if (!split(line, w)) return fail("empty words");
      const std::string_view tag = w[0];
      // Nothing else is interpreted until the first line has given the expected name and version.
      if (!version_seen) {
        if (tag != "nitroway-replay" || w.size() != 2) return fail("not a replay of this game");
        if (w[1] != std::to_string(ReplayFile::kVersion)) return fail("a replay of another version");
        version_seen = true;
        continue;
      }
      if (part == kHead) {
        // head also checks the begin line itself, so the part changes only when that line is well
        // formed.
        if (!head(w)) return false;
        if (tag == "begin") part = kBody;
        continue;
      }
      if (part == kBody) {
        if (tag == "end") {
          uint64_t n;
          if (w.size() != 2 || !read_uint(w[1], UINT64_MAX, n)) return fail("bad end line");
          // f_.frames was counted from the "f" lines, so frames lost from the middle of the file
          // show up here.
          if (n != f_.frames)
            return fail("the end line counts " + std::to_string(n) + " frames, the file holds " +
                        std::to_string(f_.frames));
          part = kTail;
          ended = true;
          continue;
        }
        if (!body(w, input)) return false;
        continue;
      }
      if (tag != "state" || w.size() != 3) return fail("only state lines may follow the end");
      std::string name, value;
      if (!replay_unescape(w[1], name) || !replay_unescape(w[2], value)) return fail("bad escape");
      // State lines keep their order, and a repeated name is kept as a second entry.
      f_.state.emplace_back(std::move(name), std::move(value));
    }
    // Reached only for a text of no bytes, since a first line either sets version_seen or has
    // already failed.
    if (!version_seen) return fail("empty file");
    if (!ended) return fail("no end line (a cut-off recording)");
    return true;
  }

 private:
  // Returns false every time, which lets callers write "check || fail(...)" and return the result.
  bool fail(std::string why) {
    error_ = "line " + std::to_string(line_no_) + ": " + std::move(why);
    return false;
  }

  // The items may come in any order. A repeated item replaces the earlier one, except "pref",
  // which adds an entry each time. An item that is left out keeps the default in ReplayFile.
  bool head(const std::vector<std::string_view>& w) {
    const std::string_view tag = w[0];
    if (tag == "begin") return w.size() == 1 || fail("bad begin line");
    if (tag == "mode") {
      if (w.size() != 2 || (w[1] != "automation" && w[1] != "live")) return fail("bad mode");
      f_.mode = std::string(w[1]);
      return true;
    }
    if (tag == "seed") return (w.size() == 2 && read_uint(w[1], UINT64_MAX, f_.seed)) || fail("bad seed");
    if (tag == "frame-dt") {
      uint64_t bits;
      if (w.size() != 2 || !read_hex64(w[1], bits)) return fail("bad frame-dt");
      std::memcpy(&f_.frame_dt, &bits, sizeof bits);
      // A bit pattern can also spell NaN; it fails both comparisons and is refused.
      return (f_.frame_dt >= 0.001 && f_.frame_dt <= 1) || fail("frame-dt out of range");
    }
    if (tag == "demo") return (w.size() == 2 && read_bool(w[1], f_.demo)) || fail("bad demo");
    if (tag == "dev-keys") return (w.size() == 2 && read_bool(w[1], f_.dev_keys)) || fail("bad dev-keys");
    if (tag == "screen") return (w.size() == 4 && read_screen(w, f_.screen)) || fail("bad screen");
    if (tag == "settings") return (w.size() == 2 && replay_unescape(w[1], f_.settings)) || fail("bad settings");
    if (tag == "services") {
      uint64_t bits;
      if (w.size() != 7 || !read_bool(w[1], f_.offline) || !read_bool(w[2], f_.no_ads_fill) ||
          !read_hex64(w[3], bits) || !replay_unescape(w[4], f_.consent_status) ||
          !read_bool(w[5], f_.update_available) || !read_bool(w[6], f_.no_sign_in))
        return fail("bad services");
      std::memcpy(&f_.ads_latency, &bits, sizeof bits);
      // Has no lower bound because a negative latency stands for "use the setting", as in Options.
      // The finite test is needed since the bits may spell NaN or minus infinity.
      return (std::isfinite(f_.ads_latency) && f_.ads_latency <= 3600) || fail("bad ads latency");
    }
    if (tag == "window") {
      return (w.size() == 3 && read_int(w[1], f_.window_width, 1, 16384) &&
              read_int(w[2], f_.window_height, 1, 16384)) ||
             fail("bad window");
    }
    if (tag == "pref") {
      if (w.size() != 4) return fail("bad pref line");
      std::string key, text;
      // The value is unescaped before its type is looked at, so numbers go through the same step
      // as strings.
      if (!replay_unescape(w[2], key) || !replay_unescape(w[3], text)) return fail("bad escape");
      if (w[1] == "int") {
        int32_t v;
        if (!nw::parse_int(text, v)) return fail("bad int pref");
        f_.store.emplace_back(std::move(key), v);
      } else if (w[1] == "float") {
        float v;
        if (!read_stored_float(text, v)) return fail("bad float pref");
        f_.store.emplace_back(std::move(key), v);
      } else if (w[1] == "string") {
        f_.store.emplace_back(std::move(key), std::move(text));
      } else {
        return fail("bad pref type");
      }
      return true;
    }
    return fail("unknown item before begin");
  }

  // Callers check for four words first. The comma expression stores dpi only after it has passed
  // the range test, while width and height may already be written when a later word fails.
  static bool read_screen(const std::vector<std::string_view>& w, ReplayScreen& s) {
    float dpi;
    return read_int(w[1], s.width, 0, kMaxScreen) && read_int(w[2], s.height, 0, kMaxScreen) &&
           nw::parse_float(w[3], dpi) && dpi >= 0 && dpi < 100000 && ((s.dpi = dpi), true);
  }

  // An "f" line opens a frame, and the screen and input lines after it belong to that frame. A "c"
  // line is an event of its own.
  bool body(const std::vector<std::string_view>& w, nw::RawInput& in) {
    const std::string_view tag = w[0];
    if (tag == "f") {
      uint64_t bits;
      double dt;
      if (w.size() != 2 || !read_hex64(w[1], bits)) return fail("bad frame line");
      std::memcpy(&dt, &bits, sizeof dt);
      // Written as the negation of the allowed range so that NaN is refused; "dt < 0 || dt > 3600"
      // would let it through.
      if (!(dt >= 0 && dt <= 3600)) return fail("frame time out of range");
      ReplayEvent e;
      e.dt = dt;
      f_.events.push_back(std::move(e));
      // An index and not a pointer, because events may move in memory as it grows.
      frame_ = f_.events.size() - 1;
      ++f_.frames;
      return true;
    }
    if (tag == "c") {
      if (w.size() != 2) return fail("bad request line");
      ReplayEvent e;
      e.kind = ReplayEvent::Kind::kRequest;
      if (!replay_unescape(w[1], e.request)) return fail("bad escape");
      // Has to follow the unescaping: a line break arrives as %0A and cannot be seen in the raw
      // word.
      if (e.request.find('\n') != std::string::npos) return fail("a request holds a line break");
      f_.events.push_back(std::move(e));
      // Closes the frame. Input after a request is refused until the next "f" line.
      frame_ = SIZE_MAX;
      return true;
    }
    // Everything else describes the frame just read.
    if (frame_ == SIZE_MAX) return fail("input before any frame");
    ReplayEvent& fe = f_.events[frame_];
    if (tag == "s") {
      ReplayScreen s;
      if (w.size() != 4 || !read_screen(w, s)) return fail("bad screen line");
      // An index of -1 means the frame has no screen change yet. A second "s" line in the same
      // frame replaces the first.
      if (fe.screen < 0) {
        f_.screens.push_back(s);
        fe.screen = int32_t(f_.screens.size() - 1);
      } else {
        f_.screens[size_t(fe.screen)] = s;
      }
      return true;
    }
    if (!input_item(w, in)) return false;
    // The first input line of a frame stores a copy of the complete running state, and later lines
    // of that frame overwrite the copy. A frame with "k", "m" and "t" lines thus gets one entry; a
    // frame with none keeps -1.
    if (fe.input < 0) {
      f_.inputs.push_back(in);
      fe.input = int32_t(f_.inputs.size() - 1);
    } else {
      f_.inputs[size_t(fe.input)] = in;
    }
    return true;
  }

  bool input_item(const std::vector<std::string_view>& w, nw::RawInput& in) {
    const std::string_view tag = w[0];
    if (tag == "k") return (w.size() == 2 && read_keys(w[1], in.keys)) || fail("bad keys line");
    if (tag == "m") {
      int mask;
      if (w.size() != 5 || !read_bool(w[1], in.has_mouse) || !read_int(w[2], mask, 0, 7) ||
          !nw::parse_float(w[3], in.mouse_position.x) || !nw::parse_float(w[4], in.mouse_position.y))
        return fail("bad mouse line");
      // Bit b is button b, so a mask of 5 means buttons 0 and 2 are held.
      for (int b = 0; b < 3; ++b) in.mouse_buttons[size_t(b)] = mask & (1 << b);
      return true;
    }
    if (tag == "z") {
      return (w.size() == 3 && nw::parse_float(w[1], in.screen_size.x) && nw::parse_float(w[2], in.screen_size.y)) ||
             fail("bad size line");
    }
    if (tag == "a") {
      return (w.size() == 5 && read_bool(w[1], in.has_accelerometer) && nw::parse_float(w[2], in.acceleration.x) &&
              nw::parse_float(w[3], in.acceleration.y) && nw::parse_float(w[4], in.acceleration.z)) ||
             fail("bad acceleration line");
    }
    uint64_t n;
    // The tags from here on carry a count. 1000 is only a first bound; each list has a tighter one
    // below.
    if (w.size() < 2 || !read_uint(w[1], 1000, n)) return fail("bad count");
    if (tag == "t") {
      // The word count must match exactly before any word is indexed. With two touches, the second
      // has its id in w[5] and its position in w[6] and w[7].
      if (n > kMaxTouches || w.size() != 2 + 3 * n) return fail("bad touch line");
      in.touches.resize(n);
      for (size_t i = 0; i < n; ++i) {
        auto& t = in.touches[i];
        if (!read_int(w[2 + 3 * i], t.id, INT32_MIN, INT32_MAX) || !nw::parse_float(w[3 + 3 * i], t.position.x) ||
            !nw::parse_float(w[4 + 3 * i], t.position.y))
          return fail("bad touch");
      }
      return true;
    }
    if (tag == "g") {
      // Words per gamepad: the id, the button mask and the axes. With 6 axes this would be 8, and
      // the second gamepad would start at word 10.
      constexpr size_t per = 2 + nw::kGamepadAxisCount;
      if (n > kMaxPads || w.size() != 2 + per * n) return fail("bad gamepad line");
      in.gamepads.resize(n);
      for (size_t i = 0; i < n; ++i) {
        auto& p = in.gamepads[i];
        int mask;
        const size_t at = 2 + per * i;
        // The upper bound has a bit for each button and no more, so a mask naming a button past
        // the last is refused.
        if (!read_int(w[at], p.device_id, INT32_MIN, INT32_MAX) ||
            !read_int(w[at + 1], mask, 0, (1 << nw::kGamepadButtonCount) - 1))
          return fail("bad gamepad");
        for (int b = 0; b < nw::kGamepadButtonCount; ++b) p.buttons[size_t(b)] = mask & (1 << b);
        for (size_t a = 0; a < size_t(nw::kGamepadAxisCount); ++a)
          if (!nw::parse_float(w[at + 2 + a], p.axes[a])) return fail("bad gamepad axis");
      }
      return true;
    }
    if (tag == "j") {
      if (n > kMaxNames || w.size() != 2 + n) return fail("bad joystick line");
      in.joystick_names.resize(n);
      for (size_t i = 0; i < n; ++i)
        if (!replay_unescape(w[2 + i], in.joystick_names[i])) return fail("bad escape");
      return true;
    }
    if (tag == "d") {
      if (n > kMaxNames || w.size() != 2 + 3 * n) return fail("bad device line");
      in.devices.resize(n);
      for (size_t i = 0; i < n; ++i) {
        auto& d = in.devices[i];
        int kind;
        // The range test on kind comes before the cast below, so no other number becomes a
        // DeviceKind.
        if (!replay_unescape(w[2 + 3 * i], d.name) || !read_int(w[3 + 3 * i], kind, 0, 5) ||
            !read_int(w[4 + 3 * i], d.id, INT32_MIN, INT32_MAX))
          return fail("bad device");
        d.kind = nw::DeviceKind(kind);
      }
      return true;
    }
    return fail("unknown item");
  }

  ReplayFile& f_;
  std::string& error_;
  size_t line_no_ = 0;
  size_t frame_ = SIZE_MAX;  // the frame input lines belong to
};

}  // namespace

std::string replay_text(const ReplayFile& f) {
  std::string out = replay_header(f);
  // Starts from a default RawInput, as Reader::run does. The two must begin alike, because the
  // first differences are taken against it.
  nw::RawInput input;
  for (const ReplayEvent& e : f.events) {
    if (e.kind == ReplayEvent::Kind::kRequest) {
      out += replay_request_line(e.request);
      continue;
    }
    out += replay_frame_line(e.dt);
    if (e.input >= 0 && size_t(e.input) < f.inputs.size()) {
      out += replay_input_lines(input, f.inputs[size_t(e.input)]);
      // Moves on only when a frame names an entry, so the next difference is taken against the
      // last input written.
      input = f.inputs[size_t(e.input)];
    }
    if (e.screen >= 0 && size_t(e.screen) < f.screens.size()) out += replay_screen_line(f.screens[size_t(e.screen)]);
  }
  // The count comes from f.frames and is not recounted. It has to equal the number of frame
  // events, or Reader refuses the text.
  return out + replay_end(f.frames, f.state);
}

// "a b%" becomes "a%20b%25". Empty text becomes a lone "%", since split allows no empty word; it
// cannot be mistaken for an escape, which has two digits after the sign.
std::string replay_escape(std::string_view s) {
  if (s.empty()) return "%";
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (plain_byte(c)) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Takes upper-case digits only, unlike the lower-case hex of keys and frame times. out is cleared
// first, so s must not be a view into it.
bool replay_unescape(std::string_view s, std::string& out) {
  out.clear();
  if (s == "%") return true;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c != '%') {
      if (!plain_byte(c)) return false;
      out += char(c);
      continue;
    }
    // Both digits must be there: in "ab%2" the sign is at 2, and 2 + 2 reaches the size 4, so the
    // word is refused.
    if (i + 2 >= s.size()) return false;
    int v = 0;
    for (size_t k = 1; k <= 2; ++k) {
      const char h = s[i + k];
      v <<= 4;
      if (h >= '0' && h <= '9') v |= h - '0';
      else if (h >= 'A' && h <= 'F') v |= h - 'A' + 10;
      else return false;
    }
    out += char(v);
    i += 2;
  }
  return true;
}

bool parse_replay(std::string_view text, ReplayFile& out, std::string& error) {
  // Clears what an earlier use left in out. When parsing fails, out is partly filled; when it
  // succeeds, error is left as it was.
  out = ReplayFile{};
  Reader r(out, error);
  return r.run(text);
}

std::string replay_header(const ReplayFile& f) {
  std::string h = "nitroway-replay " + std::to_string(ReplayFile::kVersion) + "\n";
  // The mode is written without escaping, so it must be "automation" or "live" for Reader to
  // accept it.
  h += "mode " + f.mode + "\n";
  h += "seed " + std::to_string(f.seed) + "\n";
  h += "frame-dt " + dt_text(f.frame_dt) + "\n";
  h += std::string("demo ") + (f.demo ? "1" : "0") + "\n";
  h += std::string("dev-keys ") + (f.dev_keys ? "1" : "0") + "\n";
  h += "screen " + std::to_string(f.screen.width) + " " + std::to_string(f.screen.height) + " " +
       float_text(f.screen.dpi) + "\n";
  h += "window " + std::to_string(f.window_width) + " " + std::to_string(f.window_height) + "\n";
  h += "settings " + replay_escape(f.settings) + "\n";
  h += std::string("services ") + (f.offline ? "1 " : "0 ") + (f.no_ads_fill ? "1 " : "0 ") + dt_text(f.ads_latency) +
       " " + replay_escape(f.consent_status) + (f.update_available ? " 1" : " 0") + (f.no_sign_in ? " 1" : " 0") + "\n";
  // The type word in each line is what lets Reader restore the same kind of value: the text 1
  // alone could be an int, a float or a string.
  for (const auto& [key, value] : f.store) {
    const std::string k = replay_escape(key);
    if (const int32_t* i = std::get_if<int32_t>(&value)) h += "pref int " + k + " " + std::to_string(*i) + "\n";
    else if (const float* v = std::get_if<float>(&value)) h += "pref float " + k + " " + nw::float_shortest(*v) + "\n";
    else h += "pref string " + k + " " + replay_escape(std::get<std::string>(value)) + "\n";
  }
  return h + "begin\n";
}

std::string replay_frame_line(double dt) { return "f " + dt_text(dt) + "\n"; }

// a is the previous input and b the new one. Each group of fields is compared on its own and, if
// it differs, written in full from b; equal inputs give no text. The order of the lines does not
// matter to Reader, as each sets its own fields.
std::string replay_input_lines(const nw::RawInput& a, const nw::RawInput& b) {
  std::string out;
  if (a.keys != b.keys) out += "k " + keys_hex(b.keys) + "\n";
  if (a.has_mouse != b.has_mouse || a.mouse_buttons != b.mouse_buttons || a.mouse_position != b.mouse_position) {
    int mask = 0;
    for (int i = 0; i < 3; ++i) mask |= b.mouse_buttons[size_t(i)] ? 1 << i : 0;
    out += std::string("m ") + (b.has_mouse ? "1" : "0") + " " + std::to_string(mask) + " " +
           float_text(b.mouse_position.x) + " " + float_text(b.mouse_position.y) + "\n";
  }
  if (a.screen_size != b.screen_size)
    out += "z " + float_text(b.screen_size.x) + " " + float_text(b.screen_size.y) + "\n";
  const auto same_touches = [](const std::vector<nw::RawTouch>& x, const std::vector<nw::RawTouch>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i].id != y[i].id || x[i].position != y[i].position) return false;
    return true;
  };
  if (!same_touches(a.touches, b.touches)) out += touches_line(b.touches);
  const auto same_pads = [](const std::vector<nw::RawGamepad>& x, const std::vector<nw::RawGamepad>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i].device_id != y[i].device_id || x[i].buttons != y[i].buttons || x[i].axes != y[i].axes) return false;
    return true;
  };
  if (!same_pads(a.gamepads, b.gamepads)) out += pads_line(b.gamepads);
  if (a.joystick_names != b.joystick_names) out += names_line(b.joystick_names);
  if (a.devices != b.devices) out += devices_line(b.devices);
  if (a.has_accelerometer != b.has_accelerometer || a.acceleration != b.acceleration) {
    out += std::string("a ") + (b.has_accelerometer ? "1" : "0") + " " + float_text(b.acceleration.x) + " " +
           float_text(b.acceleration.y) + " " + float_text(b.acceleration.z) + "\n";
  }
  return out;
}

std::string replay_screen_line(const ReplayScreen& s) {
  return "s " + std::to_string(s.width) + " " + std::to_string(s.height) + " " + float_text(s.dpi) + "\n";
}

std::string replay_request_line(std::string_view request) { return "c " + replay_escape(request) + "\n"; }

// frames counts frame events only, not requests. The "end" line is written even when state is
// empty, because Reader takes a text without it for a cut-off recording.
std::string replay_end(uint64_t frames, const std::vector<std::pair<std::string, std::string>>& state) {
  std::string out = "end " + std::to_string(frames) + "\n";
  for (const auto& [name, value] : state) out += "state " + replay_escape(name) + " " + replay_escape(value) + "\n";
  return out;
}

}  // namespace nwa
