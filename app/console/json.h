#pragma once
// A small JSON writer for the console's answers. Strings may hold any bytes:
// valid UTF-8 passes through, control characters and bytes that are not part
// of valid UTF-8 come out as \u00XX (the byte read as Latin-1), so the answer
// is always one line of valid JSON. Integers print plain; doubles print in
// the shortest form that reads back to the same double, or to the same float
// when the value is exactly a float (most engine values are floats widened
// to double, and 0.1f should read "0.1"); NaN and infinities print as null.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nwa {

void append_json_string(std::string& out, std::string_view s);
void append_json_number(std::string& out, double d);

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  // Continues an object whose opening brace and first members are already
  // in `out` (the console's answers start with "ok").
  static JsonWriter inside_object(std::string& out);

  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  JsonWriter& key(std::string_view k);
  JsonWriter& string(std::string_view s);
  JsonWriter& number(double d);
  JsonWriter& number(int64_t i);
  JsonWriter& number(int i) { return number(int64_t(i)); }
  JsonWriter& number(uint64_t u);
  JsonWriter& boolean(bool b);
  JsonWriter& null();

 private:
  void before_value();
  std::string& out_;
  std::vector<bool> first_;  // per open container: no member written yet
  bool after_key_ = false;
};

}  // namespace nwa
