#pragma once
// docs/classes.md: the table of the game's classes (class, file, what it
// does) kept true against nwg::game_classes(). Read by its test and by the
// tool that rewrites it (tools/classes_doc/main.cpp, `make classes-doc`).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/game_classes.h"

namespace nwtools {

struct ClassRow {
  std::string name;     // as the code spells it
  std::string file;     // the header, from the source root
  std::string summary;  // one line of what it does
};

// The rows of the document's table, in their order. Lines that are not rows
// of a three-column table (text, the header row, the rule) are skipped.
std::vector<ClassRow> parse_class_table(std::string_view markdown);

// Where the table and the code disagree, one line each: a class with no
// row, a row for no class, a row naming the wrong file, a row twice, a row
// that does not say what the class does.
std::vector<std::string> class_table_problems(const std::vector<ClassRow>& rows,
                                              std::span<const nwg::GameClass> classes);

// The first sentence of the comment just above the class's declaration in
// `header_text` (or, failing that, of the header's opening comment): a first
// draft of a new row's summary. Empty when there is none.
std::string summary_from_header(std::string_view header_text, std::string_view class_name);

// The whole document for `classes`, in their order: each row keeps the
// summary it has in `rows`, new ones take `draft(class)`.
template <class Draft>
std::string render_class_doc(std::span<const nwg::GameClass> classes, const std::vector<ClassRow>& rows, Draft draft);

// --- implementation of the template ---
std::string class_doc_preamble();
std::string class_doc_row(const ClassRow& r);
const ClassRow* find_row(const std::vector<ClassRow>& rows, std::string_view name);

template <class Draft>
std::string render_class_doc(std::span<const nwg::GameClass> classes, const std::vector<ClassRow>& rows, Draft draft) {
  std::string out = class_doc_preamble();
  for (const nwg::GameClass& c : classes) {
    const ClassRow* old = find_row(rows, c.name);
    ClassRow r{c.name, c.header, old && !old->summary.empty() ? old->summary : draft(c)};
    out += class_doc_row(r);
  }
  return out;
}

}  // namespace nwtools
