/*
 * Looks up component classes by name, and their fields and operations by name along the base
 * chain. Each class stores only its own entries, so a search starts at the given class and climbs
 * until a name matches.
 */
#include "engine/core/class_info.h"

#include <map>

#include "engine/core/log.h"

namespace nw {

const OpInfo* ClassInfo::find_op(std::string_view name) const {
  // The nearest class wins, so an operation re-registered in a derived class hides the base's one.
  // The result points into a vector, so add_op must not run on that class while it is held.
  for (auto* c = this; c; c = c->base_) {
    auto it = c->op_index_.find(name);
    if (it != c->op_index_.end()) return &c->ops_[it->second];
  }
  return nullptr;
}

const FieldInfo* ClassInfo::find_field(std::string_view name) const {
  for (auto* c = this; c; c = c->base_) {
    auto it = c->field_index_.find(name);
    if (it != c->field_index_.end()) return &c->fields_[it->second];
  }
  return nullptr;
}

void ClassInfo::add_field(FieldInfo f) {
  // The size before the push is the new entry's position; the name must be read before f is moved
  // from.
  field_index_[f.name] = fields_.size();
  fields_.push_back(std::move(f));
}

void ClassInfo::add_op(OpInfo op) {
  op_index_[op.name] = ops_.size();
  ops_.push_back(std::move(op));
}

void ClassInfo::remap_refs(Component& c, const RefRemap& m) const {
  // Inherited reference fields live in the base classes' lists, so the whole chain is walked.
  for (auto* ci = this; ci; ci = ci->base_)
    for (auto& f : ci->fields_)
      if (f.remap) f.remap(c, m);
}

namespace {
std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& registry() {
  static std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> r;
  return r;
}
}  // namespace

const ClassInfo* ClassRegistry::find(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second.get();
}

ClassInfo& ClassRegistry::create(const std::string& name, const ClassInfo* base) {
  // A new name yields an empty slot; a filled one means a second definition, which aborts.
  auto& slot = registry()[name];
  if (slot) fatal(("component class defined twice: " + name).c_str());
  slot = std::make_unique<ClassInfo>(name, base);
  return *slot;
}

std::vector<const ClassInfo*> ClassRegistry::all() {
  std::vector<const ClassInfo*> out;
  for (auto& [k, v] : registry()) out.push_back(v.get());
  return out;
}

}  // namespace nw
