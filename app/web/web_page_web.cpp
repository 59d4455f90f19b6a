/*
 * Carries events out to the page's script and brings the address's query in as command-line words.
 * The query crosses from JavaScript as one newline-separated string on the C heap, which
 * page_arguments() copies, frees and splits.
 */
#include <emscripten.h>

#include <cstdlib>

#include "app/web/web_page.h"

namespace nwa {
namespace {

// clang-format off
EM_JS(void, nw_page_event, (const char* what, const char* detail), {
  if (typeof window.nitrowayPage == 'function') window.nitrowayPage(UTF8ToString(what), UTF8ToString(detail));
});

// The query's words, one per line, in a malloc'ed string.
EM_JS(char*, nw_page_query, (), {
  var words = [];
  new URLSearchParams(window.location.search).forEach(function(value, name) {
    // An empty value counts as a bare flag, so both "?demo" and "?demo=" give "--demo".
    words.push(value.length == 0 ? "--" + name : "--" + name + "=" + value);
  });
  var text = words.join('\n');
  var n = lengthBytesUTF8(text) + 1;
  var out = _malloc(n);
  stringToUTF8(text, out, n);
  return out;
});
// clang-format on

}  // namespace

void page_event(const char* what, const std::string& detail) { nw_page_event(what, detail.c_str()); }

std::vector<std::string> page_arguments() {
  std::vector<std::string> words;
  char* text = nw_page_query();
  std::string all = text ? text : "";
  std::free(text);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    // The last word has no newline after it; it ends with the text, and start then passes the end
    // and stops the loop.
    if (end == std::string::npos) end = all.size();
    if (end > start) words.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace nwa
