/*
 * Keeps a GPU copy of each drawn mesh in a slot and uploads it again when the mesh's version
 * changes. A mesh remembers its slot number plus one, and the slot remembers the mesh's address; a
 * copy is reused only when both agree. Each lookup stamps the slot with the frame, and collection
 * frees the slots whose stamp is too old. Uploading, collecting and releasing make GL calls, so
 * they need the context current.
 */
#include "engine/render/gl/gl_mesh_cache.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/gl/gl_programs.h"
#include "engine/render/mesh.h"

namespace nw {

const GpuMesh* GlMeshCache::get(const Mesh& m, uint64_t frame) {
  const uint32_t id = m.backend_id;
  GpuMesh* g = nullptr;
  // Zero means no slot yet. The owner check also catches a number left over from a slot that was
  // freed or given to another mesh.
  if (id > 0 && id <= slots_.size() && slots_[id - 1].owner == &m) g = &slots_[id - 1];
  if (!g) {
    size_t i = 0;
    while (i < slots_.size() && slots_[i].owner) ++i;
    if (i == slots_.size()) slots_.emplace_back();
    g = &slots_[i];
    *g = GpuMesh{};
    g->owner = &m;
    m.backend_id = uint32_t(i + 1);
  }
  // tried is needed besides the version, as a fresh slot's version of 0 could match the mesh's. It
  // also stops an undrawable mesh from being checked and logged again until its version changes.
  if (!g->tried || g->version != m.version) upload(m, *g);
  g->last_used = frame;
  return g->drawable ? g : nullptr;
}

void GlMeshCache::upload(const Mesh& m, GpuMesh& g) {
  g.version = m.version;
  g.tried = true;
  m.backend_version = m.version;
  const size_t n = m.positions.size();
  g.drawable = n > 0 && m.indices.size() >= 3;
  for (uint32_t i : m.indices)
    if (i >= n) {
      if (g.drawable) log_printf("render: mesh '%s' has an index past its %zu vertices; not drawn", m.name.c_str(), n);
      g.drawable = false;
      break;
    }
  if (!g.drawable) return;

  const bool has_n = m.normals.size() == n, has_uv = m.uvs.size() == n, has_c = m.colors.size() == n;
  // A mesh with all attributes takes 48 bytes per vertex; one with only positions and uvs takes
  // 20, with the uv at offset 12.
  const size_t stride = 12 + (has_n ? 12 : 0) + (has_uv ? 8 : 0) + (has_c ? 16 : 0);
  scratch_.resize(stride * n);
  uint8_t* p = scratch_.data();
  for (size_t v = 0; v < n; ++v) {
    std::memcpy(p, &m.positions[v], 12), p += 12;
    if (has_n) std::memcpy(p, &m.normals[v], 12), p += 12;
    if (has_uv) std::memcpy(p, &m.uvs[v], 8), p += 8;
    if (has_c) std::memcpy(p, &m.colors[v], 16), p += 16;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
  size_t off = 0;
  // off advances only past attributes that are present, so the calls below must keep the order in
  // which the copy loop wrote them.
  auto attr = [&](GLuint loc, int comps, bool present) {
    if (!present) {
      glDisableVertexAttribArray(loc);
      return;
    }
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, comps, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(off));
    off += size_t(comps) * 4;
  };
  attr(kAttrPosition, 3, true);
  attr(kAttrNormal, 3, has_n);
  attr(kAttrUv, 2, has_uv);
  attr(kAttrColor, 4, has_c);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kAttrModel + i);
    // A divisor of 1 steps these columns once per instance. Their pointers are not set here, so
    // bind_instances() has to run before the mesh is drawn.
    glVertexAttribDivisor(kAttrModel + i, 1);
  }

  // 16-bit indices when they fit: half the index traffic.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  g.index_count = uint32_t(m.indices.size());
  // The highest index is then 65534, which leaves out 65535, the 16-bit primitive restart value.
  // The scratch buffer can be reused because glBufferData has already copied the vertices.
  if (n <= 65535) {
    scratch_.resize(m.indices.size() * 2);
    auto* q = reinterpret_cast<uint16_t*>(scratch_.data());
    for (size_t i = 0; i < m.indices.size(); ++i) q[i] = uint16_t(m.indices[i]);
    g.index_type = GL_UNSIGNED_SHORT;
    g.index_size = 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
  } else {
    g.index_type = GL_UNSIGNED_INT;
    g.index_size = 4;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 4), m.indices.data(), GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
}

// Changes whichever vertex array is bound, so the caller must bind the mesh's own first. Matrices
// are 64 bytes, four columns of 16: first = 3 puts the columns at 192, 208, 224 and 240.
void GlMeshCache::bind_instances(const GpuMesh& g, GLuint buffer, size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const size_t base = first * 64;
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(kAttrModel + i, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<const void*>(base + i * 16));
}

void GlMeshCache::collect(uint64_t before) {
  for (GpuMesh& g : slots_) {
    if (!g.owner || g.last_used >= before) continue;
    if (g.vao) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
    // Emptied in place rather than erased, because removing a slot would shift the numbers other
    // meshes hold. Pointers obtained earlier from get() for this slot no longer describe a mesh.
    g = GpuMesh{};
  }
}

void GlMeshCache::release() {
  collect(~uint64_t(0));
  slots_.clear();
}

size_t GlMeshCache::size() const {
  size_t n = 0;
  for (const GpuMesh& g : slots_) n += g.owner != nullptr;
  return n;
}

}  // namespace nw
