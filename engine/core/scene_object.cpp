/*
 * Links an object to its components and passes activation, attachment and named operations on.
 * attach() takes ownership, fills in the component's back pointer, class and order key, and tells
 * the World only when the object is already in it; set_active() follows the same rule.
 */
#include "engine/core/scene_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace nw {

SceneObject* resolve_scene_object(Handle h) { return dynamic_cast<SceneObject*>(ObjectTable::get(h)); }

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::parent() const {
  Transform* p = transform_->parent();
  return p ? &p->object() : nullptr;
}

void SceneObject::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  if (in_world_) World::current().on_set_active(*this, on);
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.object_ = this;
  ref.cls_ = &ref.class_info();
  // Object number in the high bits, index below: the second component of object 3 gets 3 * 65536 +
  // 1 = 196609.
  ref.order_ = (seq_ << 16) | uint64_t(components_.size() & 0xFFFF);
  components_.push_back(std::move(c));
  if (in_world_) World::current().on_component_attached(ref);
  return ref;
}

void SceneObject::send_message(std::string_view op, const OpArg& arg, bool require_receiver) {
  bool received = false;
  // An index, not an iterator, because a called operation may attach components; these get the
  // message too.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c || !c->class_info().is_a(Behaviour::static_class())) continue;
    const OpInfo* info = c->class_info().find_op(op);
    if (!info) continue;
    received = true;
    if (!info->call(*c, arg))
      log_printf("message \"%.*s\" to %s: the argument does not fit", int(op.size()), op.data(), name.c_str());
  }
  if (!received && require_receiver)
    log_printf("message \"%.*s\" has no receiver on %s", int(op.size()), op.data(), name.c_str());
}

}  // namespace nw
