#pragma once
// Splits a request line into words. Words are separated by spaces (or tabs);
// a word that starts with a double quote runs to the closing quote, may hold
// spaces, and reads \" and \\ as a quote and a backslash. A quote inside an
// unquoted word is an ordinary character (so `["a","b"]` stays one word).
// Other control bytes, an unknown escape, a missing closing quote or a
// closing quote followed by more text make the line malformed.
#include <string>
#include <string_view>
#include <vector>

namespace nwa {

struct Word {
  std::string text;
  bool quoted = false;  // written in double quotes: always a string
};

struct Tokens {
  std::vector<Word> words;
  std::string error;  // empty when the line was well formed
  bool ok() const { return error.empty(); }
};

Tokens tokenize(std::string_view line);

}  // namespace nwa
