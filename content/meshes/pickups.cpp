/*
 * Builds the pickup meshes from lathes, tubes, cylinders and boxes. Each public function passes
 * the world's cache a key and a callback that does the building, so whatever changes a shape has
 * to be part of its key. The builder carries state from call to call: colour, uv rectangle and
 * transform apply to the shapes added after them, which makes the order of statements matter.
 */
#include "content/meshes/pickups.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/content_cache.h"
#include "content/meshes/mesh_builder.h"
#include "content/textures/canvas.h"
#include "engine/math/math.h"

namespace nwc::meshes {
namespace {

using glm::vec3;
using glm::vec4;
using tex::rgb;

using nw::kTau;

// Unknown tags become 25 before the cache key is made, so tags 7 and 25 share the key "dynamite
// 25" and one mesh.
int size_of(int tag) { return tag == 100 ? 100 : tag == 50 ? 50 : 25; }

// A face of the coin: a disc in the xy plane at z, facing `dir`, its uvs
// the face texture's circle (mirrored on the back so both read right).
void coin_face(MeshBuilder& b, float r, float z, float dir, int segments) {
  const vec3 n(0, 0, dir);
  const uint32_t centre = b.vertex({0, 0, z}, n, {0.5f, 0.5f});
  // The rim gets segments + 1 vertices, the last one back at the start angle, so the fan below can
  // use i + 1 without wrapping round.
  std::vector<uint32_t> rim;
  for (int i = 0; i <= segments; ++i) {
    const float a = kTau * float(i) / float(segments);
    const vec3 p(std::cos(a) * r, std::sin(a) * r, z);
    // At angle 0 the front face gets u = 0.5 - 0.485 = 0.015 and the back 0.985, which is the
    // mirroring. The factor 0.97 keeps the samples just inside the edge of the texture.
    const float u = 0.5f + 0.5f * std::cos(a) * 0.97f * (dir > 0 ? -1.0f : 1.0f);
    rim.push_back(b.vertex(p, n, {u, 0.5f + 0.5f * std::sin(a) * 0.97f}));
  }
  for (int i = 0; i < segments; ++i) b.triangle(centre, rim[size_t(i)], rim[size_t(i) + 1]);
}

// Profile points are pairs of distance along the axis and radius. Four points make three bands,
// coloured in order: the bottom cap, the side and the top cap.
void stick(MeshBuilder& b, const vec3& base, float h, float r) {
  const vec4 paper = rgb(0xe8d8b0), red = rgb(0xc41a12);
  const std::vector<vec4> colors = {paper, red, paper};
  b.lathe(base, base + vec3(0, 1, 0), {{0, 0}, {0, r}, {h, r}, {h, 0}}, 10, false, false, vec3(0, 0, 1), &colors);
}

void fuse(MeshBuilder& b, const vec3& from, float len) {
  std::vector<vec3> path;
  // The offset is zero at t = 0, so the fuse starts exactly at `from`. At t = 1 it has risen by
  // len and drifted about 0.007 in x and 0.072 in z; the spark is placed from path.back() and
  // follows that end.
  for (int i = 0; i <= 6; ++i) {
    const float t = float(i) / 6.0f;
    path.push_back(from + vec3(std::sin(t * 3.0f) * 0.05f, t * len, (1 - std::cos(t * 2.5f)) * 0.04f));
  }
  b.set_color(rgb(0x202020));
  b.tube_path(path, 0.009f, 5);
  // The spark.
  b.set_color(rgb(0xffe060));
  b.sphere(path.back() + vec3(0, 0.015f, 0), vec3(0.03f), 6, 4);
  b.set_color(rgb(0xff8020));
  for (int i = 0; i < 4; ++i) {
    const float a = kTau * float(i) / 4.0f + 0.4f;
    b.box(path.back() + vec3(std::cos(a) * 0.04f, 0.03f, std::sin(a) * 0.04f), vec3(0.012f));
  }
}

}  // namespace

nw::MeshRef coin_mesh(nw::World& w) {
  return cache(w).mesh("coin", [] {
    MeshBuilder b("coin");
    const float r = 0.45f, t = 0.04f;
    coin_face(b, r, t, 1, 24);
    coin_face(b, r, -t, -1, 24);
    // The edge takes a plain gold patch of the face texture.
    b.set_uv_rect({0.49f, 0.975f, 0.51f, 0.985f});
    // This lathe makes only the side wall, 0.08 wide between z = -0.04 and 0.04; the two faces
    // above close it.
    b.lathe({0, 0, -t}, {0, 0, t}, {{0, r}, {2 * t, r}}, 24, false);
    return b.build();
  });
}

nw::MeshRef magnet_mesh(nw::World& w) {
  return cache(w).mesh("magnet", [] {
    MeshBuilder b("magnet");
    // Arms from `top` down to `bend`, then a half circle below.
    const float arm = 0.24f, r = 0.11f, top = 0.33f, bend = 0.08f;
    std::vector<vec3> path = {{-arm, top, 0}, {-arm, bend, 0}};
    // Runs from 1 to 7 because steps 0 and 8 would repeat the arm ends at (-arm, bend) and (arm,
    // bend), giving the tube segments of no length. Step 4 is the lowest point, at y = 0.08 - 0.24
    // = -0.16.
    for (int i = 1; i < 8; ++i) {
      const float a = kTau * 0.5f * float(i) / 8.0f;
      path.push_back({-arm * std::cos(a), bend - arm * std::sin(a), 0});
    }
    path.push_back({arm, bend, 0});
    path.push_back({arm, top, 0});
    b.set_color(rgb(0xd42020));
    b.tube_path(path, r, 10);
    // Silver poles with a dark gap.
    for (float x : {-arm, arm}) {
      b.set_color(rgb(0x202024));
      b.cylinder({x, top, 0}, {x, top + 0.03f, 0}, r * 1.02f, r * 1.02f, 10);
      b.set_color(rgb(0xd8dce2));
      b.cylinder({x, top + 0.03f, 0}, {x, top + 0.22f, 0}, r * 1.02f, r * 1.02f, 10);
    }
    return b.build();
  });
}

nw::MeshRef nitrous_bottle_mesh(nw::World& w) {
  return cache(w).mesh("nitrous bottle", [] {
    MeshBuilder b("nitrous bottle");
    const vec4 blue = rgb(0x1a56d8), white = rgb(0xf0f0f0), silver = rgb(0xc8ccd4);
    const float R = 0.17f;
    const std::vector<ProfilePoint> body = {{0, 0},         {0.01f, R * 0.9f}, {0.05f, R},       {0.32f, R},
                                            {0.52f, R},     {0.7f, R},         {0.8f, R * 0.8f}, {0.86f, R * 0.45f},
                                            {0.88f, 0.05f}, {0.96f, 0.05f}};
    // One colour for each band between neighbouring profile points, so ten points need nine
    // entries. The fourth band, 0.32 to 0.52 along the axis, is the white label at y = -0.18 to
    // 0.02; a point added to the profile needs a colour added here.
    const std::vector<vec4> colors = {blue, blue, blue, white, blue, blue, blue, blue, silver};
    b.lathe({0, -0.5f, 0}, {0, 0.5f, 0}, body, 14, false, false, vec3(0, 0, -1), &colors);
    // Valve, knob and outlet.
    b.set_color(silver);
    b.box({0, 0.49f, 0}, {0.1f, 0.08f, 0.1f});
    b.cylinder({0, 0.49f, 0.05f}, {0, 0.49f, 0.13f}, 0.025f, 0.025f, 8);
    b.set_color(rgb(0xd02020));
    b.cylinder({0, 0.53f, 0}, {0, 0.58f, 0}, 0.07f, 0.07f, 10);
    // A stripe of the label in red.
    b.set_color(rgb(0xd02020));
    // The stripe lies inside the white band and 0.004 outside the bottle's wall, so the two
    // surfaces don't coincide and flicker.
    b.cylinder({0, -0.1f, 0}, {0, -0.07f, 0}, R + 0.004f, R + 0.004f, 14, false);
    return b.build();
  });
}

nw::MeshRef dynamite_mesh(nw::World& w, int size_tag) {
  const int size = size_of(size_tag);
  return cache(w).mesh("dynamite " + std::to_string(size), [size] {
    MeshBuilder b("dynamite " + std::to_string(size));
    const float h = 0.5f, r = 0.055f, y0 = -h * 0.5f;
    std::vector<vec3> sticks;
    if (size == 25) {
      sticks = {{0, 0, 0}};
    } else if (size == 50) {
      // Sticks sit 1.2 r = 0.066 from the axis, which puts neighbours 0.066 * sqrt(3) = 0.114
      // apart, just over the 0.11 diameter, so they nearly touch without cutting into each other.
      for (int i = 0; i < 3; ++i)
        sticks.push_back({std::cos(kTau * float(i) / 3) * r * 1.2f, 0, std::sin(kTau * float(i) / 3) * r * 1.2f});
    } else {
      sticks.push_back({0, 0, 0});
      // In a ring of six, the gap between neighbours equals the ring's radius: 2.05 r = 0.113,
      // again just over one diameter, both to each other and to the middle stick.
      for (int i = 0; i < 6; ++i)
        sticks.push_back({std::cos(kTau * float(i) / 6) * r * 2.05f, 0, std::sin(kTau * float(i) / 6) * r * 2.05f});
    }
    for (const vec3& s : sticks) {
      b.set_color(glm::vec4(1));
      stick(b, s + vec3(0, y0, 0), h, r);
    }
    // The tape's radius follows the bundle's outer reach: 1.2 r + r = 2.2 r for three sticks,
    // taped at 2.25 r, and 2.05 r + r = 3.05 r for seven, taped at 3.1 r. Change the spacing above
    // and these must change too.
    if (size > 25) {
      // Tape around the bundle.
      const float br = size == 50 ? r * 2.25f : r * 3.1f;
      b.set_color(rgb(0x1a1a1a));
      for (float y : size == 50 ? std::vector<float>{0.0f} : std::vector<float>{-0.12f, 0.12f})
        b.cylinder({0, y - 0.03f, 0}, {0, y + 0.03f, 0}, br, br, 12, false);
    }
    if (size == 100) {
      // A timer strapped on the front.
      b.set_color(rgb(0x2a2a2e));
      // The back of the box lies at 3.2 r = 0.176, just clear of the tape at 0.1705.
      b.box({0, 0.02f, r * 3.2f + 0.03f}, {0.18f, 0.12f, 0.06f});
      b.set_color(rgb(0xff3020));
      b.box({0, 0.03f, r * 3.2f + 0.062f}, {0.12f, 0.05f, 0.005f});
      b.set_color(rgb(0x2060e0));
      b.tube_path({{0.09f, 0.05f, r * 3.2f + 0.03f}, {0.14f, 0.12f, r * 3.0f}, {0.1f, 0.26f, r}}, 0.008f, 4);
    }
    // Starts at the top of the first stick, y = 0.25. Every branch above adds at least one stick,
    // which front() needs.
    fuse(b, vec3(sticks.front().x, -y0, sticks.front().z), size == 100 ? 0.22f : 0.16f);
    return b.build();
  });
}

nw::MeshRef fuel_can_mesh(nw::World& w) {
  return cache(w).mesh("fuel can", [] {
    MeshBuilder b("fuel can");
    const vec4 red = rgb(0xc81c14), dark = rgb(0x8a120c);
    const float W = 0.36f, H = 0.46f, D = 0.17f;
    b.set_color(red);
    b.tapered_box(-H * 0.5f, H * 0.5f - 0.03f, {0, 0, W, D}, {0, 0, W - 0.02f, D - 0.01f});
    // The lower rectangle repeats the upper one of the box before it, so the shoulder joins the
    // body without a step.
    b.tapered_box(H * 0.5f - 0.03f, H * 0.5f, {0, 0, W - 0.02f, D - 0.01f}, {0, 0, W - 0.06f, D - 0.04f});
    // The X pressed into both broad sides.
    b.set_color(dark);
    for (float side : {-1.0f, 1.0f})
      for (float ang : {38.0f, -38.0f}) {
        // Each bar starts from the saved transform and puts it back afterwards; otherwise the
        // rotations would pile up and the handle and spout would be tilted as well.
        const glm::mat4 keep = b.transform();
        b.set_transform(keep * translate({0, -0.02f, side * (D * 0.5f + 0.004f)}) * rotate_deg({0, 0, ang}));
        b.box(vec3(0), {W * 1.05f, 0.03f, 0.01f});
        b.set_transform(keep);
      }
    // Three-bar handle and the spout.
    b.set_color(red);
    for (float x : {-0.09f, 0.0f, 0.09f}) b.box({x, H * 0.5f + 0.04f, 0}, {0.025f, 0.08f, 0.03f});
    // The bar's underside, 0.0725 above the can, is lower than the posts' tops at 0.08, so no gap
    // shows.
    b.box({0, H * 0.5f + 0.085f, 0}, {0.24f, 0.025f, 0.04f});
    b.set_color(rgb(0x202020));
    b.cylinder({W * 0.36f, H * 0.5f, 0}, {W * 0.42f, H * 0.5f + 0.07f, 0}, 0.03f, 0.03f, 8);
    return b.build();
  });
}

}  // namespace nwc::meshes
