#include "engine/render/mesh.h"

namespace nw {
namespace {
// One face: corner c, edge vectors u (toward screen right) and v (toward
// screen up) as seen from the front, outward normal n.
void add_face(Mesh& m, const glm::vec3& c, const glm::vec3& u, const glm::vec3& v, const glm::vec3& n) {
  const auto base = uint32_t(m.positions.size());
  const glm::vec3 p[4] = {c, c + u, c + u + v, c + v};
  const glm::vec2 t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(p[i]);
    m.normals.push_back(n);
    m.uvs.push_back(t[i]);
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}
}  // namespace

MeshRef Mesh::box(const glm::vec3& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "box";
  const glm::vec3 h = size * 0.5f;
  const float X = size.x, Y = size.y, Z = size.z;
  // Each face as seen from outside: u to the viewer's right, v up.
  add_face(*m, {-h.x, -h.y, -h.z}, {X, 0, 0}, {0, Y, 0}, {0, 0, -1});  // front (-z)
  add_face(*m, {h.x, -h.y, h.z}, {-X, 0, 0}, {0, Y, 0}, {0, 0, 1});    // back (+z)
  add_face(*m, {h.x, -h.y, -h.z}, {0, 0, Z}, {0, Y, 0}, {1, 0, 0});    // right (+x)
  add_face(*m, {-h.x, -h.y, h.z}, {0, 0, -Z}, {0, Y, 0}, {-1, 0, 0});  // left (-x)
  add_face(*m, {-h.x, h.y, -h.z}, {X, 0, 0}, {0, 0, Z}, {0, 1, 0});    // top (+y)
  add_face(*m, {-h.x, -h.y, h.z}, {X, 0, 0}, {0, 0, -Z}, {0, -1, 0});  // bottom (-y)
  m->recompute_bounds();
  return m;
}

MeshRef Mesh::quad(const glm::vec2& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "quad";
  add_face(*m, {-size.x * 0.5f, -size.y * 0.5f, 0}, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, -1});
  m->recompute_bounds();
  return m;
}

MeshRef Mesh::plane(const glm::vec2& size) {
  auto m = std::make_shared<Mesh>();
  m->name = "plane";
  add_face(*m, {-size.x * 0.5f, 0, -size.y * 0.5f}, {size.x, 0, 0}, {0, 0, size.y}, {0, 1, 0});
  m->recompute_bounds();
  return m;
}

}  // namespace nw
