// The console's request parser on any line: the word splitter, the value
// literals and the number words never crash, and every word comes back out
// of the JSON writer as one line of valid JSON.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/console/json.h"
#include "app/console/tokenizer.h"
#include "app/console/value_text.h"
#include "fuzz/fuzz_target.h"

NW_FUZZ_TARGET(console_words_fuzz) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const nwa::Tokens t = nwa::tokenize(line);
  if (!t.ok() && !t.words.empty()) std::abort();
  for (const nwa::Word& w : t.words) {
    const nwa::ParsedValue v = nwa::parse_value(w.text, w.quoted);
    if (w.quoted && (!v.ok() || !v.value.string() || *v.value.string() != w.text)) std::abort();
    int64_t i;
    uint64_t u;
    double d;
    (void)nwa::parse_int64(w.text, i);
    (void)nwa::parse_uint64(w.text, u);
    (void)nwa::parse_double(w.text, d);
    std::string out;
    nwa::append_json_string(out, w.text);
    if (out.find('\n') != std::string::npos) std::abort();
    if (!nlohmann::json::accept(out)) std::abort();
  }
  // The whole line as an error would quote it.
  std::string out;
  nwa::append_json_string(out, line);
  if (!nlohmann::json::accept(out)) std::abort();
  return 0;
}
