#pragma once
// Mesh data on the CPU: what a renderer draws. Triangles wind counter-
// clockwise as seen by a viewer in front of them (x right, y up on their
// screen). The camera's view matrix keeps screen x and y (it only mirrors
// depth), so the GL default front face applies. Note that with +z forward,
// glm::cross(b - a, c - a) of a front-facing triangle points away from the
// viewer: the outward normal is cross(c - a, b - a).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace nw {

// A range of the index list drawn with one material (material i draws
// submesh i; extra materials draw the last submesh again).
struct SubMesh {
  uint32_t first_index = 0;
  uint32_t index_count = 0;
};

struct Mesh;
using MeshRef = std::shared_ptr<Mesh>;

struct Mesh {
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // empty or one per position
  std::vector<glm::vec2> uvs;      // empty or one per position
  std::vector<glm::vec4> colors;   // empty or one per position
  std::vector<uint32_t> indices;   // triangle list
  std::vector<SubMesh> submeshes;  // empty: one submesh of every index
  Aabb bounds;                     // local; recompute_bounds() after editing positions
  // Bump after editing so the uploaded copy is refreshed.
  uint32_t version = 1;

  // Backend bookkeeping (its buffer id and the version it uploaded).
  mutable uint32_t backend_id = 0;
  mutable uint32_t backend_version = 0;

  void recompute_bounds() {
    bounds = Aabb{};
    for (const auto& p : positions) bounds.grow(p);
    if (positions.empty()) bounds = Aabb{glm::vec3(0), glm::vec3(0)};
  }
  size_t submesh_count() const { return submeshes.empty() ? 1 : submeshes.size(); }
  SubMesh submesh(size_t i) const {
    if (submeshes.empty()) return {0, uint32_t(indices.size())};
    return submeshes[i < submeshes.size() ? i : submeshes.size() - 1];
  }

  // Primitives centred on the origin, with normals and uvs.
  static MeshRef box(const glm::vec3& size = glm::vec3(1));
  // In the xy plane, facing -z (toward a camera that looks along +z).
  static MeshRef quad(const glm::vec2& size = glm::vec2(1));
  // In the xz plane, facing +y.
  static MeshRef plane(const glm::vec2& size = glm::vec2(10));
};

}  // namespace nw
