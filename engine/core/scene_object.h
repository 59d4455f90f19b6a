#pragma once
// A scene object: name, tag, layer, active flag, its transform and an ordered
// list of components. Created, cloned and destroyed through the World.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace nw {

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  std::string name;
  std::string tag;
  int layer = 0;

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);

  Transform& transform() const { return *transform_; }
  SceneObject* parent() const;
  uint64_t seq() const { return seq_; }
  bool pending_destroy() const { return pending_destroy_; }
  bool kept_across_scenes() const { return kept_; }

  template <class T, class... A>
  T& add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& add_component(std::unique_ptr<Component> c) { return attach(std::move(c)); }

  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (c && c->class_info().is_a(T::static_class())) return static_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  void get_all(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (c && c->class_info().is_a(T::static_class())) out.push_back(static_cast<T*>(c.get()));
  }
  // First component of type T on this object or below (depth first).
  template <class T>
  T* get_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* c = get<T>()) return c;
    for (auto* ch : transform_->children())
      if (auto* c = ch->object().template get_in_children<T>(include_inactive)) return c;
    return nullptr;
  }
  template <class T>
  void get_all_in_children(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    get_all(out);
    for (auto* ch : transform_->children()) ch->object().template get_all_in_children<T>(out, include_inactive);
  }
  template <class T>
  T* get_in_parent() const {
    for (const SceneObject* o = this; o; o = o->parent())
      if (auto* c = o->get<T>()) return c;
    return nullptr;
  }

  using ComponentList = PoolVector<std::unique_ptr<Component>>;
  const ComponentList& components() const { return components_; }

  // Calls the named operation on every behaviour of this object that has it,
  // enabled or not. With require_receiver, a missing operation is logged.
  void send_message(std::string_view op, const OpArg& arg = {}, bool require_receiver = true);

 private:
  friend class World;
  friend class Component;
  SceneObject() = default;
  Component& attach(std::unique_ptr<Component> c);

  Transform* transform_ = nullptr;
  ComponentList components_;
  uint64_t seq_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool pending_destroy_ = false;
  bool kept_ = false;
  bool in_world_ = false;
  size_t slot_ = 0;  // index in the world's object list
};

}  // namespace nw
