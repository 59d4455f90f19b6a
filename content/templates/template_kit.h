#pragma once
// What every template family of the ride needs: the world, the inactive
// holder the templates live under, and the ride's materials. Template roots
// are active under the inactive holder, so their clones (made at the scene
// root) are active while the templates themselves never wake.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/materials/ride_materials.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace nwc {

struct RideKit {
  nw::World& world;
  nw::SceneObject& holder;
  const RideMaterials& mats;
};

// A renderer drawing `mesh` with one material.
inline nw::Renderer& add_renderer(nw::SceneObject& o, nw::MeshRef mesh, const nw::MaterialRef& mat) {
  auto& r = o.add<nw::Renderer>();
  r.set_mesh(std::move(mesh));
  r.set_shared_material(mat);
  return r;
}

// A child object at a local placement, drawing `mesh` when one is given.
inline nw::SceneObject& add_part(nw::World& w, nw::SceneObject& parent, std::string name, nw::MeshRef mesh,
                                 const nw::MaterialRef& mat, const glm::vec3& pos = glm::vec3(0),
                                 const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
  nw::SceneObject& o = w.create(std::move(name), &parent);
  o.transform().set_local_position(pos);
  o.transform().set_local_rotation(rot);
  if (mesh) add_renderer(o, std::move(mesh), mat);
  return o;
}

}  // namespace nwc
