/*
 * Holds a renderer's mesh, material slots and bounds, and passes its lifecycle and bounds changes
 * on to the visibility module. Two parallel lists carry the materials: one holds the references,
 * the other flags the slots this renderer has cloned for itself. Nothing here assigns vis_, so
 * each use of it tests for null first.
 */
#include "engine/render/renderer.h"

#include <iterator>

#include "engine/core/scene_object.h"
#include "engine/visibility/visibility_module.h"

namespace nw {

// vis_ and its slot are left out on purpose: a copy starts unregistered and enters visibility
// through its own enable.
Renderer::Renderer(const Renderer& o)
    : Component(o),
      sorting_order(o.sorting_order),
      mesh_(o.mesh_),
      materials_(o.materials_),
      owned_(o.materials_.size(), 0),
      local_bounds_(o.local_bounds_),
      has_local_bounds_(o.has_local_bounds_) {}

Renderer::~Renderer() {
  if (vis_) vis_->forget(*this);
}

void Renderer::reflect(ClassBuilder<Renderer>& b) { b.field("sortingOrder", &Renderer::sorting_order); }

void Renderer::set_mesh(MeshRef m) {
  mesh_ = std::move(m);
  refresh_bounds();
}

void Renderer::set_shared_materials(std::vector<MaterialRef> ms) {
  materials_.assign(std::make_move_iterator(ms.begin()), std::make_move_iterator(ms.end()));
  owned_.assign(materials_.size(), 0);
}

const MaterialRef& Renderer::shared_material(size_t i) const {
  static const MaterialRef none;
  return i < materials_.size() ? materials_[i] : none;
}

void Renderer::set_shared_material(const MaterialRef& m, size_t i) {
  // Both lists grow together because material_instance checks only materials_ before indexing
  // owned_. Setting slot 3 of a one-slot renderer leaves slots 1 and 2 null.
  if (i >= materials_.size()) {
    materials_.resize(i + 1);
    owned_.resize(i + 1, 0);
  }
  materials_[i] = m;
  owned_[i] = 0;
}

const MaterialRef& Renderer::material_instance(size_t i) {
  static const MaterialRef none;
  if (i >= materials_.size()) return none;
  // The flag makes cloning happen once per slot; set_shared_material clears it, so the next
  // request clones again. The returned reference points into materials_ and dies if the list
  // reallocates.
  if (!owned_[i]) {
    materials_[i] = materials_[i] ? materials_[i]->clone() : Material::create(object().name + " (Instance)");
    owned_[i] = 1;
  }
  return materials_[i];
}

Aabb Renderer::local_bounds() const {
  if (has_local_bounds_) return local_bounds_;
  if (mesh_ && mesh_->bounds.valid()) return mesh_->bounds;
  return Aabb{glm::vec3(0), glm::vec3(0)};
}

void Renderer::set_local_bounds(const Aabb& b) {
  local_bounds_ = b;
  has_local_bounds_ = true;
  refresh_bounds();
}

void Renderer::clear_local_bounds() {
  // The old box stays stored but is ignored, since local_bounds tests the flag first.
  has_local_bounds_ = false;
  refresh_bounds();
}

Aabb Renderer::world_bounds() const { return transform_aabb(transform().local_to_world(), local_bounds()); }

void Renderer::refresh_bounds() {
  if (vis_) vis_->bounds_changed(*this);
}

bool Renderer::is_visible() const { return vis_ && vis_->in_view(*this); }

void Renderer::describe(Description& out) const {
  out.push_back({"visible", Value(is_visible())});
  out.push_back({"materials", Value(int(materials_.size()))});
}

void Renderer::on_enable_internal() {
  if (auto* m = vis_ ? vis_ : VisibilityModule::current()) m->enter(*this);
}

void Renderer::on_disable_internal() {
  if (vis_) vis_->leave(*this);
}

void Renderer::on_destroy_internal() {
  if (vis_) vis_->forget(*this);
}

}  // namespace nw
