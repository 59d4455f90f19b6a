#pragma once
// Draws a mesh with one or more materials (material i draws submesh i).
// Renderers take part in visibility while enabled on an object active in the
// scene (engine/visibility); the GL side draws the ones a camera sees.
//
// Bounds: the local box is the explicit one when set, else the mesh's, else
// an empty box at the object's origin. world_bounds() puts it through the
// object's transform. After editing a shared mesh in place, call
// refresh_bounds() on its renderers (set_mesh and set_local_bounds do it).
//
// Materials are shared by default. material_instance(i) gives this renderer
// its own copy of material i on first request; later requests return that
// copy. A clone of the object shares the source's current materials (its own
// instances included) until it asks for instances of its own.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/geometry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace nw {

class VisibilityModule;

class Renderer : public Component {
  NW_COMPONENT(Renderer, nw::Component)

 public:
  Renderer() = default;
  Renderer(const Renderer& o);
  ~Renderer() override;
  static void reflect(ClassBuilder<Renderer>& b);

  const MeshRef& mesh() const { return mesh_; }
  void set_mesh(MeshRef m);

  size_t material_count() const { return materials_.size(); }
  const PoolVector<MaterialRef>& shared_materials() const { return materials_; }
  void set_shared_materials(std::vector<MaterialRef> ms);
  // Null when i is out of range.
  const MaterialRef& shared_material(size_t i = 0) const;
  // Sets slot i (growing the list as needed); the slot is shared again.
  void set_shared_material(const MaterialRef& m, size_t i = 0);
  // This renderer's own copy of material i (an empty slot gets a new plain
  // material); null when i is out of range.
  const MaterialRef& material_instance(size_t i = 0);
  bool owns_material(size_t i) const { return i < owned_.size() && owned_[i]; }

  // Draw order among blended materials of the same queue (higher later).
  int sorting_order = 0;

  virtual Aabb local_bounds() const;
  bool has_local_bounds_override() const { return has_local_bounds_; }
  void set_local_bounds(const Aabb& b);
  void clear_local_bounds();
  Aabb world_bounds() const;
  void refresh_bounds();

  // In view of at least one camera as of the last visibility phase.
  bool is_visible() const;

  void describe(Description& out) const override;

 protected:
  // Derived renderers that override these must call the base version.
  void on_enable_internal() override;
  void on_disable_internal() override;
  void on_destroy_internal() override;

 private:
  friend class VisibilityModule;
  MeshRef mesh_;
  // In the block pool: cloning a renderer allocates nothing once warmed up.
  PoolVector<MaterialRef> materials_;
  PoolVector<uint8_t> owned_;  // per slot: the material is this renderer's own instance
  Aabb local_bounds_;
  bool has_local_bounds_ = false;

  VisibilityModule* vis_ = nullptr;
  int32_t vis_slot_ = -1;
};

}  // namespace nw
