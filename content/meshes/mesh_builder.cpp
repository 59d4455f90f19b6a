/*
 * Turns simple shapes into one indexed triangle mesh held by the builder. Control runs downward:
 * solids such as boxes and prisms become polygons, round ones become rings of vertices joined by
 * quads, and these end in vertex() and triangle(). vertex() applies the current transform, colour
 * and texture rectangle, so that state must be set before a shape is added; shapes that change it
 * for their own use put it back. triangle() picks the winding from the stored normals, so vertices
 * must exist before they are indexed. build() hands the mesh over and ends the builder's use, and
 * mesh_problem() can then check the result.
 */
#include "content/meshes/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/math.h"

namespace nwc::meshes {
namespace {

using nw::kPi;

// Expects a unit vector. The helper axis changes once d is within about 26 degrees of vertical,
// because a cross product with a nearly parallel axis would shrink toward zero and could not be
// normalised.
glm::vec3 any_perpendicular(const glm::vec3& d) {
  const glm::vec3 t = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  return glm::normalize(glm::cross(d, t));
}

}  // namespace

glm::mat4 translate(const glm::vec3& p) { return glm::translate(glm::mat4(1), p); }

glm::mat4 rotate_deg(const glm::vec3& euler_deg) { return glm::mat4_cast(nw::euler(euler_deg)); }

// Scale acts first, then rotation, then the move, so p is not scaled: with p = (5, 0, 0), no
// rotation and scale 2, the point (1, 0, 0) lands at (7, 0, 0).
glm::mat4 place(const glm::vec3& p, const glm::vec3& euler_deg, const glm::vec3& scale) {
  return translate(p) * rotate_deg(euler_deg) * glm::scale(glm::mat4(1), scale);
}

MeshBuilder::MeshBuilder(std::string name) : mesh_(std::make_shared<nw::Mesh>()) { mesh_->name = std::move(name); }

void MeshBuilder::set_transform(const glm::mat4& m) {
  xf_ = m;
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, where
  // the plain matrix would tilt them. It needs an invertible m, so no axis may be scaled to 0.
  nxf_ = glm::transpose(glm::inverse(glm::mat3(m)));
}

// Returns the new vertex's index, which callers keep or count on from, since vertices are appended
// in call order.
uint32_t MeshBuilder::vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  nw::Mesh& m = *mesh_;
  m.positions.push_back(glm::vec3(xf_ * glm::vec4(p, 1)));
  const glm::vec3 wn = nxf_ * n;
  const float l = glm::length(wn);
  m.normals.push_back(l > 1e-12f ? wn / l : glm::vec3(0, 1, 0));
  // Maps linearly without clamping: with rectangle (0.5, 0, 1, 0.5), uv (0.5, 1) becomes (0.75,
  // 0.5). A uv beyond 1, as grid() can produce, lands outside the rectangle.
  m.uvs.push_back({uv_rect_.x + uv.x * (uv_rect_.z - uv_rect_.x), uv_rect_.y + uv.y * (uv_rect_.w - uv_rect_.y)});
  m.colors.push_back(color_);
  return uint32_t(m.positions.size() - 1);
}

// Works on positions and normals already transformed, so a mirroring transform still gives outward
// faces: the normals are mirrored too and the swap below corrects the order.
void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
  nw::Mesh& m = *mesh_;
  const glm::vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
  // Front-facing triangles have their outward normal along cross(c - a, b - a).
  const glm::vec3 g = glm::cross(pc - pa, pb - pa);
  // The length of g is twice the triangle's area, so this drops slivers where that is below 1e-9;
  // their direction would be too unreliable to choose a winding.
  if (glm::dot(g, g) < 1e-18f) return;
  const glm::vec3 s = m.normals[a] + m.normals[b] + m.normals[c];
  if (glm::dot(g, s) < 0) std::swap(b, c);
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}

// The halves share the diagonal a-c and are wound separately. When two neighbouring corners
// coincide, one half is dropped and the other still fills the face.
void MeshBuilder::quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

// The points may run either way round, since outward picks the side. It need not be unit length,
// but should not lie in the face, or the side would follow the point order.
void MeshBuilder::polygon(const std::vector<glm::vec3>& pts, const glm::vec3& outward) {
  if (pts.size() < 3) return;
  // Newell's normal copes with slightly bent faces.
  glm::vec3 n(0);
  for (size_t i = 0; i < pts.size(); ++i) {
    const glm::vec3 &p = pts[i], &q = pts[(i + 1) % pts.size()];
    n += glm::vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
  }
  // Points on one line enclose no area and leave no normal to divide by, so nothing is added.
  if (glm::dot(n, n) < 1e-20f) return;
  n = glm::normalize(n);
  if (glm::dot(n, outward) < 0) n = -n;
  // Planar uvs: u along the longest edge, v across it.
  glm::vec3 u_axis(0);
  float best = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const glm::vec3 e = pts[(i + 1) % pts.size()] - pts[i];
    if (glm::dot(e, e) > best) best = glm::dot(e, e), u_axis = e;
  }
  // On a bent face the longest edge can lean out of the averaged plane; removing its part along n
  // keeps the two texture axes at right angles.
  u_axis = glm::normalize(u_axis - n * glm::dot(u_axis, n));
  const glm::vec3 v_axis = glm::cross(u_axis, n);
  glm::vec2 lo(1e30f), hi(-1e30f);
  std::vector<glm::vec2> uv(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    uv[i] = {glm::dot(pts[i], u_axis), glm::dot(pts[i], v_axis)};
    lo = glm::min(lo, uv[i]);
    hi = glm::max(hi, uv[i]);
  }
  // Both directions are stretched to the full 0..1 whatever the proportions, so a 4 by 1 face
  // shows the same texture area as a square one. The floor avoids dividing by zero.
  const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
  const uint32_t base = vertex(pts[0], n, (uv[0] - lo) / span);
  for (size_t i = 1; i < pts.size(); ++i) vertex(pts[i], n, (uv[i] - lo) / span);
  // A fan from the first point gives size - 2 triangles, which covers the face correctly when it
  // is convex. It relies on the vertices above having consecutive indices.
  for (uint32_t i = 1; i + 1 < pts.size(); ++i) triangle(base, base + i, base + i + 1);
}

void MeshBuilder::hexahedron(const glm::vec3 c[8]) {
  glm::vec3 mid(0);
  for (int i = 0; i < 8; ++i) mid += c[i] * 0.125f;
  // The corner order here need not be consistently wound, because each face gets its outward
  // direction from the solid's middle to its own centre.
  static const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : faces) {
    std::vector<glm::vec3> pts;
    glm::vec3 centre(0);
    for (int k : f) {
      // Merging coincident neighbours lets a solid taper to an edge or a point: a side whose top
      // two corners meet becomes a triangle, and a face shrunk to a line is left out by polygon().
      if (pts.empty() || glm::length(c[k] - pts.back()) > 1e-6f) pts.push_back(c[k]);
      centre += c[k] * 0.25f;
    }
    if (pts.size() > 3 && glm::length(pts.back() - pts.front()) < 1e-6f) pts.pop_back();
    polygon(pts, centre - mid);
  }
}

void MeshBuilder::box(const glm::vec3& centre, const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 c[8] = {centre + glm::vec3(-h.x, -h.y, -h.z), centre + glm::vec3(h.x, -h.y, -h.z),
                          centre + glm::vec3(h.x, -h.y, h.z),   centre + glm::vec3(-h.x, -h.y, h.z),
                          centre + glm::vec3(-h.x, h.y, -h.z),  centre + glm::vec3(h.x, h.y, -h.z),
                          centre + glm::vec3(h.x, h.y, h.z),    centre + glm::vec3(-h.x, h.y, h.z)};
  hexahedron(c);
}

// Each rectangle is packed as centre x, centre z, size x, size z: (0, 1, 2, 4) spans x from -1 to
// 1 and z from -1 to 3.
void MeshBuilder::tapered_box(float y0, float y1, const glm::vec4& b, const glm::vec4& t) {
  const glm::vec3 c[8] = {{b.x - b.z * 0.5f, y0, b.y - b.w * 0.5f}, {b.x + b.z * 0.5f, y0, b.y - b.w * 0.5f},
                          {b.x + b.z * 0.5f, y0, b.y + b.w * 0.5f}, {b.x - b.z * 0.5f, y0, b.y + b.w * 0.5f},
                          {t.x - t.z * 0.5f, y1, t.y - t.w * 0.5f}, {t.x + t.z * 0.5f, y1, t.y - t.w * 0.5f},
                          {t.x + t.z * 0.5f, y1, t.y + t.w * 0.5f}, {t.x - t.z * 0.5f, y1, t.y + t.w * 0.5f}};
  hexahedron(c);
}

void MeshBuilder::prism(const std::vector<glm::vec2>& zy, float x0, float x1) {
  if (zy.size() < 3) return;
  glm::vec2 mid(0);
  for (const auto& p : zy) mid += p / float(zy.size());
  std::vector<glm::vec3> cap0, cap1;
  for (const auto& p : zy) {
    cap0.push_back({x0, p.y, p.x});
    cap1.push_back({x1, p.y, p.x});
  }
  // Lets x0 and x1 come in either order while the end caps still face away from each other.
  const float dir = x1 > x0 ? 1.0f : -1.0f;
  polygon(cap0, {-dir, 0, 0});
  polygon(cap1, {dir, 0, 0});
  for (size_t i = 0; i < zy.size(); ++i) {
    const glm::vec2 &p = zy[i], &q = zy[(i + 1) % zy.size()];
    // From the profile's mean point to the edge's middle; for a convex profile this points out of
    // the solid. The vec2 holds z in x and y in y, hence the swapped order when it is passed on.
    const glm::vec2 out = (p + q) * 0.5f - mid;
    polygon({{x0, p.y, p.x}, {x1, p.y, p.x}, {x1, q.y, q.x}, {x0, q.y, q.x}}, {0, out.y, out.x});
  }
}

void MeshBuilder::wedge(const glm::vec3& c, const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  prism({{c.z - h.z, c.y - h.y}, {c.z + h.z, c.y - h.y}, {c.z - h.z, c.y + h.y}}, c.x - h.x, c.x + h.x);
}

// The points a and b must differ, since b gives only the direction: the profile's d may run below
// 0 or past b, as capsule() uses for its round ends.
void MeshBuilder::lathe(const glm::vec3& a, const glm::vec3& b, const std::vector<ProfilePoint>& prof, int segments,
                        bool smooth, bool inside_out, const glm::vec3& seam, const std::vector<glm::vec4>* colors) {
  if (prof.size() < 2 || segments < 3) return;
  const glm::vec3 axis = glm::normalize(b - a);
  glm::vec3 e1 = seam - axis * glm::dot(seam, axis);
  e1 = glm::dot(e1, e1) > 1e-12f ? glm::normalize(e1) : any_perpendicular(axis);
  const glm::vec3 e2 = glm::cross(axis, e1);
  const float flip = inside_out ? -1.0f : 1.0f;
  const size_t n = prof.size();
  // Segment normals in the (d, r) plane and the profile's running length.
  std::vector<glm::vec2> seg_n(n - 1);
  std::vector<float> len(n, 0);
  for (size_t i = 0; i + 1 < n; ++i) {
    const glm::vec2 t(prof[i + 1].d - prof[i].d, prof[i + 1].r - prof[i].r);
    const float l = glm::length(t);
    // Turns the profile step a quarter turn in (along axis, radial) terms. A straight side (1, 0)
    // gives (0, 1), pointing outward; a step out from the axis at the start (0, r) gives (-1, 0),
    // facing back past a.
    seg_n[i] = l > 1e-9f ? glm::vec2(-t.y, t.x) / l * flip : glm::vec2(0, flip);
    len[i + 1] = len[i] + l;
  }
  // v follows distance along the profile: a capped cylinder of radius 1 and length 2 has running
  // lengths 0, 1, 3, 4 and so v of 0, 0.25, 0.75, 1.
  const float total = std::max(len[n - 1], 1e-6f);
  const glm::vec4 keep = color_;
  auto ring = [&](size_t i, const glm::vec2& nn) {
    const uint32_t first = uint32_t(mesh_->positions.size());
    // The ring's last vertex repeats the first position with u = 1 instead of 0; sharing one
    // vertex would squeeze the whole texture backward into the last column.
    for (int s = 0; s <= segments; ++s) {
      const float ang = 2 * kPi * float(s) / float(segments);
      const glm::vec3 radial = e1 * std::cos(ang) + e2 * std::sin(ang);
      vertex(a + axis * prof[i].d + radial * prof[i].r, axis * nn.x + radial * nn.y,
             {float(s) / float(segments), len[i] / total});
    }
    return first;
  };
  auto strip = [&](uint32_t r0, uint32_t r1) {
    for (int s = 0; s < segments; ++s) quad(r0 + s, r0 + s + 1, r1 + s + 1, r1 + s);
  };
  if (smooth) {
    std::vector<uint32_t> rings(n);
    for (size_t i = 0; i < n; ++i) {
      glm::vec2 nn = i == 0 ? seg_n[0] : i == n - 1 ? seg_n[n - 2] : seg_n[i - 1] + seg_n[i];
      // Opposite segment normals cancel when the profile doubles back, so one segment's normal is
      // used instead. The index is clamped because there is one segment fewer than there are
      // points.
      nn = glm::length(nn) > 1e-9f ? glm::normalize(nn) : seg_n[std::min(i, n - 2)];
      if (colors && i < colors->size()) color_ = (*colors)[i] * keep;
      rings[i] = ring(i, nn);
    }
    for (size_t i = 0; i + 1 < n; ++i) strip(rings[i], rings[i + 1]);
  } else {
    for (size_t i = 0; i + 1 < n; ++i) {
      // Here a colour fills the whole segment that starts at its point, so the last point's colour
      // goes unused; in smooth mode colours belong to points and blend between them.
      if (colors && i < colors->size()) color_ = (*colors)[i] * keep;
      // Each segment gets its own two rings, so neighbours share positions but not normals and the
      // edge stays crisp. A capped cylinder with 8 segments has 3 x 2 x 9 = 54 vertices.
      const uint32_t r0 = ring(i, seg_n[i]);
      const uint32_t r1 = ring(i + 1, seg_n[i]);
      strip(r0, r1);
    }
  }
  color_ = keep;
}

void MeshBuilder::cylinder(const glm::vec3& a, const glm::vec3& b, float ra, float rb, int segments, bool caps) {
  const float l = glm::length(b - a);
  std::vector<ProfilePoint> p;
  // Caps are profile steps straight out from the axis and back to it, so lathe() shades them flat
  // along the axis.
  if (caps) p.push_back({0, 0});
  p.push_back({0, ra});
  p.push_back({l, rb});
  if (caps) p.push_back({l, 0});
  lathe(a, b, p, segments, false);
}

void MeshBuilder::sphere(const glm::vec3& centre, const glm::vec3& radii, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  const uint32_t first = uint32_t(mesh_->positions.size());
  for (int j = 0; j <= rings; ++j) {
    const float phi = -kPi * 0.5f + kPi * float(j) / float(rings);
    for (int i = 0; i <= segments; ++i) {
      const float u = float(i) / float(segments);
      const float ang = 2 * kPi * u;
      const glm::vec3 dir(-std::sin(ang) * std::cos(phi), std::sin(phi), -std::cos(ang) * std::cos(phi));
      // On an ellipsoid the normal is the direction divided by the radii, not the direction
      // itself, so no radius may be 0.
      vertex(centre + dir * radii, glm::normalize(dir / radii), {u, float(j) / float(rings)});
    }
  }
  const uint32_t row = uint32_t(segments + 1);
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      const uint32_t a = first + uint32_t(j) * row + uint32_t(i);
      quad(a, a + 1, a + row + 1, a + row);
    }
}

void MeshBuilder::capsule(const glm::vec3& a, const glm::vec3& b, float r, int segments, const glm::vec3& seam) {
  const float l = glm::length(b - a);
  // Too short to give lathe() an axis direction, so the two ends merge into one ball.
  if (l < 1e-6f) {
    sphere(a, glm::vec3(r), segments, std::max(segments / 2, 3));
    return;
  }
  std::vector<ProfilePoint> p;
  const int k = segments >= 12 ? 3 : 2;  // steps per quarter circle
  for (int i = 0; i <= k; ++i) {
    const float beta = -kPi * 0.5f + kPi * 0.5f * float(i) / float(k);
    p.push_back({r * std::sin(beta), r * std::cos(beta)});
  }
  // The second quarter starts at d = l with the full radius, and the gap from the first quarter's
  // last point forms the straight side. With l = 2 and r = 0.5, d runs from -0.5 to 2.5.
  for (int i = 0; i <= k; ++i) {
    const float beta = kPi * 0.5f * float(i) / float(k);
    p.push_back({l + r * std::sin(beta), r * std::cos(beta)});
  }
  lathe(a, b, p, segments, true, false, seam);
}

void MeshBuilder::tube_path(const std::vector<glm::vec3>& path, float r, int segments, bool caps) {
  const size_t n = path.size();
  if (n < 2 || segments < 3) return;
  // Takes the direction between both neighbours, so a ring at a bend faces midway between the
  // segments; at the ends it uses the single adjoining segment.
  auto tangent = [&](size_t i) {
    const glm::vec3 d = path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0];
    return glm::length(d) > 1e-9f ? glm::normalize(d) : glm::vec3(0, 1, 0);
  };
  // Parallel transport keeps the rings from twisting.
  glm::vec3 normal = any_perpendicular(tangent(0));
  std::vector<uint32_t> rings;
  std::vector<glm::vec3> first_ring, last_ring;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3 t = tangent(i);
    // Carries the previous ring's normal over, less its part along the new tangent. Picking a
    // fresh perpendicular at each point could turn one ring against the next and wring the tube.
    normal = normal - t * glm::dot(normal, t);
    normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : any_perpendicular(t);
    const glm::vec3 bi = glm::cross(t, normal);
    rings.push_back(uint32_t(mesh_->positions.size()));
    for (int s = 0; s <= segments; ++s) {
      const float ang = 2 * kPi * float(s) / float(segments);
      const glm::vec3 radial = normal * std::cos(ang) + bi * std::sin(ang);
      vertex(path[i] + radial * r, radial, {float(s) / float(segments), float(i) / float(n - 1)});
      // Leaves out the repeated seam vertex, so the cap polygon gets each corner once.
      if (s < segments && i == 0) first_ring.push_back(path[i] + radial * r);
      if (s < segments && i == n - 1) last_ring.push_back(path[i] + radial * r);
    }
  }
  for (size_t i = 0; i + 1 < n; ++i)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = rings[i] + uint32_t(s), b = rings[i + 1] + uint32_t(s);
      quad(a, a + 1, b + 1, b);
    }
  if (caps) {
    polygon(first_ring, -tangent(0));
    polygon(last_ring, tangent(n - 1));
  }
}

void MeshBuilder::panel(const glm::vec3& centre, const glm::vec3& normal, const glm::vec3& right,
                        const glm::vec2& size) {
  const glm::vec3 n = glm::normalize(normal);
  const glm::vec3 r = glm::normalize(right - n * glm::dot(right, n)) * (size.x * 0.5f);
  // v runs along right x normal: a panel facing +z with right = -x has its v toward +y. right must
  // not be parallel to normal.
  const glm::vec3 up = glm::normalize(glm::cross(r, n)) * (size.y * 0.5f);
  const uint32_t a = vertex(centre - r - up, n, {0, 0});
  const uint32_t b = vertex(centre + r - up, n, {1, 0});
  const uint32_t c = vertex(centre + r + up, n, {1, 1});
  const uint32_t d = vertex(centre - r + up, n, {0, 1});
  quad(a, b, c, d);
}

void MeshBuilder::beam(const glm::vec3& a, const glm::vec3& b, float thickness) {
  const glm::vec3 d = b - a;
  const float len = glm::length(d);
  if (len < 1e-5f) return;
  const glm::vec3 dir = d / len;
  // A nearly vertical bar would be parallel to the usual up vector and leave its roll undefined,
  // so z takes over.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 keep = xf_;
  // The bar is modelled along z around the origin, then turned and moved to the midpoint, all
  // inside the caller's own placement, which is restored afterwards.
  set_transform(keep * translate((a + b) * 0.5f) * glm::mat4_cast(nw::look_rotation(dir, up)));
  box(glm::vec3(0), {thickness, thickness, len});
  set_transform(keep);
}

void MeshBuilder::grid(const glm::vec3& c, const glm::vec2& s, const glm::vec2& uv_scale, float max_cell) {
  // Rounds up so cells never exceed max_cell, which must be above 0: 100 units with a limit of 30
  // gives 4 cells of 25.
  const int nx = std::max(1, int(std::ceil(s.x / max_cell))), nz = std::max(1, int(std::ceil(s.y / max_cell)));
  const auto base = uint32_t(mesh_->positions.size());
  for (int iz = 0; iz <= nz; ++iz)
    for (int ix = 0; ix <= nx; ++ix) {
      const glm::vec2 t(float(ix) / float(nx), float(iz) / float(nz));
      vertex(c + glm::vec3((t.x - 0.5f) * s.x, 0, (t.y - 0.5f) * s.y), {0, 1, 0}, t * uv_scale);
    }
  auto at = [&](int ix, int iz) { return base + uint32_t(iz * (nx + 1) + ix); };
  for (int iz = 0; iz < nz; ++iz)
    for (int ix = 0; ix < nx; ++ix) quad(at(ix, iz), at(ix + 1, iz), at(ix + 1, iz + 1), at(ix, iz + 1));
}

void MeshBuilder::ring_band(float radius, float y0, const std::vector<float>& heights, const glm::vec4& bottom,
                            const glm::vec4& top, bool inward, float u_repeat) {
  const size_t n = heights.size();
  if (n < 3) return;
  const glm::vec4 keep = color_;
  std::vector<uint32_t> lo, hi;
  // One column more than there are heights closes the band: the last reuses heights[0] but has u =
  // u_repeat. A whole number of repeats makes the texture meet there.
  for (size_t i = 0; i <= n; ++i) {
    const float a = 2 * kPi * float(i) / float(n);
    const glm::vec3 radial(std::cos(a), 0, std::sin(a));
    const glm::vec3 nrm = inward ? -radial : radial;
    const float u = u_repeat * float(i) / float(n);
    color_ = keep * bottom;
    lo.push_back(vertex(radial * radius + glm::vec3(0, y0, 0), nrm, {u, 0}));
    color_ = keep * top;
    // Heights are absolute y values, not measured from y0.
    hi.push_back(vertex(radial * radius + glm::vec3(0, heights[i % n], 0), nrm, {u, 1}));
  }
  color_ = keep;
  for (size_t i = 0; i < n; ++i) quad(lo[i], lo[i + 1], hi[i + 1], hi[i]);
}

// The source's own submesh ranges are not carried over; its triangles join the submesh now being
// filled.
void MeshBuilder::append(const nw::Mesh& src) {
  const uint32_t base = uint32_t(mesh_->positions.size());
  const glm::vec4 keep = color_;
  const bool has_n = src.normals.size() == src.positions.size();
  for (size_t i = 0; i < src.positions.size(); ++i) {
    if (i < src.colors.size()) color_ = keep * src.colors[i];
    vertex(src.positions[i], has_n ? src.normals[i] : glm::vec3(0, 1, 0),
           i < src.uvs.size() ? src.uvs[i] : glm::vec2(0));
  }
  color_ = keep;
  for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
    if (has_n) {
      triangle(base + src.indices[i], base + src.indices[i + 1], base + src.indices[i + 2]);
    } else {
      for (int k = 0; k < 3; ++k) mesh_->indices.push_back(base + src.indices[i + size_t(k)]);
    }
  }
}

// Closes the range filled so far: after 36 indices it records {0, 36} and the next range starts at
// 36. Call it between parts, not after the last one, which build() closes itself.
void MeshBuilder::next_submesh() {
  const auto end = uint32_t(mesh_->indices.size());
  mesh_->submeshes.push_back({submesh_start_, end - submesh_start_});
  submesh_start_ = end;
}

nw::MeshRef MeshBuilder::build() {
  // With no split requested the list stays empty, which mesh_problem() accepts as a mesh in one
  // piece.
  if (!mesh_->submeshes.empty()) next_submesh();
  mesh_->recompute_bounds();
  // Moves the pointer out, so adding shapes afterwards would go through a null mesh_.
  return std::move(mesh_);
}

// Reports the first problem found. Counts and index ranges come first because the later loops read
// the arrays through those indices.
std::string mesh_problem(const nw::Mesh& m) {
  char buf[160];
  const size_t n = m.positions.size();
  if (n == 0 || m.indices.empty()) return m.name + ": empty";
  if (m.normals.size() != n) return m.name + ": normal count differs from position count";
  if (m.uvs.size() != n) return m.name + ": uv count differs from position count";
  if (!m.colors.empty() && m.colors.size() != n) return m.name + ": colour count differs from position count";
  if (m.indices.size() % 3) return m.name + ": index count not a multiple of 3";
  for (uint32_t i : m.indices)
    if (i >= n) return m.name + ": index out of range";
  for (size_t i = 0; i < n; ++i) {
    const float l = glm::length(m.normals[i]);
    // Written as a negated less-than so that a NaN length also fails.
    if (!(std::abs(l - 1) < 1e-3f)) {
      std::snprintf(buf, sizeof buf, "%s: normal %zu not unit length (%g)", m.name.c_str(), i, double(l));
      return buf;
    }
  }
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    const glm::vec3 g = glm::cross(m.positions[c] - m.positions[a], m.positions[b] - m.positions[a]);
    // Same threshold as in triangle(): append() can copy slivers straight in, and their facing is
    // not judged.
    if (glm::dot(g, g) < 1e-18f) continue;
    if (glm::dot(g, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) {
      std::snprintf(buf, sizeof buf, "%s: triangle %zu wound against its normals", m.name.c_str(), t / 3);
      return buf;
    }
  }
  uint32_t covered = 0;
  for (const auto& s : m.submeshes) {
    // Ranges must follow one another without gap or overlap: {0, 36} then {36, 12} covers 48
    // indices.
    if (s.first_index != covered || s.first_index + s.index_count > m.indices.size())
      return m.name + ": submeshes do not tile the index list";
    covered += s.index_count;
  }
  if (!m.submeshes.empty() && covered != m.indices.size()) return m.name + ": submeshes leave indices out";
  return {};
}

}  // namespace nwc::meshes
