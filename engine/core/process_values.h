#pragma once
// Process-wide values of the game (class-wide fields) registered by name,
// so the automation console can read and write them and tests can put every
// one back to its process-start value.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/value.h"

namespace nw {

class ProcessValues {
 public:
  struct Entry {
    std::string name;  // "Class.field"
    std::function<Value()> get;
    std::function<bool(const Value&)> set;  // false: wrong type, or not writable
    std::function<void()> reset;
  };

  // Registers a value; its current value is taken as the process-start value.
  template <class T>
  static void add(std::string name, T* ptr) {
    T start = *ptr;
    Entry e;
    e.name = std::move(name);
    e.get = [ptr] { return FieldTraits<T>::to_value(*ptr); };
    e.set = [ptr](const Value& v) { return FieldTraits<T>::from_value(v, *ptr); };
    e.reset = [ptr, start] { *ptr = start; };
    insert(std::move(e));
  }
  // Events reset to "no handlers" and cannot be written.
  static void add_event(std::string name, Event* ev);

  static const Entry* find(std::string_view name);
  static const std::vector<Entry>& all();
  static void reset_all();

 private:
  static void insert(Entry e);
};

}  // namespace nw
