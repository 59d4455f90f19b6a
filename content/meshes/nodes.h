#pragma once
// Small helpers for model builders: child nodes, with or without a renderer.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace nwc::meshes {

// An empty child at a local position and rotation (degrees).
nw::SceneObject& add_node(nw::World& w, nw::SceneObject& parent, std::string name, const glm::vec3& pos = glm::vec3(0),
                          const glm::vec3& euler_deg = glm::vec3(0));
// A child drawing `mesh` with one material per submesh.
nw::SceneObject& add_mesh_node(nw::World& w, nw::SceneObject& parent, std::string name, nw::MeshRef mesh,
                               std::vector<nw::MaterialRef> materials, const glm::vec3& pos = glm::vec3(0),
                               const glm::vec3& euler_deg = glm::vec3(0));
nw::Renderer& add_renderer(nw::SceneObject& o, nw::MeshRef mesh, std::vector<nw::MaterialRef> materials);

}  // namespace nwc::meshes
