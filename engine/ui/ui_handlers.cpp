/*
 * Keeps and runs the callbacks fired by clicks and bool changes. Adding a named operation resolves
 * it to its OpInfo and checks the argument kind up front, so invoke calls through the stored
 * pointer without another lookup. Adding and remapping go through edit(), which hands out a list
 * nobody else holds, while invoke keeps its own reference to the list it walks.
 */
#include "engine/ui/ui_handlers.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace nw {

namespace {

// Null means the failure is already logged, so callers just return false. The name is a view
// without a guaranteed terminator, hence the explicit length when printing.
const OpInfo* find_named(Behaviour& target, std::string_view op) {
  const OpInfo* info = target.class_info().find_op(op);
  if (!info)
    log_printf("ui handler: %s has no operation named \"%.*s\"", target.class_info().name().c_str(), int(op.size()),
               op.data());
  return info;
}

void refuse(const Behaviour& target, std::string_view op, const char* why) {
  log_printf("ui handler: %s.%.*s not added: %s", target.class_info().name().c_str(), int(op.size()), op.data(), why);
}

// The list to change: a fresh one, or a copy when an invoke (or a copy of
// the handlers) still holds it.
template <class Entry>
std::vector<Entry>& edit_list(std::shared_ptr<std::vector<Entry>>& list) {
  // With one owner the edit happens in place. During an invoke the count is at least 2, so the
  // walked vector stays untouched and its iterators stay valid.
  if (!list) list = std::make_shared<std::vector<Entry>>();
  else if (list.use_count() > 1) list = std::make_shared<std::vector<Entry>>(*list);
  return *list;
}

}  // namespace

// ---------------------------------------------------------------- clicks

std::vector<ClickHandlers::Entry>& ClickHandlers::edit() { return edit_list(entries_); }

void ClickHandlers::add(std::function<void()> fn) {
  // Invoke tells the two sorts of entry apart by whether fn is set, so an empty function must not
  // get in.
  if (fn) edit().push_back({std::move(fn), {}, nullptr, {}, false});
}

bool ClickHandlers::add(Behaviour& target, std::string_view op) {
  const OpInfo* info = find_named(target, op);
  if (!info) return false;
  if (info->kind != ArgKind::None && info->kind != ArgKind::Object) {
    refuse(target, op, "its argument needs a fixed value");
    return false;
  }
  edit().push_back({{}, Ref<Behaviour>(target), info, {}, false});
  return true;
}

bool ClickHandlers::add(Behaviour& target, std::string_view op, const OpArg& fixed) {
  const OpInfo* info = find_named(target, op);
  if (!info) return false;
  const bool numeric = fixed.kind == ArgKind::Float || fixed.kind == ArgKind::Int;
  // Int and Float stand in for each other, so an Int 3 fits a Float operation; a Bool fits only a
  // Bool. The argument is stored unconverted.
  const bool fits =
      info->kind == fixed.kind || ((info->kind == ArgKind::Float || info->kind == ArgKind::Int) && numeric);
  if (!fits) {
    refuse(target, op, "the fixed argument does not fit");
    return false;
  }
  edit().push_back({{}, Ref<Behaviour>(target), info, fixed, true});
  return true;
}

void ClickHandlers::invoke(const SceneObject& sender) const {
  if (empty()) return;
  const std::shared_ptr<const std::vector<Entry>> run = entries_;  // handlers may edit the list
  // Taken before the first handler runs, so sender is not touched again afterwards.
  const OpArg self = OpArg::of_object(sender.handle());
  for (const Entry& e : *run) {
    if (e.fn) {
      e.fn();
      continue;
    }
    Behaviour* b = e.target.get();
    if (!b) continue;
    if (e.has_fixed) e.op->call(*b, e.fixed);
    else e.op->call(*b, e.op->kind == ArgKind::Object ? self : OpArg::none());
  }
}

void ClickHandlers::remap(const RefRemap& m) {
  if (empty()) return;
  // A cloned widget may still share its source's list; edit() then copies it, so the source keeps
  // its own targets.
  for (Entry& e : edit()) {
    e.target.remap(m);
    if (e.has_fixed && e.fixed.kind == ArgKind::Object) e.fixed.obj = m.apply(e.fixed.obj);
  }
}

// ---------------------------------------------------------------- values

std::vector<ValueChangedHandlers::Entry>& ValueChangedHandlers::edit() { return edit_list(entries_); }

void ValueChangedHandlers::add(std::function<void(bool)> fn) {
  if (fn) edit().push_back({std::move(fn), {}, nullptr});
}

bool ValueChangedHandlers::add(Behaviour& target, std::string_view op) {
  const OpInfo* info = find_named(target, op);
  if (!info) return false;
  if (info->kind != ArgKind::Bool) {
    refuse(target, op, "a value-changed handler takes a bool");
    return false;
  }
  edit().push_back({{}, Ref<Behaviour>(target), info});
  return true;
}

void ValueChangedHandlers::invoke(bool value) const {
  if (empty()) return;
  const std::shared_ptr<const std::vector<Entry>> run = entries_;
  // Fixed for the whole walk: if a handler invokes again with the opposite value, that inner walk
  // finishes first and the remaining handlers here still get the older value.
  const OpArg arg = OpArg::of(value);
  for (const Entry& e : *run) {
    if (e.fn) {
      e.fn(value);
      continue;
    }
    Behaviour* b = e.target.get();
    if (b) e.op->call(*b, arg);
  }
}

void ValueChangedHandlers::remap(const RefRemap& m) {
  if (empty()) return;
  for (Entry& e : edit()) e.target.remap(m);
}

}  // namespace nw
