#pragma once
// What the game tells the page (app/web/page/index.html) and asks of it.
#include <string>
#include <vector>

namespace nwa {

// Calls the page's window.nitrowayPage(what, detail) when it has one:
// "first-frame", "error" (detail: the message), "quit", "bench" (detail: JSON).
void page_event(const char* what, const std::string& detail);

// The page address's query as command-line words: "?demo&seed=3" gives
// {"--demo", "--seed=3"}.
std::vector<std::string> page_arguments();

}  // namespace nwa
