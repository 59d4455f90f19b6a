/*
 * Builds JSON text by appending to a string the caller owns, which must outlive the writer.
 * JsonWriter keeps a stack with one flag per open container, and before_value() uses it to place
 * the commas. Callers have to pair each begin with its end and follow each key with one value.
 */
#include "app/console/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/math/number_text.h"

namespace nwa {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes
// there are not one (overlong forms, surrogates and code points past
// U+10FFFF are not valid).
size_t utf8_length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned c = b(i);
  size_t n;
  uint32_t cp;
  // C0 and C1 could only start overlong forms and bytes above F4 would pass U+10FFFF, so none of
  // them counts as a lead byte.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) | 0x29 =
    // 0xE9.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Two-byte forms need no such check, as a lead byte of C2 or more already gives at least 0x80.
  if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  return n;
}

void append_u00(std::string& out, unsigned char c) {
  static const char hex[] = "0123456789abcdef";
  out += "\\u00";
  out += hex[c >> 4];
  out += hex[c & 15];
}

}  // namespace

void append_json_string(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
          if (c < 0x20 || c == 0x7F) append_u00(out, c);
          else out += char(c);
      }
      ++i;
      continue;
    }
    if (size_t n = utf8_length(s, i)) {
      out.append(s.data() + i, n);
      i += n;
    } else {
      append_u00(out, c);
      ++i;
    }
  }
  out += '"';
}

void append_json_number(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  // Whole numbers print as integers (100, not 1e+02).
  if (d == std::floor(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d))) {
    // The magnitude limit keeps the cast to long long in range. Negative zero is kept out of this
    // branch because the cast would lose its sign.
    char ib[32];
    std::snprintf(ib, sizeof ib, "%lld", static_cast<long long>(d));
    out += ib;
    return;
  }
  const float f = static_cast<float>(d);
  // The double 0.1 changes when narrowed to float, so it goes on to the digit search below; 0.5
  // survives and is printed here.
  if (static_cast<double>(f) == d) {
    out += nw::float_shortest(f);
    return;
  }
  char buf[40];
  // 17 significant digits identify any finite double, so buf is right even when the loop runs out.
  // 0.1 stops at 15 digits, while 0.1 + 0.2 needs all 17: 0.30000000000000004.
  for (int p = 15; p <= 17; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  out += buf;
}

JsonWriter JsonWriter::inside_object(std::string& out) {
  JsonWriter w(out);
  // False marks the object as already having a member, so the next key is preceded by a comma.
  w.first_.push_back(false);
  return w;
}

// Runs before each key, value and opening bracket. In {"a":1,"b":2} key a clears the first-member
// flag, the 1 only clears after_key_, and key b adds the comma. Outside any container no comma is
// written.
void JsonWriter::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::begin_object() {
  // Has to come before the push: the comma depends on the parent's flag, not on the new
  // container's.
  before_value();
  out_ += '{';
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::end_object() {
  out_ += '}';
  if (!first_.empty()) first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::begin_array() {
  before_value();
  out_ += '[';
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::end_array() {
  out_ += ']';
  if (!first_.empty()) first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view k) {
  before_value();
  append_json_string(out_, k);
  out_ += ':';
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view s) {
  before_value();
  append_json_string(out_, s);
  return *this;
}

JsonWriter& JsonWriter::number(double d) {
  before_value();
  append_json_number(out_, d);
  return *this;
}

JsonWriter& JsonWriter::number(int64_t i) {
  before_value();
  out_ += std::to_string(i);
  return *this;
}

JsonWriter& JsonWriter::number(uint64_t u) {
  before_value();
  out_ += std::to_string(u);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool b) {
  before_value();
  out_ += b ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  before_value();
  out_ += "null";
  return *this;
}

}  // namespace nwa
