/*
 * Reads the text of a value into an nw::Value. parse_value settles quoted text and bare words
 * itself and hands the rest to Parser, a recursive descent reader with one cursor and one error
 * message. Parser's numbers go through parse_int64 first and parse_double second, the same strict
 * functions other callers can use. number_shape vets the text before the C library sees it, since
 * strtoll and strtod also accept leading blanks, and strtod hex, nan and inf.
 */
#include "app/console/value_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace nwa {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// True when s is a decimal number: sign, digits with an optional fraction
// (at least one digit in all), optional exponent.
bool number_shape(std::string_view s, bool& integral) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  // Tells how the number is written, not what it is worth: 2.0 and 1e3 both come out as not
  // integral.
  integral = true;
  if (i < s.size() && s[i] == '.') {
    integral = false;
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so 5. and .5 pass while a lone sign or point
  // does not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    integral = false;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++exp;
    if (exp == 0) return false;
  }
  return i == s.size();
}

// Writes one code point as one to four bytes, six bits to each continuation byte and the rest in
// the lead byte: 0x20AC becomes E2 82 AC. The caller must not pass a surrogate; parse_string has
// ruled them out by then.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string quoted_text(std::string_view w) {
  std::string out = "\"";
  out.append(w.data(), w.size());
  out += '"';
  return out;
}

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  bool parse_top(nw::Value& out) {
    skip();
    if (!parse(out, 0)) return false;
    skip();
    if (i_ != s_.size()) return fail("unexpected text after the value");
    return true;
  }
  const std::string& error() const { return error_; }

 private:
  // Bounds the recursion, and so the stack, that nested brackets can cause. The outermost value
  // has depth 0, so a number inside 16 arrays passes and one inside 17 fails.
  static constexpr int kMaxDepth = 16;

  bool fail(std::string e) {
    // The first message stands; returning false lets a caller report and give up in one statement.
    if (error_.empty()) error_ = std::move(e);
    return false;
  }
  void skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }

  bool parse(nw::Value& out, int depth) {
    if (depth > kMaxDepth) return fail("arrays nested too deep");
    if (i_ >= s_.size()) return fail("a value is missing");
    const char c = s_[i_];
    if (c == '[') return parse_array(out, depth);
    if (c == '"') return parse_string(out);
    // A bare word is a string only as a whole value. Inside an array just the three literals pass,
    // so [Riding] fails where Riding alone is accepted.
    if (is_letter(c)) {
      const size_t start = i_;
      while (i_ < s_.size() && (is_letter(s_[i_]) || is_digit(s_[i_]))) ++i_;
      const std::string_view w = s_.substr(start, i_ - start);
      if (w == "true") out = nw::Value(true);
      else if (w == "false") out = nw::Value(false);
      else if (w == "null") out = nw::Value();
      else return fail(quoted_text(w) + " is not a value inside an array (quote strings)");
      return true;
    }
    // The slice ends at a comma, bracket or blank, and parse_number judges it. In [1,] the slice
    // after the comma is empty and fails there, so a trailing comma is an error.
    const size_t start = i_;
    while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != ']' && s_[i_] != ' ' && s_[i_] != '\t') ++i_;
    return parse_number(s_.substr(start, i_ - start), out);
  }

  bool parse_number(std::string_view w, nw::Value& out) {
    int64_t i;
    double d;
    // Integers are tried first so that 7 stays an integer. One beyond int64_t, such as
    // 9223372036854775808, falls through and becomes a double.
    if (parse_int64(w, i)) out = nw::Value(i);
    else if (parse_double(w, d)) out = nw::Value(d);
    else return fail(quoted_text(w) + " is not a number");
    return true;
  }

  bool parse_array(nw::Value& out, int depth) {
    ++i_;  // [
    nw::Value::Array items;
    skip();
    if (i_ < s_.size() && s_[i_] == ']') {
      ++i_;
      out = nw::Value(std::move(items));
      return true;
    }
    while (true) {
      skip();
      nw::Value v;
      if (!parse(v, depth + 1)) return false;
      items.push_back(std::move(v));
      skip();
      if (i_ >= s_.size()) return fail("an array is missing its closing ]");
      if (s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (s_[i_] == ']') {
        ++i_;
        break;
      }
      return fail("expected , or ] in an array");
    }
    out = nw::Value(std::move(items));
    return true;
  }

  // Reads exactly four hex digits, the most significant first: 00e9 gives 0xE9. The cursor may
  // have moved on failure, but parse_string then gives up at once.
  bool hex4(uint32_t& cp) {
    if (i_ + 4 > s_.size()) return false;
    cp = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_++];
      cp <<= 4;
      if (h >= '0' && h <= '9') cp |= uint32_t(h - '0');
      else if (h >= 'a' && h <= 'f') cp |= uint32_t(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') cp |= uint32_t(h - 'A' + 10);
      else return false;
    }
    return true;
  }

  bool parse_string(nw::Value& out) {
    ++i_;  // "
    std::string text;
    while (true) {
      if (i_ >= s_.size()) return fail("a string is missing its closing quote");
      const char c = s_[i_++];
      if (c == '"') break;
      if (c != '\\') {
        text += c;
        continue;
      }
      if (i_ >= s_.size()) return fail("a string is missing its closing quote");
      const char e = s_[i_++];
      switch (e) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'u': {
          uint32_t cp;
          if (!hex4(cp)) return fail("bad \\u escape in a string");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t lo;
            if (i_ + 2 > s_.size() || s_[i_] != '\\' || s_[i_ + 1] != 'u') return fail("lone surrogate in a string");
            i_ += 2;
            if (!hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return fail("lone surrogate in a string");
            // Each half carries ten bits above its base: D83D and DE00 give 0x10000 + (0x3D << 10)
            // + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return fail("lone surrogate in a string");
          }
          append_utf8(text, cp);
          break;
        }
        default: return fail(std::string("unknown escape \\") + e + " in a string");
      }
    }
    out = nw::Value(std::move(text));
    return true;
  }

  std::string_view s_;
  size_t i_ = 0;
  std::string error_;
};

}  // namespace

ParsedValue parse_value(std::string_view text, bool quoted) {
  ParsedValue r;
  // Quoted text is taken as it stands, even when it is empty or looks like a number; the tokenizer
  // has already undone its escapes.
  if (quoted) {
    r.value = nw::Value(std::string(text));
    return r;
  }
  if (text.empty()) {
    r.error = "a value is missing";
    return r;
  }
  // The whole text becomes the string, not just its first word: on_set joins unquoted words with
  // spaces, so they arrive here as one text.
  if (is_letter(text[0])) {
    if (text == "true") r.value = nw::Value(true);
    else if (text == "false") r.value = nw::Value(false);
    else if (text == "null") r.value = nw::Value();
    else r.value = nw::Value(std::string(text));
    return r;
  }
  Parser p(text);
  if (!p.parse_top(r.value)) r.error = p.error();
  return r;
}

bool parse_int64(std::string_view s, int64_t& out) {
  bool integral;
  if (!number_shape(s, integral) || !integral) return false;
  // A string_view need not end in a zero byte, which strtoll relies on.
  const std::string z(s);
  // The largest int64_t is also a legal result, so only errno tells an overflow apart, and the
  // library never resets it.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(z.c_str(), &end, 10);
  if (errno == ERANGE || end != z.c_str() + z.size()) return false;
  out = v;
  return true;
}

bool parse_uint64(std::string_view s, uint64_t& out) {
  bool integral;
  // strtoull would take a minus sign and wrap the value, turning -1 into 18446744073709551615, so
  // the sign is refused first.
  if (s.empty() || s[0] == '-' || !number_shape(s, integral) || !integral) return false;
  const std::string z(s);
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(z.c_str(), &end, 10);
  if (errno == ERANGE || end != z.c_str() + z.size()) return false;
  out = v;
  return true;
}

bool parse_double(std::string_view s, double& out) {
  bool integral;
  if (!number_shape(s, integral)) return false;
  const std::string z(s);
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(z.c_str(), &end);
  // Overflow shows up as infinity, so 1e999 fails here. A number too small for a double, such as
  // 1e-999, is accepted and comes out as zero or close to it.
  if (end != z.c_str() + z.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace nwa
