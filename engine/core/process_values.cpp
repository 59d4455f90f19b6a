/*
 * Keeps one process-wide list of named values in registration order; find() searches it by name
 * from the front and reset_all() calls each entry's reset function.
 */
#include "engine/core/process_values.h"

#include "engine/core/log.h"

namespace nw {
namespace {
std::vector<ProcessValues::Entry>& entries() {
  // Built on the first call, so static initialisers in other source files can register values
  // before main().
  static std::vector<ProcessValues::Entry> e;
  return e;
}
}  // namespace

void ProcessValues::insert(Entry e) {
  // The first registration holds the process-start value.
  for (auto& x : entries())
    if (x.name == e.name) return;
  entries().push_back(std::move(e));
}

void ProcessValues::add_event(std::string name, Event* ev) {
  Entry e;
  e.name = std::move(name);
  e.get = [ev] { return Value(int64_t(ev->size())); };
  e.set = [](const Value&) { return false; };
  e.reset = [ev] { ev->clear(); };
  insert(std::move(e));
}

// The pointer must not be held across an insert(), which may move the entries.
const ProcessValues::Entry* ProcessValues::find(std::string_view name) {
  for (auto& x : entries())
    if (x.name == name) return &x;
  return nullptr;
}

const std::vector<ProcessValues::Entry>& ProcessValues::all() { return entries(); }

void ProcessValues::reset_all() {
  for (auto& x : entries()) x.reset();
}

}  // namespace nw
