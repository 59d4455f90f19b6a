/*
 * Converts number arrays to and from one preference string. The public methods supply only the
 * conversion of a single element, while store() and load() do the joining and splitting for both
 * types.
 */
#include "game/progression/stored_arrays.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"

namespace {
template <class T, class Format>
bool store(std::string_view key, const std::vector<T>& xs, Format fmt) {
  // An empty array is refused and whatever the key held before stays; writing one does not clear
  // it.
  if (xs.empty()) return false;
  std::string s;
  for (size_t i = 0; i < xs.size(); ++i) {
    // The bar goes before each element but the first: 3, 7, 12 gives "3|7|12". A trailing bar
    // would read back as one more, empty piece.
    if (i) s += '|';
    s += fmt(xs[i]);
  }
  return nw::PrefStore::current().set_string(key, std::move(s));
}

template <class T, class Parse>
std::vector<T> load(std::string_view key, Parse parse) {
  auto& prefs = nw::PrefStore::current();
  if (!prefs.has(key)) return {};
  // The pieces below are views into this copy, so it must outlive the loop.
  const std::string s = prefs.get_string(key, "");
  std::vector<T> out;
  size_t start = 0;
  for (;;) {
    // For "3|7" the first bar is at 1, giving "3" and a new start of 2; no bar follows, so "7" is
    // the last piece.
    const size_t bar = s.find('|', start);
    const std::string_view piece =
        std::string_view(s).substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    T v{};
    if (!parse(piece, v)) {
      // Only tampering gets here (the game reads its arrays at a ride's start
      // and in the garage, never per frame): say so, then read it as absent.
      nw::log_printf("prefs: \"%.*s\" is not a list of numbers joined by \"|\"; reading it as empty",
                     int(std::min<size_t>(key.size(), 60)), key.data());
      // One bad piece discards the elements already read, so callers never get a partial array.
      return {};
    }
    out.push_back(v);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}
}  // namespace

bool StoredArrays::SetIntArray(std::string_view key, const std::vector<int>& intArray) {
  return store(key, intArray, [](int v) { return nw::int_text(v); });
}

bool StoredArrays::SetFloatArray(std::string_view key, const std::vector<float>& floatArray) {
  return store(key, floatArray, [](float v) { return nw::float_shortest(v); });
}

std::vector<int> StoredArrays::GetIntArray(std::string_view key) {
  return load<int>(key, [](std::string_view p, int& v) {
    int32_t x;
    if (!nw::parse_int(p, x)) return false;
    v = x;
    return true;
  });
}

std::vector<float> StoredArrays::GetFloatArray(std::string_view key) {
  return load<float>(key, [](std::string_view p, float& v) { return nw::parse_float(p, v); });
}
