/*
 * Reads one line per call, storing at most max_ bytes of it.
 */
#include "app/console/line_reader.h"

namespace nwa {

LineReader::Status LineReader::next(std::string& line) {
  line.clear();
  bool any = false, too_long = false;
  int c;
  while ((c = std::getc(in_)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < max_) line += char(c);
    else too_long = true;
  }
  // A bare newline has already set any, so an empty line is returned as a Line and not as the End.
  if (!any) return Status::End;
  if (too_long) {
    line.clear();
    return Status::TooLong;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Status::Line;
}

}  // namespace nwa
