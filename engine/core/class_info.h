#pragma once
// Per-class reflection, built once per class on first use: the fields the
// automation console can read and write (and that cloning remaps), and the
// named operations that delayed calls, messages, events and tween callbacks
// invoke. Named operations are resolved to an OpInfo once; firing one never
// compares strings.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/process_values.h"
#include "engine/core/value.h"

namespace nw {

class Component;
class SceneObject;
// Declared ahead because the object operations below call it while SceneObject is still an
// incomplete type.
SceneObject* resolve_scene_object(Handle h);

enum class ArgKind : uint8_t { None, Float, Bool, Int, Object };

// A tagged value: kind says which member counts, and the others keep their defaults. The overloads
// of of() take the tag from the argument's type, so a double such as 1.5 is ambiguous and does not
// compile; write 1.5f.
struct OpArg {
  ArgKind kind = ArgKind::None;
  float f = 0;
  bool b = false;
  int i = 0;
  Handle obj;
  static OpArg none() { return {}; }
  static OpArg of(float v) {
    OpArg a;
    a.kind = ArgKind::Float;
    a.f = v;
    return a;
  }
  static OpArg of(bool v) {
    OpArg a;
    a.kind = ArgKind::Bool;
    a.b = v;
    return a;
  }
  static OpArg of(int v) {
    OpArg a;
    a.kind = ArgKind::Int;
    a.i = v;
    return a;
  }
  static OpArg of_object(Handle h) {
    OpArg a;
    a.kind = ArgKind::Object;
    a.obj = h;
    return a;
  }
};

// kind records the parameter type the method was registered with. Checking and converting the
// argument happens inside call, so a Float operation can still accept an Int argument.
struct OpInfo {
  std::string name;
  ArgKind kind = ArgKind::None;
  // Returns false when the argument does not fit the operation.
  std::function<bool(Component&, const OpArg&)> call;
};

struct FieldInfo {
  std::string name;
  std::function<Value(const Component&)> get;
  std::function<bool(Component&, const Value&)> set;
  std::function<void(Component&, const RefRemap&)> remap;  // empty when the type holds no refs
};

class ClassInfo {
 public:
  ClassInfo(std::string name, const ClassInfo* base) : name_(std::move(name)), base_(base) {}
  const std::string& name() const { return name_; }
  const ClassInfo* base() const { return base_; }
  // Comparing addresses is enough because the registry holds one ClassInfo per class. A class
  // counts as being itself.
  bool is_a(const ClassInfo& other) const {
    for (auto* c = this; c; c = c->base_)
      if (c == &other) return true;
    return false;
  }

  const OpInfo* find_op(std::string_view name) const;
  const FieldInfo* find_field(std::string_view name) const;
  // Holds this class's own fields only; a caller that wants the inherited ones too has to follow
  // base().
  const std::vector<FieldInfo>& fields() const { return fields_; }
  void add_field(FieldInfo f);
  void add_op(OpInfo op);
  void remap_refs(Component& c, const RefRemap& m) const;

  // Live instances in scene order, kept by the world.
  std::vector<Component*>& instances() const { return instances_; }
  // sizeof the class (0 for the abstract roots): the world reserves storage
  // for a scene's instances by it.
  size_t instance_size() const { return instance_size_; }
  void set_instance_size(size_t n) { instance_size_ = n; }

  // Set when the base class's per-frame hooks ran for this class: such classes
  // leave the dispatch lists for good.
  mutable uint8_t unused_hooks = 0;

 private:
  struct SvHash {
    using is_transparent = void;
    // Together with is_transparent and equal_to<>, this lets the indexes be searched with a
    // string_view without building a std::string.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::string name_;
  const ClassInfo* base_;
  std::vector<FieldInfo> fields_;
  std::vector<OpInfo> ops_;
  std::unordered_map<std::string, size_t, SvHash, std::equal_to<>> field_index_, op_index_;
  mutable std::vector<Component*> instances_;
  size_t instance_size_ = 0;
};

class ClassRegistry {
 public:
  static const ClassInfo* find(std::string_view name);
  static ClassInfo& create(const std::string& name, const ClassInfo* base);
  static std::vector<const ClassInfo*> all();
};

// Passed to a class's reflect function; each call returns the builder so that registrations can be
// chained.
template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& ci) : ci_(ci) {}

  template <class T>
  ClassBuilder& field(const char* name, T C::*m) {
    FieldInfo f;
    f.name = name;
    // The cast is unchecked: the component must be a C or derived from it. That holds when the
    // field was found through the component's own class_info(), since the search visits only its
    // class and its bases.
    f.get = [m](const Component& c) { return FieldTraits<T>::to_value(static_cast<const C&>(c).*m); };
    f.set = [m](Component& c, const Value& v) { return FieldTraits<T>::from_value(v, static_cast<C&>(c).*m); };
    // remap is set only when the field type's traits provide one; otherwise it stays empty and
    // remap_refs skips the field.
    if constexpr (requires(T & x, const RefRemap& r) { FieldTraits<T>::remap(x, r); })
      f.remap = [m](Component& c, const RefRemap& r) { FieldTraits<T>::remap(static_cast<C&>(c).*m, r); };
    ci_.add_field(std::move(f));
    return *this;
  }

  // A process-wide value (a class-wide field), known to the console as
  // "Class.name" from the moment the class is registered.
  template <class T>
  ClassBuilder& process_value(const char* name, T* ptr) {
    // Nothing is added to the ClassInfo, so find_field does not see process values and cloning
    // does not touch them.
    ProcessValues::add(ci_.name() + "." + name, ptr);
    return *this;
  }
  ClassBuilder& process_event(const char* name, Event* ev) {
    ProcessValues::add_event(ci_.name() + "." + name, ev);
    return *this;
  }

  template <class R>
  ClassBuilder& op(const char* name, R (C::*fn)()) {
    // An operation without parameters ignores whatever argument it is given and succeeds. The
    // method's own return value is dropped, here and in the other overloads.
    ci_.add_op({name, ArgKind::None, [fn](Component& c, const OpArg&) {
                  (static_cast<C&>(c).*fn)();
                  return true;
                }});
    return *this;
  }
  template <class R>
  ClassBuilder& op(const char* name, R (C::*fn)(float)) {
    ci_.add_op({name, ArgKind::Float, [fn](Component& c, const OpArg& a) {
                  // Int widens to float, so 3 arrives as 3.0; Bool, Object and None are refused
                  // without calling the method.
                  if (a.kind == ArgKind::Float) (static_cast<C&>(c).*fn)(a.f);
                  else if (a.kind == ArgKind::Int) (static_cast<C&>(c).*fn)(float(a.i));
                  else return false;
                  return true;
                }});
    return *this;
  }
  template <class R>
  ClassBuilder& op(const char* name, R (C::*fn)(bool)) {
    ci_.add_op({name, ArgKind::Bool, [fn](Component& c, const OpArg& a) {
                  // No conversion from numbers: an Int argument of 1 is refused.
                  if (a.kind != ArgKind::Bool) return false;
                  (static_cast<C&>(c).*fn)(a.b);
                  return true;
                }});
    return *this;
  }
  template <class R>
  ClassBuilder& op(const char* name, R (C::*fn)(int)) {
    ci_.add_op({name, ArgKind::Int, [fn](Component& c, const OpArg& a) {
                  // A Float argument is cut toward zero, so 2.7 arrives as 2 and -2.7 as -2.
                  if (a.kind == ArgKind::Int) (static_cast<C&>(c).*fn)(a.i);
                  else if (a.kind == ArgKind::Float) (static_cast<C&>(c).*fn)(int(a.f));
                  else return false;
                  return true;
                }});
    return *this;
  }
  template <class R>
  ClassBuilder& op(const char* name, R (C::*fn)(SceneObject*)) {
    ci_.add_op({name, ArgKind::Object, [fn](Component& c, const OpArg& a) {
                  // The argument carries a handle, which is turned into a pointer at each call,
                  // not when the call was set up.
                  if (a.kind != ArgKind::Object) return false;
                  (static_cast<C&>(c).*fn)(resolve_scene_object(a.obj));
                  return true;
                }});
    return *this;
  }

 private:
  ClassInfo& ci_;
};

template <class C, class Base>
const ClassInfo& define_class(const char* name) {
  ClassInfo& ci = ClassRegistry::create(name, Base::static_class_ptr());
  ci.set_instance_size(sizeof(C));
  ClassBuilder<C> b(ci);
  if constexpr (requires(ClassBuilder<C> & bb) { C::reflect(bb); }) C::reflect(b);
  return ci;
}

}  // namespace nw

// Declares a component class: its reflection, its clone and its class info.
// Use inside the class body: NW_COMPONENT(MyBehaviour, nw::Behaviour)
#define NW_COMPONENT(Cls, BaseCls)                                              \
 public:                                                                        \
  static const ::nw::ClassInfo& static_class() {                                \
    static const ::nw::ClassInfo& ci = ::nw::define_class<Cls, BaseCls>(#Cls);  \
    return ci;                                                                  \
  }                                                                             \
  static const ::nw::ClassInfo* static_class_ptr() { return &static_class(); }  \
  const ::nw::ClassInfo& class_info() const override { return static_class(); } \
  std::unique_ptr<::nw::Component> clone_component() const override {           \
    return std::unique_ptr<::nw::Component>(new Cls(*this));                    \
  }                                                                             \
                                                                                \
 private:
