#pragma once
// Numbers to text and back, the same on every platform and in every locale:
// the decimal separator is always ".", and nothing here reads the process
// locale even if something called setlocale().
#include <cstdint>
#include <string>
#include <string_view>

namespace nw {

// Nearest integer; exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2,
// -2.5 -> -2). NaN and infinities come back unchanged. Does not depend on the
// floating-point rounding mode.
double round_half_even(double x);
// round_half_even, then to int32, saturating at the int32 range; NaN -> 0.
int32_t round_to_int(double x);
// Toward zero, saturating at the int32 range; NaN -> 0.
int32_t truncate_to_int(double x);

// Plain decimal, "-" for negatives, no grouping.
std::string int_text(int64_t v);

// Shortest general decimal text: the value rounded to 15 significant digits,
// trailing zeros and a trailing point removed (1.5 -> "1.5", 2.0 -> "2",
// 12.35 -> "12.35", 0.1 + 0.2 -> "0.3"). Both zeros are "0". Plain positional
// form for 1e-7 <= |d| < 1e21, so game values never show an exponent; outside
// that range "1e+21" / "1.5e-08" style. Non-finite: "nan", "inf", "-inf".
std::string general_text(double d);

// The shortest text that reads back (parse_float / strtof) to exactly the
// same float: "%.{p}g" for the smallest p in 1..9 that round-trips, so it may
// use an exponent ("1e-07"). -0.0f is "-0". Non-finite: "nan", "inf", "-inf".
std::string float_shortest(float f);

// Strict parsers: the whole string must match, no spaces.
// parse_int: optional '+' or '-', then one or more digits; must fit in int32.
bool parse_int(std::string_view s, int32_t& out);
// parse_float: optional sign, digits with an optional fraction (".5" and
// "5." are accepted, "." is not), optional exponent (e/E, optional sign,
// digits). Rejects "nan", "inf", hex, empty text and values too large for a
// float; values too small become the nearest float (possibly 0).
bool parse_float(std::string_view s, float& out);
// The inverse of float_shortest: parse_float, plus its words for the
// non-finite values ("nan", "inf", "-inf").
bool parse_float_shortest(std::string_view s, float& out);

}  // namespace nw
