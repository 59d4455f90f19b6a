/*
 * Creates child objects in the world under a given parent and fits them with a renderer. A mesh
 * node goes through add_node first and add_renderer second, and both hand back references to what
 * the world created.
 */
#include "content/meshes/nodes.h"

#include "engine/math/math.h"

namespace nwc::meshes {

nw::SceneObject& add_node(nw::World& w, nw::SceneObject& parent, std::string name, const glm::vec3& pos,
                          const glm::vec3& euler_deg) {
  nw::SceneObject& o = w.create(std::move(name), &parent);
  // The layer is copied once, at creation, so the parent's layer must be set before its children
  // are added.
  o.layer = parent.layer;
  o.transform().set_local_position(pos);
  if (euler_deg != glm::vec3(0)) o.transform().set_local_rotation(nw::euler(euler_deg));
  return o;
}

nw::Renderer& add_renderer(nw::SceneObject& o, nw::MeshRef mesh, std::vector<nw::MaterialRef> materials) {
  auto& r = o.add<nw::Renderer>();
  r.set_mesh(std::move(mesh));
  r.set_shared_materials(std::move(materials));
  return r;
}

nw::SceneObject& add_mesh_node(nw::World& w, nw::SceneObject& parent, std::string name, nw::MeshRef mesh,
                               std::vector<nw::MaterialRef> materials, const glm::vec3& pos,
                               const glm::vec3& euler_deg) {
  nw::SceneObject& o = add_node(w, parent, std::move(name), pos, euler_deg);
  add_renderer(o, std::move(mesh), std::move(materials));
  return o;
}

}  // namespace nwc::meshes
