#pragma once
// Handler lists of the widgets. A handler is either a std::function or a
// named operation of a behaviour (resolved once when added). Named ones are
// what scenes wire up, and cloning remaps them: a target inside the cloned
// subtree becomes its copy, any other target stays. std::function handlers
// are copied as they are.
//
// Invoking runs the handlers present when it began, in the order they were
// added, even if one of them changes the list (the change shows next time).
// A destroyed target is skipped; a disabled one is still called.
//
// The list is shared while an invoke walks it and copied only when changed
// meanwhile (or when a copy of the handlers is remapped), so a click
// allocates nothing.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace nw {

// Handlers of a click. A named operation may take:
// - nothing;
// - a scene object: it receives the clicked widget's own object (or the
//   object given as the fixed argument);
// - a float, int or bool: only with a fixed argument given when added.
class ClickHandlers {
 public:
  void clear() { entries_.reset(); }
  void add(std::function<void()> fn);
  // False (and logged) when the behaviour has no such operation or the
  // operation's argument cannot be supplied.
  bool add(Behaviour& target, std::string_view op);
  bool add(Behaviour& target, std::string_view op, const OpArg& fixed);
  size_t size() const { return entries_ ? entries_->size() : 0; }
  bool empty() const { return size() == 0; }

  void invoke(const SceneObject& sender) const;
  void remap(const RefRemap& m);

 private:
  struct Entry {
    std::function<void()> fn;
    Ref<Behaviour> target;
    const OpInfo* op = nullptr;
    OpArg fixed;
    bool has_fixed = false;
  };
  std::vector<Entry>& edit();
  std::shared_ptr<std::vector<Entry>> entries_;
};

// Handlers of a bool value change; named operations must take a bool.
class ValueChangedHandlers {
 public:
  void clear() { entries_.reset(); }
  void add(std::function<void(bool)> fn);
  bool add(Behaviour& target, std::string_view op);
  size_t size() const { return entries_ ? entries_->size() : 0; }
  bool empty() const { return size() == 0; }

  void invoke(bool value) const;
  void remap(const RefRemap& m);

 private:
  struct Entry {
    std::function<void(bool)> fn;
    Ref<Behaviour> target;
    const OpInfo* op = nullptr;
  };
  std::vector<Entry>& edit();
  std::shared_ptr<std::vector<Entry>> entries_;
};

}  // namespace nw
