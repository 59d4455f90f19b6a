#pragma once
// Reads request lines with a length cap: a longer line is consumed to its
// end and reported as TooLong, so a runaway writer cannot exhaust memory.
// A trailing "\r" is dropped; a last line without a newline still counts.
#include <cstdio>
#include <string>

namespace nwa {

class LineReader {
 public:
  enum class Status { Line, TooLong, End };
  LineReader(std::FILE* in, size_t max_line) : in_(in), max_(max_line) {}
  Status next(std::string& line);

 private:
  std::FILE* in_;
  size_t max_;
};

}  // namespace nwa
