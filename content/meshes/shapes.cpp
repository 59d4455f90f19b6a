/*
 * Turns a few dimensions into finished meshes through MeshBuilder, and derives new meshes from
 * existing ones. The basic shapes, the wheel and the faceted copy are built afresh on every call,
 * so a caller that wants to share one must keep the result. Scaling goes through the world's cache
 * instead, and fitting only works out a scale and an offset before handing over to it.
 */
#include "content/meshes/shapes.h"

#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "content/content_cache.h"
#include "content/meshes/mesh_builder.h"
#include "engine/math/math.h"

namespace nwc::meshes {
namespace {
using nw::kTau;
}

nw::MeshRef cylinder_mesh(float radius, float height, int segments, const glm::vec4& color) {
  MeshBuilder b("cylinder");
  b.set_color(color);
  b.cylinder({0, -height * 0.5f, 0}, {0, height * 0.5f, 0}, radius, radius, segments);
  return b.build();
}

nw::MeshRef cone_mesh(float radius, float height, int segments, const glm::vec4& color) {
  MeshBuilder b("cone");
  b.set_color(color);
  b.cylinder({0, 0, 0}, {0, height, 0}, radius, 0, segments);
  return b.build();
}

nw::MeshRef sphere_mesh(float radius, int segments, int rings, const glm::vec4& color) {
  MeshBuilder b("sphere");
  b.set_color(color);
  b.sphere(glm::vec3(0), glm::vec3(radius), segments, rings);
  return b.build();
}

nw::MeshRef capsule_mesh(float radius, float height, int segments, const glm::vec4& color) {
  MeshBuilder b("capsule");
  b.set_color(color);
  // Half the straight part, with the round ends taken off: radius 0.5 and height 2 give 0.5. A
  // height below twice the radius clamps to 0, which leaves a ball taller than asked for.
  const float h = std::max(height * 0.5f - radius, 0.0f);
  b.capsule({0, -h, 0}, {0, h, 0}, radius, segments);
  return b.build();
}

nw::MeshRef tapered_box_mesh(const glm::vec3& s, const glm::vec2& top, const glm::vec4& color) {
  MeshBuilder b("tapered box");
  b.set_color(color);
  b.tapered_box(-s.y * 0.5f, s.y * 0.5f, {0, 0, s.x, s.z}, {0, 0, top.x, top.y});
  return b.build();
}

nw::MeshRef wedge_mesh(const glm::vec3& size, const glm::vec4& color) {
  MeshBuilder b("wedge");
  b.set_color(color);
  b.wedge(glm::vec3(0), size);
  return b.build();
}

// With no spokes the whole wheel is one closed lathe profile, and spoke_width and disc_brake are
// ignored. Otherwise tyre, rim band, hub and spokes are separate pieces. With the default shape
// the rim radius rin is 0.24 and the half width hw 0.06.
nw::MeshRef wheel_mesh(const WheelShape& s) {
  MeshBuilder b(s.spokes > 0 ? "spoked wheel" : "wheel");
  const float R = s.radius, hw = s.width * 0.5f, t = s.tyre_height, rin = R - t;
  const glm::vec3 a(0, 0, 0), e(1, 0, 0);  // the axle: d is x
  const glm::vec3 seam(0, 1, 0);
  if (s.spokes == 0) {
    // Closed wheel in one profile: hubcap face, dished rim, sidewall,
    // chamfered tread and back, slightly recessed hubcaps on both faces.
    const float cap = hw * 0.7f, c = std::min(t * 0.35f, hw * 0.4f);
    // Each point is a distance along the axle and a radius. The ten points make nine bands, and
    // the colours below are listed one per band, so a point added here needs a colour there.
    const std::vector<ProfilePoint> prof = {
        {-cap, 0},   {-cap, rin * 0.6f}, {-hw, rin}, {-hw, R - c},      {-hw + c, R},
        {hw - c, R}, {hw, R - c},        {hw, rin},  {cap, rin * 0.6f}, {cap, 0}};
    const std::vector<glm::vec4> colors = {s.rim, s.hub, s.tyre, s.tyre, s.tyre, s.tyre, s.tyre, s.hub, s.rim};
    b.lathe(a, e, prof, s.segments, false, false, seam, &colors);
    // Dark slots on each hubcap: the wheel visibly turns.
    b.set_color(s.hub * 0.45f);
    for (float side : {-1.0f, 1.0f})
      for (int i = 0; i < 5; ++i) {
        const float ang = kTau * float(i) / 5.0f;
        const glm::vec3 dir(0, std::cos(ang), std::sin(ang));
        const glm::vec3 tangent(0, -std::sin(ang), std::cos(ang));
        // Lifted 0.004 off the cap so the slot does not fight with it for depth. It spans 0.17 to
        // 0.49 of rin, inside the flat cap that ends at 0.6.
        b.panel(glm::vec3(side * (cap + 0.004f), 0, 0) + dir * (rin * 0.33f), {side, 0, 0}, tangent,
                {rin * 0.12f, rin * 0.32f});
      }
  } else {
    // The tyre: rim lip, bulging sidewall, rounded tread, and back.
    const std::vector<ProfilePoint> tyre = {{-hw * 0.7f, rin - 0.015f},
                                            {-hw, rin + t * 0.3f},
                                            {-hw * 0.85f, R - t * 0.15f},
                                            {-hw * 0.4f, R},
                                            {hw * 0.4f, R},
                                            {hw * 0.85f, R - t * 0.15f},
                                            {hw, rin + t * 0.3f},
                                            {hw * 0.7f, rin - 0.015f}};
    const std::vector<glm::vec4> tyre_colors = {s.rim, s.tyre, s.tyre, s.tyre, s.tyre, s.tyre, s.rim};
    b.lathe(a, e, tyre, s.segments, false, false, seam, &tyre_colors);
    // The rim band seen from inside, then hub and spokes.
    b.set_color(s.rim);
    // Uses the same radius and x positions as the two ends of the tyre profile, so the band meets
    // the lips without a gap.
    b.lathe(a, e, {{-hw * 0.7f, rin - 0.015f}, {hw * 0.7f, rin - 0.015f}}, s.segments, false, true, seam);
    b.set_color(s.hub);
    // The 0.045 floor keeps small wheels from getting a needle-thin hub: at radius 0.33 the
    // proportional size would be 0.0429, so the floor applies.
    const float hub_r = std::max(0.045f, R * 0.13f);
    b.cylinder({-hw * 0.8f, 0, 0}, {hw * 0.8f, 0, 0}, hub_r, hub_r, 10);
    b.set_color(s.rim);
    const bool wire = s.spoke_width < 0.02f;
    for (int i = 0; i < s.spokes; ++i) {
      const float ang = kTau * (float(i) + 0.5f) / float(s.spokes);
      const glm::vec3 dir(0, std::cos(ang), std::sin(ang));
      // Wire spokes lace from alternate hub flanges; cast spokes run straight.
      const float x_hub = wire ? ((i & 1) ? hw * 0.6f : -hw * 0.6f) : 0.0f;
      // Starting at 0.8 of the hub radius buries the spoke's inner end in the hub, so no gap
      // shows.
      const glm::vec3 p0 = glm::vec3(x_hub, 0, 0) + dir * (hub_r * 0.8f), p1 = dir * (rin - 0.02f);
      if (wire) {
        b.cylinder(p0, p1, s.spoke_width * 0.5f, s.spoke_width * 0.5f, 3, false);
      } else {
        const glm::vec3 mid = (p0 + p1) * 0.5f;
        const float len = glm::length(p1 - p0);
        const glm::mat4 keep = b.transform();
        // The box is built with its length along y; turning it by ang about x points that length
        // along dir. The old transform is put back afterwards, or the next spoke and the brake
        // disc would inherit this one.
        b.set_transform(keep * translate(mid) * rotate_deg({glm::degrees(ang), 0, 0}));
        b.box(glm::vec3(0), {s.width * 0.35f, len, s.spoke_width});
        b.set_transform(keep);
      }
    }
    if (s.disc_brake) {
      b.set_color(glm::vec4(0.62f, 0.62f, 0.64f, 1));
      // The disc lies only on the -x side, between 0.55 and 0.45 of the half width.
      b.cylinder({-hw * 0.55f, 0, 0}, {-hw * 0.45f, 0, 0}, rin * 0.62f, rin * 0.62f, s.segments);
    }
  }
  return b.build();
}

// Gives each kept triangle three vertices of its own, because a shared vertex can hold only one
// normal. The result is a new, uncached mesh, and the source is left unchanged. Indices left over
// after the last full triangle are dropped.
nw::MeshRef faceted(const nw::Mesh& m) {
  auto out = std::make_shared<nw::Mesh>();
  out->name = m.name;
  // A count that differs from the positions is treated as missing data: uvs become 0 and colours
  // white.
  const bool has_uv = m.uvs.size() == m.positions.size(), has_c = m.colors.size() == m.positions.size();
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const glm::vec3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                    &c = m.positions[m.indices[t + 2]];
    // Taking c - a first points the normal to the side from which a, b, c run clockwise in
    // right-handed axes. Swapping the operands would light the mesh inside out.
    const glm::vec3 g = glm::cross(c - a, b - a);
    // Triangles with almost no area are skipped, since normalizing a zero vector would give NaN
    // normals.
    if (glm::dot(g, g) < 1e-18f) continue;
    const glm::vec3 n = glm::normalize(g);
    for (int k = 0; k < 3; ++k) {
      const uint32_t i = m.indices[t + size_t(k)];
      out->indices.push_back(uint32_t(out->positions.size()));
      out->positions.push_back(m.positions[i]);
      out->normals.push_back(n);
      out->uvs.push_back(has_uv ? m.uvs[i] : glm::vec2(0));
      out->colors.push_back(has_c ? m.colors[i] : glm::vec4(1));
    }
  }
  out->recompute_bounds();
  return out;
}

nw::MeshRef scaled_mesh(nw::World& w, const nw::MeshRef& m, const glm::vec3& scale, const glm::vec3& offset) {
  if (!m) return m;
  char key[160];
  // The source is identified by its address. If it were freed and another mesh took that address,
  // the key would find the old mesh's scaled copy, so the source has to stay alive as long as the
  // cache does.
  std::snprintf(key, sizeof key, "scaled %p %.4f %.4f %.4f %.4f %.4f %.4f", static_cast<const void*>(m.get()),
                double(scale.x), double(scale.y), double(scale.z), double(offset.x), double(offset.y),
                double(offset.z));
  return cache(w).mesh(key, [&] {
    MeshBuilder b(m->name);
    b.set_transform(translate(offset) * glm::scale(glm::mat4(1), scale));
    b.append(*m);
    return b.build();
  });
}

nw::MeshRef fitted_mesh(nw::World& w, const nw::MeshRef& m, float height, const glm::vec3& anchor,
                        const glm::vec3& at) {
  if (!m) return m;
  const nw::Aabb& b = m->bounds;
  const float h = b.max.y - b.min.y;
  // A mesh with practically no height keeps its own size, which avoids dividing by zero.
  const float s = h > 1e-6f ? height / h : 1;
  const glm::vec3 point = b.min + (b.max - b.min) * anchor;
  // The anchor point moves to point * s when scaled, so the offset makes up the difference to the
  // target. For x bounds -1 to 3, anchor 0.5 and s = 2, the point is 1 and a target of 0 gives
  // offset -2; the bounds then run from -4 to 4.
  return scaled_mesh(w, m, glm::vec3(s), at - point * s);
}

}  // namespace nwc::meshes
