/*
 * Converts typed fields to and from one dynamic type. Code that holds a field of type T goes
 * through FieldTraits<T>: to_value builds a Value, and from_value reads one back, returning false
 * when its kind, count or range does not fit. The readers write their output only after the whole
 * input is accepted, so a refused value leaves the field as it was. Lists and arrays recurse into
 * the traits of their elements, and numeric fields pass through number_to.
 */
#pragma once
// A small dynamic value: what reflection hands to the automation console and
// what it takes back. Vectors are arrays of numbers, object and component
// references are handles, enumerations are their names.
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace nw {

struct Value {
  using Array = std::vector<Value>;
  // The order matters: is_null and is_number test the index, 0 for empty and 2 or 3 for the two
  // number types.
  std::variant<std::monostate, bool, int64_t, double, std::string, Handle, Array> v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(int64_t(i)) {}
  Value(int64_t i) : v(i) {}
  Value(double d) : v(d) {}
  Value(float f) : v(double(f)) {}
  Value(std::string s) : v(std::move(s)) {}
  // Without this overload a string literal would become a bool, since the built-in pointer
  // conversion is preferred to the one through std::string.
  Value(const char* s) : v(std::string(s)) {}
  Value(Handle h) : v(h) {}
  Value(Array a) : v(std::move(a)) {}

  bool is_null() const { return v.index() == 0; }
  bool is_number() const { return v.index() == 2 || v.index() == 3; }
  // A bool counts as 1 or 0 here although is_number refuses it. Strings, handles, arrays and null
  // read as 0, so only is_number tells a real zero from those.
  double number() const {
    if (auto* i = std::get_if<int64_t>(&v)) return double(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    return 0.0;
  }
  const std::string* string() const { return std::get_if<std::string>(&v); }
  const Array* array() const { return std::get_if<Array>(&v); }
  const Handle* handle() const { return std::get_if<Handle>(&v); }
};

// Enumerations that reflection shows by name declare, next to the enum,
//   std::span<const char* const> enum_names(MyEnum);
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T e) {
  { enum_names(e) } -> std::convertible_to<std::span<const char* const>>;
};

// A number converted to an arithmetic field type, or false when the type
// cannot hold it (an integer out of range, a finite number beyond the
// largest float): such conversions are undefined, never a value to store.
template <class T>
bool number_to(const Value& v, T& out) {
  if constexpr (std::is_integral_v<T>) {
    // Integers are compared as integers; going through a double would round values beyond 2^53
    // before the range check.
    if (const int64_t* i = std::get_if<int64_t>(&v.v)) {
      if constexpr (std::is_signed_v<T>) {
        if (*i < int64_t(std::numeric_limits<T>::min()) || *i > int64_t(std::numeric_limits<T>::max())) return false;
      } else {
        // The sign is tested first because the unsigned cast would turn -1 into a huge positive
        // number.
        if (*i < 0 || uint64_t(*i) > uint64_t(std::numeric_limits<T>::max())) return false;
      }
      out = T(*i);
      return true;
    }
    // Doubles at or beyond 2^digits (or below -2^digits) do not fit; the
    // bounds themselves are exact in a double.
    const double d = v.number();
    // digits leaves out the sign bit. For int8_t it is 7, so -128 <= d < 128 passes and 127.9
    // truncates to 127; for uint8_t, 0 <= d < 256 passes and -0.5 is refused. NaN fails the
    // comparisons and is refused too.
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double low = std::is_signed_v<T> ? -limit : 0.0;
    if (!(d >= low && d < limit)) return false;
    out = T(d);
    return true;
  } else {
    const double d = v.number();
    // Infinity and NaN pass, as a floating type can hold them; 1e39 is refused for a float.
    if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<T>::max())) return false;
    out = T(d);
    return true;
  }
}

template <class T, class = void>
struct FieldTraits;  // to_value / from_value / remap for each field type

template <>
struct FieldTraits<bool> {
  static Value to_value(bool b) { return Value(b); }
  static bool from_value(const Value& v, bool& out) {
    if (auto* b = std::get_if<bool>(&v.v)) {
      out = *b;
      return true;
    }
    if (v.is_number()) {
      out = v.number() != 0;
      return true;
    }
    return false;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static Value to_value(T x) {
    if constexpr (std::is_integral_v<T>) return Value(int64_t(x));
    else return Value(double(x));
  }
  // The is_number test comes first because number() would quietly turn a string into 0 and a bool
  // into 0 or 1.
  static bool from_value(const Value& v, T& out) { return v.is_number() && number_to(v, out); }
};

template <>
struct FieldTraits<std::string> {
  static Value to_value(const std::string& s) { return Value(s); }
  static bool from_value(const Value& v, std::string& out) {
    if (auto* s = v.string()) {
      out = *s;
      return true;
    }
    return false;
  }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Value to_value(E e) {
    if constexpr (NamedEnum<E>) {
      auto names = enum_names(e);
      auto i = size_t(e);
      // A value outside the name list, including a negative one that wraps to a huge index, is
      // written as its number.
      if (i < names.size()) return Value(std::string(names[i]));
    }
    return Value(int64_t(e));
  }
  static bool from_value(const Value& v, E& out) {
    if (v.is_number()) {
      std::underlying_type_t<E> n;
      if (!number_to(v, n)) return false;
      if constexpr (NamedEnum<E>) {
        // With names, only numbers that have one are accepted: three names allow 0 to 2.
        if (n < 0 || size_t(n) >= enum_names(out).size()) return false;
      }
      out = E(n);
      return true;
    }
    if constexpr (NamedEnum<E>) {
      if (auto* s = v.string()) {
        auto names = enum_names(out);
        for (size_t i = 0; i < names.size(); ++i)
          if (*s == names[i]) {
            // The position in the list becomes the enum value, so the names must follow
            // enumerators that count up from 0. The match is exact, including case.
            out = E(i);
            return true;
          }
      }
    }
    return false;
  }
};

template <int N, class T, glm::qualifier Q>
struct FieldTraits<glm::vec<N, T, Q>> {
  using V = glm::vec<N, T, Q>;
  static Value to_value(const V& x) {
    Value::Array a;
    for (int i = 0; i < N; ++i) a.push_back(Value(double(x[i])));
    return Value(std::move(a));
  }
  static bool from_value(const Value& v, V& out) {
    auto* a = v.array();
    if (!a || a->size() != size_t(N)) return false;
    V tmp;
    for (int i = 0; i < N; ++i) {
      const Value& x = (*a)[size_t(i)];
      if (!x.is_number() || !number_to(x, tmp[i])) return false;
    }
    out = tmp;
    return true;
  }
};

template <>
struct FieldTraits<glm::quat> {
  static Value to_value(const glm::quat& q) {
    return Value(Value::Array{Value(q.x), Value(q.y), Value(q.z), Value(q.w)});
  }
  static bool from_value(const Value& v, glm::quat& out) {
    auto* a = v.array();
    if (!a || a->size() != 4) return false;
    float q[4];
    for (size_t i = 0; i < 4; ++i)
      if (!(*a)[i].is_number() || !number_to((*a)[i], q[i])) return false;
    // The array holds x, y, z, w, but this constructor takes w first. The identity rotation is [0,
    // 0, 0, 1] as a Value.
    out = glm::quat(q[3], q[0], q[1], q[2]);
    return true;
  }
};

template <class U>
struct FieldTraits<Ref<U>> {
  static Value to_value(const Ref<U>& r) { return r ? Value(r.handle()) : Value(); }
  static bool from_value(const Value& v, Ref<U>& out) {
    // Null clears the reference. A handle that no longer resolves, or resolves to another type, is
    // refused and the old reference stays.
    if (v.is_null()) {
      out.reset();
      return true;
    }
    auto* h = v.handle();
    if (!h) return false;
    auto* o = dynamic_cast<U*>(ObjectTable::get(*h));
    if (!o) return false;
    out = Ref<U>(o);
    return true;
  }
  static void remap(Ref<U>& r, const RefRemap& m) { r.remap(m); }
};

// Any allocator: lists kept in the block pool (PoolVector) read and write alike.
template <class T, class A>
struct FieldTraits<std::vector<T, A>> {
  static Value to_value(const std::vector<T, A>& xs) {
    Value::Array a;
    a.reserve(xs.size());
    for (const auto& x : xs) a.push_back(FieldTraits<T>::to_value(x));
    return Value(std::move(a));
  }
  static bool from_value(const Value& v, std::vector<T, A>& out) {
    auto* a = v.array();
    if (!a) return false;
    std::vector<T, A> tmp(a->size());
    for (size_t i = 0; i < a->size(); ++i) {
      // Read into a local first: an element of vector<bool> is a proxy and could not bind to the
      // reference from_value takes.
      T x{};
      if (!FieldTraits<T>::from_value((*a)[i], x)) return false;
      tmp[i] = std::move(x);
    }
    out = std::move(tmp);
    return true;
  }
  static void remap(std::vector<T, A>& xs, const RefRemap& m) {
    // Lists of plain elements compile to an empty body. Lists have a remap themselves, so nested
    // lists recurse down to their references.
    if constexpr (requires(T & x) { FieldTraits<T>::remap(x, m); })
      for (auto& x : xs) FieldTraits<T>::remap(x, m);
  }
};

template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
  static Value to_value(const std::array<T, N>& xs) {
    Value::Array a;
    for (const auto& x : xs) a.push_back(FieldTraits<T>::to_value(x));
    return Value(std::move(a));
  }
  static bool from_value(const Value& v, std::array<T, N>& out) {
    auto* a = v.array();
    if (!a || a->size() != N) return false;
    std::array<T, N> tmp{};
    for (size_t i = 0; i < N; ++i)
      if (!FieldTraits<T>::from_value((*a)[i], tmp[i])) return false;
    out = tmp;
    return true;
  }
};

}  // namespace nw
