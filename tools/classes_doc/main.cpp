// Rewrites docs/classes.md from the game's classes (see class_table.h):
//   nitroway_classes_doc SOURCE_DIR            rewrite the file
//   nitroway_classes_doc SOURCE_DIR --check    say what disagrees; status 1 if anything does
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "game/common/game_classes.h"
#include "tools/classes_doc/class_table.h"

namespace {
// A file that cannot be opened gives an empty string, so a missing document parses to no rows and
// every class is drafted afresh.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR [--check]\n", argv[0]);
    return 2;
  }
  const std::string src = argv[1], doc = src + "/docs/classes.md";
  const bool check = argc > 2 && std::string(argv[2]) == "--check";
  const auto rows = nwtools::parse_class_table(slurp(doc));
  const auto classes = nwg::game_classes();
  if (check) {
    const auto problems = nwtools::class_table_problems(rows, classes);
    for (const std::string& p : problems) std::printf("docs/classes.md: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
  }
  int drafted = 0;
  // Called just for a class whose row is absent or has an empty summary, so `drafted` counts
  // those. A draft that comes out empty leaves an empty cell, which --check reports and the next
  // run drafts again.
  const std::string text = nwtools::render_class_doc(classes, rows, [&](const nwg::GameClass& c) {
    ++drafted;
    std::string s = nwtools::summary_from_header(slurp(src + "/" + c.header), c.name);
    std::printf("drafted %s: %s\n", c.name, s.empty() ? "(nothing found: write one)" : s.c_str());
    return s;
  });
  // Opening the file truncates it, so the old rows are read and the new text finished beforehand.
  std::ofstream(doc, std::ios::binary) << text;
  std::printf("%s: %zu classes, %d new\n", doc.c_str(), classes.size(), drafted);
  return 0;
}
