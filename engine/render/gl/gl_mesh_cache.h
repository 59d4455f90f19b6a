#pragma once
// GPU copies of meshes: one interleaved vertex buffer, one index buffer and
// a VAO per mesh, uploaded once per Mesh::version. Attributes a mesh lacks
// read the constant defaults (normal up, uv 0, colour white). The VAO also
// holds the per-instance model matrix attribute; the renderer points it at
// its instance buffer before each batch.
//
// Meshes are matched by address and Mesh::backend_id; copies that nothing
// drew for a while are freed (a later draw uploads again).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/render/gl/gl.h"

namespace nw {

struct Mesh;

struct GpuMesh {
  const Mesh* owner = nullptr;  // null: free slot
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLenum index_type = GL_UNSIGNED_SHORT;
  uint32_t index_size = 2;
  uint32_t index_count = 0;
  uint32_t version = 0;
  uint64_t last_used = 0;
  bool drawable = false;  // has triangles and every index is in range
  bool tried = false;     // uploaded (or found not drawable) at `version`
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  ~GlMeshCache() { release(); }

  // The mesh's GPU copy, uploaded or refreshed as needed; null when the mesh
  // has nothing to draw.
  const GpuMesh* get(const Mesh& m, uint64_t frame);
  // Points the model-matrix attribute of `g` at `first` matrices into `buffer`.
  static void bind_instances(const GpuMesh& g, GLuint buffer, size_t first);
  // Frees copies not drawn since `before`.
  void collect(uint64_t before);
  void release();
  size_t size() const;

 private:
  void upload(const Mesh& m, GpuMesh& g);
  std::deque<GpuMesh> slots_;  // a deque: copies handed out stay put as it grows
  std::vector<uint8_t> scratch_;
};

}  // namespace nw
