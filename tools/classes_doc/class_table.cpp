/*
 * Turns a Markdown class table into rows, compares those rows with a list of classes handed in,
 * and supplies the pieces from which the document is written again. Reading and writing mirror
 * each other: class_doc_row adds backticks and escapes bars, parse_class_table undoes both, so a
 * bar in a summary survives a rewrite. summary_from_header works on header text instead: it scans
 * for a declaration and cuts the comment above it to one sentence. The functions keep no state
 * between calls.
 */
#include "tools/classes_doc/class_table.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace nwtools {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// `name` written as code: the backticks go.
std::string unquote(std::string_view s) {
  s = trim(s);
  if (s.size() >= 2 && s.front() == '`' && s.back() == '`') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// The lines are views into `text`, which must outlive them. A final newline adds no empty line:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    out.push_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A declaration of the class itself (not a forward declaration).
bool declares(std::string_view line, std::string_view name) {
  // The line is not trimmed first, so a declaration has to start in the first column; indented,
  // nested classes are passed over.
  for (std::string_view kw : {"class ", "struct "}) {
    if (!starts_with(line, kw)) continue;
    std::string_view rest = line.substr(kw.size());
    if (!starts_with(rest, name)) continue;
    rest.remove_prefix(name.size());
    // The name must end here: in a search for Bike, `class BikeShop {` goes on with an S and is
    // rejected.
    if (!rest.empty() && (std::isalnum(static_cast<unsigned char>(rest.front())) || rest.front() == '_')) continue;
    return trim(rest).find(';') != 0;
  }
  return false;
}

// Joins the first paragraph with single spaces and cuts it after the first full stop that ends the
// text or has a space behind it. "Reads classes.md. Then stops." gives "Reads classes.md.", and a
// paragraph without such a stop comes back whole.
std::string first_sentence(const std::vector<std::string_view>& comment) {
  std::string text;
  for (std::string_view l : comment) {
    l = trim(l);
    l.remove_prefix(std::min<size_t>(2, l.size()));  // the "//"
    l = trim(l);
    if (l.empty()) {
      if (!text.empty()) break;  // a blank comment line ends the paragraph
      continue;
    }
    if (!text.empty()) text += ' ';
    text += l;
  }
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '.' && (i + 1 == text.size() || text[i + 1] == ' ')) {
      text.resize(i + 1);
      break;
    }
  return text;
}

}  // namespace

std::vector<ClassRow> parse_class_table(std::string_view markdown) {
  std::vector<ClassRow> rows;
  for (std::string_view line : lines_of(markdown)) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') continue;
    // Cells split at each bar a backslash does not escape.
    std::vector<std::string> cells(1);
    // The outer bars go first, so `| a | b | c |` splits into three cells and not five.
    const std::string_view inner = line.substr(1, line.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] == '\\' && i + 1 < inner.size() && inner[i + 1] == '|') {
        cells.back() += '|';
        ++i;
      } else if (inner[i] == '|') {
        cells.emplace_back();
      } else {
        cells.back() += inner[i];
      }
    }
    if (cells.size() != 3) continue;
    const std::string name = unquote(cells[0]);
    if (name == "Class" || starts_with(name, "---")) continue;  // header and rule
    rows.push_back({name, unquote(cells[1]), std::string(trim(cells[2]))});
  }
  return rows;
}

std::vector<std::string> class_table_problems(const std::vector<ClassRow>& rows,
                                              std::span<const nwg::GameClass> classes) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const ClassRow& r : rows) {
    // `seen` serves twice: a failed insert marks a repeated row, and the last loop looks there for
    // classes with no row. A repeated row still goes through the checks below.
    if (!seen.insert(r.name).second) out.push_back("the row for " + r.name + " is there twice");
    const auto it =
        std::find_if(classes.begin(), classes.end(), [&](const nwg::GameClass& c) { return r.name == c.name; });
    if (it == classes.end()) {
      out.push_back("a row for " + r.name + ", which no header under game/ declares");
      continue;
    }
    if (r.file != it->header) out.push_back(r.name + " is in " + it->header + ", not in " + r.file);
    if (r.summary.empty()) out.push_back("the row for " + r.name + " does not say what it does");
  }
  for (const nwg::GameClass& c : classes)
    if (!seen.count(c.name)) out.push_back(std::string("no row for ") + c.name + " (" + c.header + ")");
  return out;
}

std::string summary_from_header(std::string_view header_text, std::string_view class_name) {
  const std::vector<std::string_view> lines = lines_of(header_text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!declares(lines[i], class_name)) continue;
    // Climbs from the declaration over adjoining comment and template lines, so a comment above
    // `template <class T>` is still found. A blank line stops the climb.
    size_t j = i;
    while (j > 0 && (starts_with(trim(lines[j - 1]), "//") || starts_with(trim(lines[j - 1]), "template"))) --j;
    std::vector<std::string_view> comment;
    for (size_t k = j; k < i; ++k)
      if (starts_with(trim(lines[k]), "//")) comment.push_back(lines[k]);
    if (std::string s = first_sentence(comment); !s.empty()) return s;
    break;
  }
  // The header's opening comment, after `#pragma once`.
  std::vector<std::string_view> opening;
  size_t k = 0;
  while (k < lines.size() && !starts_with(trim(lines[k]), "//")) {
    // Code ahead of the first comment means there is no opening comment to fall back on, so the
    // result is empty.
    if (!trim(lines[k]).empty() && !starts_with(trim(lines[k]), "#pragma")) return {};
    ++k;
  }
  while (k < lines.size() && starts_with(trim(lines[k]), "//")) opening.push_back(lines[k++]);
  return first_sentence(opening);
}

// The text must end with the header and rule, since rows are appended directly; parse_class_table
// skips both by their first cell.
std::string class_doc_preamble() {
  return "# The game's classes\n"
         "\n"
         "Every class declared in a header under `game/`, with the file it lives in and what\n"
         "it does. Class names keep the design's spelling (the automation console answers by\n"
         "them); files are named by their role. The list itself comes from the code\n"
         "(`nwg::game_classes()`, generated from the headers at build time) and a test\n"
         "(`tests/game/classes_doc_test.cpp`) fails when this table and the code disagree.\n"
         "\n"
         "After adding, moving or removing a class, run `make classes-doc`: it rewrites this\n"
         "file, keeping every summary already written and drafting one for a new class from\n"
         "the comment above its declaration. Read the draft and make it say what the class does.\n"
         "\n"
         "| Class | File | What it does |\n"
         "|---|---|---|\n";
}

std::string class_doc_row(const ClassRow& r) {
  std::string summary;
  for (char c : r.summary) {
    if (c == '|') summary += '\\';  // a bar inside a cell is escaped
    // A newline would break the row in two, and the parser reads each row from a single line.
    summary += c == '\n' ? ' ' : c;
  }
  return "| `" + r.name + "` | `" + r.file + "` | " + summary + " |\n";
}

// The pointer leads into `rows`, so it holds while that vector is unchanged. Among repeated names
// the first row wins; null means no row.
const ClassRow* find_row(const std::vector<ClassRow>& rows, std::string_view name) {
  for (const ClassRow& r : rows)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace nwtools
