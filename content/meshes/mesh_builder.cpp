#include "content/meshes/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/math.h"

namespace nwc {
namespace {
using nw::kTau;
}

glm::quat axis_rotation(MeshAxis axis) {
  switch (axis) {
    case MeshAxis::X: return nw::angle_axis(-90, {0, 0, 1});  // +y onto +x
    case MeshAxis::Z: return nw::angle_axis(90, {1, 0, 0});   // +y onto +z
    case MeshAxis::Y: break;
  }
  return glm::quat(1, 0, 0, 0);
}

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

uint32_t MeshBuilder::vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const glm::vec4& c) {
  mesh_.positions.push_back(p);
  mesh_.normals.push_back(n);
  mesh_.uvs.push_back(uv);
  mesh_.colors.push_back(c);
  return uint32_t(mesh_.positions.size() - 1);
}

void MeshBuilder::tri(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward) {
  // Front faces satisfy cross(c - a, b - a) . outward > 0 (see engine/render/mesh.h).
  const auto& P = mesh_.positions;
  if (glm::dot(glm::cross(P[c] - P[a], P[b] - P[a]), outward) < 0) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& outward) {
  tri(a, b, c, outward);
  tri(a, c, d, outward);
}

MeshBuilder& MeshBuilder::box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color,
                              const glm::quat& rot) {
  const glm::vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane half axes.
  const glm::vec3 faces[6][3] = {
      {{0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0}}, {{0, 0, 1}, {h.x, 0, 0}, {0, h.y, 0}},
      {{1, 0, 0}, {0, 0, h.z}, {0, h.y, 0}},  {{-1, 0, 0}, {0, 0, h.z}, {0, h.y, 0}},
      {{0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z}},  {{0, -1, 0}, {h.x, 0, 0}, {0, 0, h.z}},
  };
  for (const auto& f : faces) {
    const glm::vec3 n = f[0];
    const glm::vec3 mid = n * h;
    const glm::vec3 wn = rot * n;
    uint32_t v[4];
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) v[i] = vertex(centre + rot * (mid + f[1] * su[i] + f[2] * sv[i]), wn, uv[i], color);
    quad(v[0], v[1], v[2], v[3], wn);
  }
  return *this;
}

MeshBuilder& MeshBuilder::prism(const glm::vec3& centre, const std::vector<glm::vec2>& zy, float width,
                                const glm::vec4& color, const glm::quat& rot) {
  const size_t n = zy.size();
  if (n < 3) return *this;
  glm::vec2 mid(0);
  for (const auto& p : zy) mid += p;
  mid /= float(n);
  auto at = [&](const glm::vec2& p, float x) { return centre + rot * glm::vec3(x, p.y, p.x); };
  const float hw = width * 0.5f;
  // Side caps: fans at -x and +x.
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 wn = rot * glm::vec3(side, 0, 0);
    const uint32_t c = vertex(at(mid, side * hw), wn, {0.5f, 0.5f}, color);
    std::vector<uint32_t> ring;
    for (const auto& p : zy)
      ring.push_back(vertex(at(p, side * hw), wn, {0.5f + p.x * 0.1f, 0.5f + p.y * 0.1f}, color));
    for (size_t i = 0; i < n; ++i) tri(c, ring[i], ring[(i + 1) % n], wn);
  }
  // Around the outline, one flat quad per edge.
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = zy[i], b = zy[(i + 1) % n];
    const glm::vec2 d = b - a;
    glm::vec2 en(-d.y, d.x);  // (z, y) perpendicular
    if (glm::dot(en, (a + b) * 0.5f - mid) < 0) en = -en;
    const float len = glm::length(en);
    if (len < 1e-6f) continue;
    en /= len;
    const glm::vec3 wn = rot * glm::vec3(0, en.y, en.x);
    const uint32_t v0 = vertex(at(a, -hw), wn, {0, 0}, color), v1 = vertex(at(a, hw), wn, {1, 0}, color);
    const uint32_t v2 = vertex(at(b, hw), wn, {1, 1}, color), v3 = vertex(at(b, -hw), wn, {0, 1}, color);
    quad(v0, v1, v2, v3, wn);
  }
  return *this;
}

MeshBuilder& MeshBuilder::beam(const glm::vec3& a, const glm::vec3& b, float thickness, const glm::vec4& color) {
  const glm::vec3 d = b - a;
  const float len = glm::length(d);
  if (len < 1e-5f) return *this;
  const glm::vec3 dir = d / len;
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return box((a + b) * 0.5f, {thickness, thickness, len}, color, nw::look_rotation(dir, up));
}

MeshBuilder& MeshBuilder::cylinder(const glm::vec3& centre, float radius, float length, MeshAxis axis,
                                   const glm::vec4& color, int segments, const glm::quat& rot) {
  const glm::quat q = rot * axis_rotation(axis);
  const float h = length * 0.5f;
  auto at = [&](float x, float y, float z) { return centre + q * glm::vec3(x, y, z); };
  std::vector<uint32_t> lo, hi;
  for (int i = 0; i <= segments; ++i) {
    const float a = kTau * float(i) / float(segments);
    const float cx = std::cos(a), cz = std::sin(a);
    const glm::vec3 n = q * glm::vec3(cx, 0, cz);
    const float u = float(i) / float(segments);
    lo.push_back(vertex(at(cx * radius, -h, cz * radius), n, {u, 0}, color));
    hi.push_back(vertex(at(cx * radius, h, cz * radius), n, {u, 1}, color));
  }
  for (int i = 0; i < segments; ++i) {
    const glm::vec3 out = mesh_.normals[lo[i]] + mesh_.normals[lo[i + 1]];
    quad(lo[i], lo[i + 1], hi[i + 1], hi[i], out);
  }
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 n = q * glm::vec3(0, side, 0);
    const uint32_t c = vertex(at(0, side * h, 0), n, {0.5f, 0.5f}, color);
    std::vector<uint32_t> rim;
    for (int i = 0; i < segments; ++i) {
      const float a = kTau * float(i) / float(segments);
      rim.push_back(vertex(at(std::cos(a) * radius, side * h, std::sin(a) * radius), n,
                           {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, color));
    }
    for (int i = 0; i < segments; ++i) tri(c, rim[size_t(i)], rim[size_t((i + 1) % segments)], n);
  }
  return *this;
}

MeshBuilder& MeshBuilder::cone(const glm::vec3& base, float radius, float height, MeshAxis axis, const glm::vec4& color,
                               int segments) {
  const glm::quat q = axis_rotation(axis);
  auto at = [&](float x, float y, float z) { return base + q * glm::vec3(x, y, z); };
  const glm::vec3 apex = at(0, height, 0);
  const float up = height < 0 ? -1.0f : 1.0f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTau * float(i) / float(segments), a1 = kTau * float(i + 1) / float(segments);
    const glm::vec3 p0 = at(std::cos(a0) * radius, 0, std::sin(a0) * radius);
    const glm::vec3 p1 = at(std::cos(a1) * radius, 0, std::sin(a1) * radius);
    const float am = (a0 + a1) * 0.5f;
    // Flat sides: the slant normal of the side's middle.
    const glm::vec3 n =
        glm::normalize(q * glm::vec3(std::cos(am) * std::abs(height), up * radius, std::sin(am) * std::abs(height)));
    const uint32_t v0 = vertex(p0, n, {0, 0}, color), v1 = vertex(p1, n, {1, 0}, color),
                   v2 = vertex(apex, n, {0.5f, 1}, color);
    tri(v0, v1, v2, n);
  }
  const glm::vec3 bn = q * glm::vec3(0, -up, 0);
  const uint32_t c = vertex(base, bn, {0.5f, 0.5f}, color);
  std::vector<uint32_t> rim;
  for (int i = 0; i < segments; ++i) {
    const float a = kTau * float(i) / float(segments);
    rim.push_back(vertex(at(std::cos(a) * radius, 0, std::sin(a) * radius), bn, {0.5f, 0.5f}, color));
  }
  for (int i = 0; i < segments; ++i) tri(c, rim[size_t(i)], rim[size_t((i + 1) % segments)], bn);
  return *this;
}

MeshBuilder& MeshBuilder::sphere(const glm::vec3& centre, const glm::vec3& radii, const glm::vec4& color, int rings,
                                 int segments) {
  std::vector<uint32_t> grid;
  for (int r = 0; r <= rings; ++r) {
    const float phi = nw::kPi * float(r) / float(rings);
    for (int s = 0; s <= segments; ++s) {
      const float th = kTau * float(s) / float(segments);
      const glm::vec3 unit(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
      const glm::vec3 n = glm::normalize(unit / radii);
      grid.push_back(
          vertex(centre + unit * radii, n, {float(s) / float(segments), 1 - float(r) / float(rings)}, color));
    }
  }
  const int w = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = grid[size_t(r * w + s)], b = grid[size_t(r * w + s + 1)];
      const uint32_t c = grid[size_t((r + 1) * w + s + 1)], d = grid[size_t((r + 1) * w + s)];
      const glm::vec3 out =
          mesh_.positions[a] + mesh_.positions[b] + mesh_.positions[c] + mesh_.positions[d] - 4.0f * centre;
      // Skip the zero-area triangles at the poles.
      if (r != 0) tri(a, b, c, out);
      if (r != rings - 1) tri(a, c, d, out);
    }
  return *this;
}

MeshBuilder& MeshBuilder::ring_band(float radius, float y0, const std::vector<float>& heights, const glm::vec4& bottom,
                                    const glm::vec4& top, bool inward, float u_repeat) {
  const size_t n = heights.size();
  if (n < 3) return *this;
  std::vector<uint32_t> lo, hi;
  for (size_t i = 0; i <= n; ++i) {
    const float a = kTau * float(i) / float(n);
    const glm::vec3 radial(std::cos(a), 0, std::sin(a));
    const glm::vec3 nrm = inward ? -radial : radial;
    const float u = u_repeat * float(i) / float(n);
    lo.push_back(vertex(radial * radius + glm::vec3(0, y0, 0), nrm, {u, 0}, bottom));
    hi.push_back(vertex(radial * radius + glm::vec3(0, heights[i % n], 0), nrm, {u, 1}, top));
  }
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 out = mesh_.normals[lo[i]] + mesh_.normals[lo[i + 1]];
    quad(lo[i], lo[i + 1], hi[i + 1], hi[i], out);
  }
  return *this;
}

MeshBuilder& MeshBuilder::ground(const glm::vec3& c, const glm::vec2& s, const glm::vec4& color, const glm::vec2& uv,
                                 float max_cell) {
  const glm::vec3 n(0, 1, 0);
  // A grid, so that what is worked out per vertex (fog) stays true inside each cell.
  const int nx = std::max(1, int(std::ceil(s.x / max_cell))), nz = std::max(1, int(std::ceil(s.y / max_cell)));
  const auto base = uint32_t(mesh_.positions.size());
  for (int iz = 0; iz <= nz; ++iz)
    for (int ix = 0; ix <= nx; ++ix) {
      const glm::vec2 t(float(ix) / float(nx), float(iz) / float(nz));
      vertex(c + glm::vec3((t.x - 0.5f) * s.x, 0, (t.y - 0.5f) * s.y), n, t * uv, color);
    }
  auto at = [&](int ix, int iz) { return base + uint32_t(iz * (nx + 1) + ix); };
  for (int iz = 0; iz < nz; ++iz)
    for (int ix = 0; ix < nx; ++ix) quad(at(ix, iz), at(ix + 1, iz), at(ix + 1, iz + 1), at(ix, iz + 1), n);
  return *this;
}

MeshBuilder& MeshBuilder::append(const nw::Mesh& m, const glm::mat4& xf, const glm::vec4& color) {
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(xf)));
  const bool mirrored = glm::determinant(glm::mat3(xf)) < 0;
  const uint32_t base = uint32_t(mesh_.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const glm::vec3 p = glm::vec3(xf * glm::vec4(m.positions[i], 1));
    const glm::vec3 n = i < m.normals.size() ? glm::normalize(nm * m.normals[i]) : glm::vec3(0, 1, 0);
    const glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0);
    const glm::vec4 c = i < m.colors.size() ? m.colors[i] * color : color;
    vertex(p, n, uv, c);
  }
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t a = base + m.indices[i], b = base + m.indices[i + 1], c = base + m.indices[i + 2];
    if (mirrored) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  return *this;
}

nw::MeshRef MeshBuilder::build() {
  auto out = std::make_shared<nw::Mesh>(std::move(mesh_));
  out->recompute_bounds();
  mesh_ = nw::Mesh{};
  mesh_.name = out->name;
  return out;
}

}  // namespace nwc
