#pragma once
// Values written in requests. `set` and friends take JSON-ish literals:
// numbers (integers stay integers), true / false / null, "strings" with JSON
// escapes, and [a, b, c] arrays of those. A word the tokenizer saw in quotes
// is always a string; a bare word that starts with a letter or '_' is a
// string too, so enumerations can be written by name (set X.state Riding).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace nwa {

struct ParsedValue {
  nw::Value value;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

ParsedValue parse_value(std::string_view text, bool quoted);

// Strict number words: the whole word, no spaces, no hex, no nan / inf.
bool parse_int64(std::string_view s, int64_t& out);
bool parse_uint64(std::string_view s, uint64_t& out);
bool parse_double(std::string_view s, double& out);  // finite only

}  // namespace nwa
