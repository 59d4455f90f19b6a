/*
 * Checks conversions between numbers and text, and from doubles to whole numbers, against tables
 * of exact expected results. Most tests loop over a local table and print the input on a mismatch,
 * so a new edge case is usually one more row. The float writer and the float parser are also
 * checked against each other: what one writes, the other must read back to the same bits. The
 * tests share only two constants, but the last one changes the locale of the whole process and has
 * to put it back.
 */
#include "engine/math/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace nw {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Rounding, HalvesGoToEvenOthersToNearest) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {0.49999999999999994, 0},
      {-0.49999999999999994, 0},
      {2.5000000000000004, 3},
      {1.4, 1},
      {1.6, 2},
      {-1.6, -2},
      {-2.4, -2},
      {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole, odd
      {1e300, 1e300},
  };
  // EXPECT_EQ uses ==, under which 0 and -0 are equal, so the -0.5 row passes with either sign of
  // zero. 0.49999999999999994 is the largest double below one half: adding 0.5 and taking the
  // floor would give 1, because the sum itself rounds up to 1.
  for (const Case& c : cases) EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
  // NaN is unequal even to itself, so it cannot be a row in the table.
  EXPECT_TRUE(std::isnan(round_half_even(kNan)));
  EXPECT_EQ(round_half_even(-kInf), -kInf);
}

TEST(Rounding, ToIntSaturatesAndMapsNanToZero) {
  struct Case {
    double in;
    // The two differ only for -2.7, which rounds to -3 but truncates to -2. 2147483646.5 is a tie
    // and goes to the even 2147483646, not up to INT32_MAX.
    int32_t rounded, truncated;
  };
  const Case cases[] = {
      {2.5, 2, 2},
      {-2.5, -2, -2},
      {-2.7, -3, -2},
      {2147483646.5, 2147483646, 2147483646},
      {2147483647.4, INT32_MAX, INT32_MAX},
      {2147483648.0, INT32_MAX, INT32_MAX},
      {1e20, INT32_MAX, INT32_MAX},
      {kInf, INT32_MAX, INT32_MAX},
      {-2147483648.4, INT32_MIN, INT32_MIN},
      {-2147483649.0, INT32_MIN, INT32_MIN},
      {-kInf, INT32_MIN, INT32_MIN},
      {kNan, 0, 0},
  };
  for (const Case& c : cases) {
    // A plain cast of an out-of-range double or NaN to int32_t is undefined behaviour, so the
    // range has to be settled before converting.
    EXPECT_EQ(round_to_int(c.in), c.rounded) << c.in;
    EXPECT_EQ(truncate_to_int(c.in), c.truncated) << c.in;
  }
}

TEST(NumberText, Integers) {
  EXPECT_EQ(int_text(0), "0");
  EXPECT_EQ(int_text(-42), "-42");
  EXPECT_EQ(int_text(1234567), "1234567");
  // The magnitude of INT64_MIN is one more than INT64_MAX, so negating it as an int64_t before
  // writing the digits would overflow.
  EXPECT_EQ(int_text(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(int_text(INT64_MAX), "9223372036854775807");
}

TEST(NumberText, GeneralText) {
  struct Case {
    double in;
    const char* out;
  };
  // At most 15 significant digits are kept: 123456789012345678 becomes 123456789012346 followed by
  // three zeros. The rows expect plain notation at 1e-7 and 1e15, and an exponent at 1.5e-8 and
  // 1e21.
  const Case cases[] = {
      {1.5, "1.5"},
      {2.0, "2"},
      {12.35, "12.35"},
      {0.01, "0.01"},
      {0.0, "0"},
      {-0.0, "0"},
      {-3.25, "-3.25"},
      {0.1 + 0.2, "0.3"},  // 15 digits hide the binary noise
      {1.0 / 3.0, "0.333333333333333"},
      {100.0, "100"},
      {123456789012345678.0, "123456789012346000"},
      {0.00001, "0.00001"},  // %.15g would say 1e-05
      {1e-7, "0.0000001"},
      {-1.5e-5, "-0.000015"},
      {1e15, "1000000000000000"},  // %.15g would say 1e+15
      {9.9999999999999999e20, "1e+21"},
      {1e21, "1e+21"},
      {1.5e-8, "1.5e-08"},
      {-2.5e300, "-2.5e+300"},
      {0.9999999999999999, "1"},  // rounding at 15 digits carries over
      {99999.99999999999, "100000"},
      {kNan, "nan"},
      {kInf, "inf"},
      {-kInf, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(general_text(c.in), c.out) << c.in;
}

TEST(NumberText, FloatShortestIsShortestAndReadsBackExactly) {
  struct Case {
    float in;
    const char* out;
  };
  // Unlike general_text, this keeps the sign of negative zero and writes 1e-7 with an exponent.
  const Case cases[] = {
      {0.3f, "0.3"},   {0.1f, "0.1"}, {1e-7f, "1e-07"}, {123456.7f, "123456.7"},   {1.0f, "1"},
      {-2.5f, "-2.5"}, {0.0f, "0"},   {-0.0f, "-0"},    {16777216.0f, "16777216"}, {3.4028235e38f, "3.4028235e+38"},
  };
  for (const Case& c : cases) EXPECT_EQ(float_shortest(c.in), c.out) << c.in;

  // Round trip over a wide spread of values, including subnormals and the
  // neighbours of simple decimals, compared bit for bit.
  const float seeds[] = {0.3f,          0.1f, 1e-7f, 123456.7f, 1.0f / 3.0f, 3.14159265f, 1e-45f, 1.17549435e-38f,
                         3.4028235e38f, 0.7f, 1e10f, 65504.0f};
  for (float seed : seeds) {
    for (float f :
         {seed, -seed, std::nextafter(seed, 0.0f), std::nextafter(seed, std::numeric_limits<float>::infinity())}) {
      // The neighbour above the largest float is infinity, whose text parse_float refuses.
      if (!std::isfinite(f)) continue;
      const std::string text = float_shortest(f);
      float back = 0;
      ASSERT_TRUE(parse_float(text, back)) << text;
      uint32_t a, b;
      // Comparing the bits tells 0 from -0, which == would not.
      std::memcpy(&a, &f, 4);
      std::memcpy(&b, &back, 4);
      EXPECT_EQ(a, b) << text;
    }
  }
  EXPECT_EQ(float_shortest(std::numeric_limits<float>::quiet_NaN()), "nan");
  EXPECT_EQ(float_shortest(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(NumberText, ParseIntIsStrict) {
  struct Case {
    const char* in;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-42", true, -42},
      {"+7", true, 7},
      {"007", true, 7},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1.0", false, 0},
      {"0x10", false, 0},
      {"--1", false, 0},
      {"12a", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects -999, so finding it afterwards shows that the parser wrote nothing.
    int32_t v = -999;
    EXPECT_EQ(parse_int(c.in, v), c.ok) << '"' << c.in << '"';
    EXPECT_EQ(v, c.ok ? c.value : -999) << "failed parse must leave out alone: " << c.in;
  }
  int32_t v = 0;
  // The explicit length 4 carries the text past the NUL, where a C string would end and read as a
  // valid 12. The literal is split because \03 would be a single octal escape.
  EXPECT_FALSE(parse_int(std::string_view("12\0"
                                          "3",
                                          4),
                         v))
      << "embedded NUL";
}

TEST(NumberText, ParseFloatIsStrict) {
  struct Case {
    const char* in;
    bool ok;
    float value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5f},     {"-0.25", true, -0.25f}, {"+3", true, 3.0f},      {".5", true, 0.5f},
      {"5.", true, 5.0f},      {"1e3", true, 1000.0f},  {"2.5E-1", true, 0.25f}, {"1e+2", true, 100.0f},
      {"1e-60", true, 0.0f},  // underflow reads as the nearest float
      {"1e39", false, 0},     // overflow
      {"", false, 0},          {".", false, 0},         {"-", false, 0},         {"e5", false, 0},
      {"1e", false, 0},        {"1e+", false, 0},       {"nan", false, 0},       {"inf", false, 0},
      {"-infinity", false, 0}, {"0x1p3", false, 0},     {" 1.5", false, 0},      {"1.5 ", false, 0},
      {"1,5", false, 0},       {"1.5f", false, 0},
  };
  for (const Case& c : cases) {
    float v = -999.0f;
    EXPECT_EQ(parse_float(c.in, v), c.ok) << '"' << c.in << '"';
    // Exact comparison works because every accepted value in the table is exactly representable as
    // a float.
    EXPECT_EQ(v, c.ok ? c.value : -999.0f) << c.in;
  }
  // A long but valid text is not cut short by an internal buffer.
  float v = 0;
  // The 1 stands in the 101st decimal place, so the exponent 101 brings the value back to exactly
  // 1. Losing the tail would leave 0.
  const std::string long_text = "0." + std::string(100, '0') + "1e101";
  ASSERT_TRUE(parse_float(long_text, v));
  EXPECT_EQ(v, 1.0f);
}

// With a comma-decimal locale active the texts must not change. Only runs
// where such a locale is installed.
TEST(NumberText, IgnoresProcessLocale) {
  const char* saved = std::setlocale(LC_ALL, nullptr);
  // Copied because later setlocale calls may overwrite the string that the query returned.
  const std::string restore = saved ? saved : "C";
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"};
  bool comma = false;
  for (const char* name : names) {
    if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
      comma = true;
      break;
    }
  }
  if (!comma) {
    // The loop may have left a locale without a decimal comma active, and GTEST_SKIP returns at
    // once, so the restore comes first.
    std::setlocale(LC_ALL, restore.c_str());
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  float f = 0;
  const bool parsed = parse_float("2.5", f);
  const std::string g = general_text(12.35);
  const std::string s = float_shortest(0.3f);
  // All results are collected before this, so the checks and their failure messages run under the
  // original locale.
  std::setlocale(LC_ALL, restore.c_str());
  EXPECT_TRUE(parsed);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(g, "12.35");
  EXPECT_EQ(s, "0.3");
}

}  // namespace
}  // namespace nw
