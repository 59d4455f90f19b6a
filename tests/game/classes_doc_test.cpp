// docs/classes.md against the code: the real table must match the game's
// classes, and the checker must name every kind of disagreement.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/common/game_classes.h"
#include "tools/classes_doc/class_table.h"

namespace {

using nwtools::ClassRow;

// A file that cannot be opened gives an empty string rather than an error, which is why the caller
// checks for emptiness first.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(ClassesDoc, TheTableListsEveryGameClassInItsFile) {
  const std::string doc = slurp(NW_SOURCE_DIR "/docs/classes.md");
  // Stops here if the document could not be read; otherwise every class would be reported as
  // having no row, hiding the real cause.
  ASSERT_FALSE(doc.empty()) << "docs/classes.md is missing";
  const auto problems = nwtools::class_table_problems(nwtools::parse_class_table(doc), nwg::game_classes());
  // Each problem is its own failure, so one run lists everything that needs changing.
  for (const std::string& p : problems) ADD_FAILURE() << "docs/classes.md: " << p << " (run make classes-doc)";
}

// Two invented classes keep the cases independent of the game's real ones. The rows are judged
// first and the missing classes after them, so a name in the wrong case gives two problems: a row
// for an unknown alpha, then no row for Alpha.
TEST(ClassesDoc, TheCheckerNamesEveryDisagreement) {
  const nwg::GameClass classes[] = {{"Alpha", "game/a.h", true}, {"beta", "game/b/b.h", false}};
  struct Case {
    const char* what;
    std::vector<ClassRow> rows;
    std::vector<std::string> says;  // one problem each, in order
  } cases[] = {
      {"all true", {{"Alpha", "game/a.h", "Does a."}, {"beta", "game/b/b.h", "Does b."}}, {}},
      {"a class missing", {{"Alpha", "game/a.h", "Does a."}}, {"no row for beta (game/b/b.h)"}},
      {"a class that is gone",
       {{"Alpha", "game/a.h", "Does a."}, {"beta", "game/b/b.h", "Does b."}, {"Gamma", "game/c.h", "Gone."}},
       {"a row for Gamma, which no header under game/ declares"}},
      {"a wrong file",
       {{"Alpha", "game/old_a.h", "Does a."}, {"beta", "game/b/b.h", "Does b."}},
       {"Alpha is in game/a.h, not in game/old_a.h"}},
      {"case matters",
       {{"alpha", "game/a.h", "Does a."}, {"beta", "game/b/b.h", "Does b."}},
       {"a row for alpha, which no header under game/ declares", "no row for Alpha (game/a.h)"}},
      {"a row twice",
       {{"Alpha", "game/a.h", "Does a."}, {"Alpha", "game/a.h", "Again."}, {"beta", "game/b/b.h", "Does b."}},
       {"the row for Alpha is there twice"}},
      {"no summary",
       {{"Alpha", "game/a.h", ""}, {"beta", "game/b/b.h", "Does b."}},
       {"the row for Alpha does not say what it does"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole list is compared, so an extra, missing or reordered message fails the case too.
    EXPECT_EQ(nwtools::class_table_problems(c.rows, classes), c.says);
  }
}

// Writing the document and reading it back must lose nothing. Names and files come from the code,
// while a summary already written is kept and only a missing one is drafted.
TEST(ClassesDoc, RenderedRowsReadBackAndKeepTheirSummaries) {
  const nwg::GameClass classes[] = {{"Alpha", "game/a.h", true}, {"beta", "game/b/b.h", false}};
  // Only beta has a row, with an outdated file and a pipe in its summary. The pipe is also what
  // separates table cells, so it has to survive both writing and reading.
  const std::vector<ClassRow> written = {{"beta", "game/old.h", "Keeps | its words."}};
  const std::string doc = nwtools::render_class_doc(
      classes, written, [](const nwg::GameClass& c) { return std::string("New ") + c.name + "."; });
  const auto rows = nwtools::parse_class_table(doc);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Alpha");
  EXPECT_EQ(rows[0].summary, "New Alpha.");  // drafted
  EXPECT_EQ(rows[1].file, "game/b/b.h");     // the file from the code
  EXPECT_EQ(rows[1].summary, "Keeps | its words.");
  // The rendered table has to satisfy the checker as well, or regenerating the document would not
  // clear the problems it reports.
  EXPECT_TRUE(nwtools::class_table_problems(rows, classes).empty());
}

// The draft is the first sentence of the comment directly above the class definition, with lines
// joined by a space. A forward declaration does not count as the definition, a template line in
// between is skipped, and the name must match whole, so FooBar is not taken for Foo. Without such
// a comment the file's opening comment is used, and without that the draft is empty.
TEST(ClassesDoc, DraftsComeFromTheCommentAboveTheClass) {
  struct Case {
    const char* what;
    const char* header;
    const char* cls;
    const char* draft;
  } cases[] = {
      {"comment above",
       "#pragma once\n// The file.\n\nclass Foo;\n\n// Spins a wheel. Also more.\nclass Foo : public X {\n", "Foo",
       "Spins a wheel."},
      {"two lines, one sentence", "// Keeps the sky\n// around the bike.\nstruct Sky {\n", "Sky",
       "Keeps the sky around the bike."},
      {"a template line between", "// A list.\ntemplate <class T>\nclass List {\n", "List", "A list."},
      {"no comment: the file's",
       "#pragma once\n// The coin wallet: reads and adds coins.\n#include <x>\nclass TotalCoins {\n", "TotalCoins",
       "The coin wallet: reads and adds coins."},
      {"a longer name is another class", "// Not this.\nclass FooBar {\n// This.\nclass Foo {\n", "Foo", "This."},
      {"nothing to draft", "#include <x>\nclass Bare {\n", "Bare", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(nwtools::summary_from_header(c.header, c.cls), c.draft);
  }
}

}  // namespace
