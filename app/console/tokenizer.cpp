/*
 * Turns one request line into words in two passes: the first rejects the whole line on a control
 * character, the second walks it with a single index, reading a quoted or a bare word at each
 * stop. An error found midway clears the words already gathered, so a failed result carries an
 * error and no words.
 */
#include "app/console/tokenizer.h"

namespace nwa {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }
bool is_control(char c) {
  // Where char is signed, the bytes of UTF-8 text are negative and would count as control
  // characters without this cast.
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7F;
}

}  // namespace

Tokens tokenize(std::string_view line) {
  Tokens t;
  for (char c : line)
    if (is_control(c)) {
      t.error = "the request holds a control character";
      return t;
    }
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && is_space(line[i])) ++i;
    // Trailing blanks end here and add no empty word, whereas "" does add one.
    if (i >= n) break;
    Word w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i >= n) break;
          const char e = line[i++];
          if (e != '"' && e != '\\') {
            t.error = std::string("unknown escape \\") + e + " in a quoted word";
            t.words.clear();
            return t;
          }
          w.text += e;
          continue;
        }
        w.text += c;
      }
      if (!closed) {
        t.error = "a quoted word is missing its closing quote";
        t.words.clear();
        return t;
      }
      if (i < n && !is_space(line[i])) {
        t.error = "a closing quote must end its word";
        t.words.clear();
        return t;
      }
    } else {
      const size_t start = i;
      while (i < n && !is_space(line[i])) ++i;
      w.text.assign(line.substr(start, i - start));
    }
    t.words.push_back(std::move(w));
  }
  return t;
}

}  // namespace nwa
