/*
 * Converts numbers to text and back with fixed rules of its own. Formatting and parsing of
 * floating-point values go through the C library's printf and strtof inside a scope that switches
 * the calling thread to the C locale, while integers are read digit by digit. The parsers check
 * the whole grammar before converting and write the result only on success. The integer roundings
 * share one saturating cast, so out-of-range input never reaches a raw conversion.
 */
#include "engine/math/number_text.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace nw {
namespace {

// Puts this thread in the C locale for the scope, so printf and strtof use
// "." whatever setlocale() the process (or a library) made.
class CLocaleScope {
 public:
  CLocaleScope() {
    // Created once on first use and kept for the life of the process. If creation fails, prev_
    // stays null and the destructor restores nothing.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (c_locale) prev_ = uselocale(c_locale);
  }
  ~CLocaleScope() {
    if (prev_) uselocale(prev_);
  }
  // A copy would restore the previous locale a second time, possibly after another scope had
  // begun.
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t prev_ = locale_t(0);
};

const char* non_finite_text(double d) {
  if (std::isnan(d)) return "nan";
  return d > 0 ? "inf" : "-inf";
}

int32_t saturate(double r) {
  if (std::isnan(r)) return 0;
  // The range is tested before the cast because converting an out-of-range double to int32_t is
  // undefined behaviour.
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(r);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double round_half_even(double x) {
  if (!std::isfinite(x)) return x;
  double r = std::floor(x);
  const double frac = x - r;  // exact: both are within one ulp-scale of each other
  // fmod is non-zero for odd r of either sign. For -2.5, r is -3 and frac is 0.5, so r goes up to
  // the even -2.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  // Keeps the sign of a result that rounds to zero: -0.3 gives -0.0.
  return r == 0.0 ? std::copysign(0.0, x) : r;
}

int32_t round_to_int(double x) { return saturate(round_half_even(x)); }

int32_t truncate_to_int(double x) { return saturate(std::trunc(x)); }

std::string int_text(int64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  return buf;
}

std::string general_text(double d) {
  if (!std::isfinite(d)) return non_finite_text(d);
  if (d == 0.0) return "0";

  // 15 significant digits, correctly rounded by printf; we lay them out
  // ourselves so the exponent range and separator are ours to choose.
  char buf[40];
  {
    CLocaleScope c_locale;
    std::snprintf(buf, sizeof buf, "%.14e", d);
  }
  const char* e = std::strchr(buf, 'e');
  if (!e) return buf;  // cannot happen for a finite value
  std::string digits;
  for (const char* p = buf; p < e; ++p)
    if (is_digit(*p)) digits += *p;
  // The exponent is read from the printed text, after rounding, so a carry such as 9.99...
  // becoming 10 is already counted.
  const int exp = std::atoi(e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = int(digits.size());

  std::string out;
  if (d < 0) out += '-';
  if (exp >= -7 && exp < 21) {
    if (exp >= 0) {
      const int int_len = exp + 1;
      // All digits lie left of the point: 1500 has digits "15" and exp 3, so two zeros are
      // appended.
      if (n <= int_len) {
        out += digits;
        out.append(size_t(int_len - n), '0');
      } else {
        // 12.35 has digits "1235" and exp 1, so the point goes after two digits.
        out.append(digits, 0, size_t(int_len));
        out += '.';
        out.append(digits, size_t(int_len), std::string::npos);
      }
    } else {
      out += "0.";
      // 0.00123 has exp -3, which puts two zeros between the point and "123".
      out.append(size_t(-exp - 1), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    out += ebuf;
  }
  return out;
}

std::string float_shortest(float f) {
  if (!std::isfinite(f)) return non_finite_text(f);
  // Covers both the printing and the reading back, which must agree on the separator.
  CLocaleScope c_locale;
  char buf[32];
  for (int p = 1; p <= 9; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, double(f));
    if (std::strtof(buf, nullptr) == f) break;  // 9 digits always round-trip
  }
  return buf;
}

bool parse_int(std::string_view s, int32_t& out) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return false;
  int64_t v = 0;
  // The negative side reaches one further, so "-2147483648" is accepted. Checking after each digit
  // also keeps v far from overflowing int64_t, however long the text is.
  const int64_t limit = neg ? int64_t(1) << 31 : (int64_t(1) << 31) - 1;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
    if (v > limit) return false;
  }
  out = int32_t(neg ? -v : v);
  return true;
}

bool parse_float(std::string_view s, float& out) {
  size_t i = 0;
  const size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa_digits = 0;
  while (i < n && is_digit(s[i])) ++i, ++mantissa_digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && is_digit(s[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < n && is_digit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != n) return false;

  // strtof needs a terminated string; the text is already known to be valid.
  char small[64];
  std::string big;
  const char* text = small;
  // Strictly less, to leave room for the terminator; longer text goes to the heap string.
  if (n < sizeof small) {
    std::memcpy(small, s.data(), n);
    small[n] = '\0';
  } else {
    big.assign(s);
    text = big.c_str();
  }
  float v;
  {
    CLocaleScope c_locale;
    v = std::strtof(text, nullptr);
  }
  if (std::isinf(v)) return false;  // too large for a float
  out = v;
  return true;
}

bool parse_float_shortest(std::string_view s, float& out) {
  if (parse_float(s, out)) return true;
  // A failed parse_float has left out untouched. The words match exactly, so "+inf" and "NaN" are
  // refused.
  if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
  else if (s == "inf") out = std::numeric_limits<float>::infinity();
  else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
  else return false;
  return true;
}

}  // namespace nw
