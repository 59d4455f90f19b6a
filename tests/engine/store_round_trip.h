/*
 * Writes a table of typed values through one store, closes it, opens another on the same storage
 * and reads each value back, once with its own type and once with a wrong one. It then erases
 * everything and reopens again to see that the erase was stored too. Each store is released before
 * the next is opened, so what is read comes from the storage and not from memory.
 */
#pragma once
// Every preference store backend keeps the same values with the same types:
// one table of cases, written, reopened and read back through `reopen`
// (which opens the same storage again each time).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/store/pref_store.h"

namespace nw {

template <class Reopen>
void expect_values_survive_reopening(Reopen reopen) {
  // -0.0f == 0.0f is true, so a plain comparison would miss a lost sign; the bit patterns
  // 0x80000000 and 0 differ.
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  struct Case {
    std::string key;
    PrefStore::Value value;
  };
  const Case cases[] = {
      {"zero", int32_t(0)},
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"third", 0.3f},
      {"tenth", 0.1f},
      {"tiny", 1e-7f},
      {"big", 123456.7f},
      {"neg_zero", -0.0f},
      {"subnormal", 1e-45f},
      {"huge", std::numeric_limits<float>::max()},
      {"inf", -std::numeric_limits<float>::infinity()},
      {"name", std::string("Ada \xc3\xa9\xe2\x9c\x93")},
      {"empty", std::string()},
      {"nul", std::string("a\0b", 3)},
      {"'; DROP TABLE prefs; --", std::string("keys are bound, not spliced")},
      {"", int32_t(5)},
      {"a:b%c#d", std::string("separators in a key")},
      {"\xff\xfe key", std::string("\xc3\x28 not UTF-8")},
      {"U+FFFD \xef\xbf\xbd", std::string("\xef\xbf\xbd")},
  };
  {
    auto s = reopen();
    for (const Case& c : cases) {
      bool ok = false;
      // One of the three pointers is non-null for each case, so ok holds the result of the one
      // setter that ran.
      if (auto* i = std::get_if<int32_t>(&c.value)) ok = s->set_int(c.key, *i);
      if (auto* f = std::get_if<float>(&c.value)) ok = s->set_float(c.key, *f);
      if (auto* str = std::get_if<std::string>(&c.value)) ok = s->set_string(c.key, *str);
      EXPECT_TRUE(ok) << c.key;
    }
    s->set_float("nan", std::numeric_limits<float>::quiet_NaN());
    s->set_int("retyped", 1);
    s->set_string("retyped", "now a string");
  }
  auto s = reopen();
  // 19 cases plus "nan" and "retyped" make 21; "retyped" was written twice but is one key.
  EXPECT_EQ(s->size(), std::size(cases) + 2);
  for (const Case& c : cases) {
    ASSERT_TRUE(s->has(c.key)) << c.key;
    if (auto* i = std::get_if<int32_t>(&c.value)) {
      EXPECT_EQ(s->get_int(c.key, 99), *i) << c.key;
      // 9.5f and 99 are not in the table, so getting them back means the default was returned and
      // nothing was converted.
      EXPECT_EQ(s->get_float(c.key, 9.5f), 9.5f) << c.key;
    }
    if (auto* f = std::get_if<float>(&c.value)) {
      EXPECT_EQ(bits(s->get_float(c.key, 9.5f)), bits(*f)) << c.key;
      EXPECT_EQ(s->get_int(c.key, 99), 99) << c.key;
    }
    if (auto* str = std::get_if<std::string>(&c.value)) {
      EXPECT_EQ(s->get_string(c.key, "def"), *str) << c.key;
      EXPECT_EQ(s->get_int(c.key, 99), 99) << c.key;
    }
  }
  // NaN is unequal even to itself, so it is kept out of the table and tested by kind.
  EXPECT_TRUE(std::isnan(s->get_float("nan")));
  EXPECT_EQ(s->get_string("retyped"), "now a string");
  EXPECT_EQ(s->get_int("retyped", -1), -1);

  EXPECT_TRUE(s->erase_all());
  EXPECT_FALSE(s->has("zero"));
  s->set_int("after", 1);
  // Without the reset, the assignment below would call reopen() while the old store still has the
  // storage open.
  s.reset();
  s = reopen();
  EXPECT_EQ(s->size(), 1u);
  EXPECT_EQ(s->get_int("after"), 1);
}

}  // namespace nw
