#pragma once
// The one mesh builder of the game's content: every vehicle, bike, prop,
// road surface and backdrop is a single merged mesh coloured per vertex, so
// a model is one or two draws and clones share it.
//
// The primitives take the current placement (set_transform), vertex colour
// (set_color) and texture rectangle (set_uv_rect: their own 0..1 uvs land in
// that part of the texture, so several parts can share one atlas). Every
// triangle is wound so that its front faces the way its vertex normals
// point: callers give outward normals and never think about winding.
//
// Units: one unit is about a metre; +z forward, +y up.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace nwc::meshes {

// A point of a lathe profile: distance along the axis and radius.
struct ProfilePoint {
  float d = 0;
  float r = 0;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name = "mesh");

  void set_transform(const glm::mat4& m);
  const glm::mat4& transform() const { return xf_; }
  void set_color(const glm::vec4& c) { color_ = c; }
  const glm::vec4& color() const { return color_; }
  // Texture rectangle (u0, v0, u1, v1) the primitives' uvs map into.
  void set_uv_rect(const glm::vec4& r) { uv_rect_ = r; }

  // --- low level (local coordinates, through the current transform) ---
  uint32_t vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
  // Wound to face its vertex normals (degenerate triangles are dropped).
  void triangle(uint32_t a, uint32_t b, uint32_t c);
  // Corners in order around the edge.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // A flat convex polygon (corners in order around its edge) facing the side
  // `outward` points to; uvs by planar projection onto the face.
  void polygon(const std::vector<glm::vec3>& pts, const glm::vec3& outward);

  // --- primitives ---
  void box(const glm::vec3& centre, const glm::vec3& size);
  // Eight corners: bottom four then top four, each as -x-z, +x-z, +x+z, -x+z.
  // Faces must be planar-ish; each gets its own flat normal.
  void hexahedron(const glm::vec3 corners[8]);
  // A box from y0 to y1 whose bottom and top are rectangles (centre x, z and
  // size x, z each): bonnets, cabins, tanks, fairings.
  void tapered_box(float y0, float y1, const glm::vec4& bottom, const glm::vec4& top);
  // A convex profile in the zy plane (points in order) extruded across x
  // from x0 to x1: car bodies, wedges, ramps.
  void prism(const std::vector<glm::vec2>& zy, float x0, float x1);
  // A ramp: full height at -z falling to nothing at +z, size as a box.
  void wedge(const glm::vec3& centre, const glm::vec3& size);
  // Revolves a profile about the axis from `a` to `b` (its d runs from a
  // toward b, in units). The profile runs from the start of the axis to its
  // end along the outside, so normals point away from the axis; inside_out
  // flips them (a hollow seen from within). Sharp: each profile segment
  // shaded flat along the profile (smooth around the axis); smooth: normals
  // averaged at shared profile points. `seam` is the direction where u = 0;
  // u runs around, v along the profile.
  void lathe(const glm::vec3& a, const glm::vec3& b, const std::vector<ProfilePoint>& profile, int segments,
             bool smooth, bool inside_out = false, const glm::vec3& seam = glm::vec3(0),
             const std::vector<glm::vec4>* colors = nullptr);
  // Frustum of a cone (a cone when one radius is 0), with caps.
  void cylinder(const glm::vec3& a, const glm::vec3& b, float ra, float rb, int segments, bool caps = true);
  // An ellipsoid: radii per axis; u around y with u = 0.5 toward +z, v up.
  void sphere(const glm::vec3& centre, const glm::vec3& radii, int segments, int rings);
  // A cylinder with round ends centred on a and b; seam as for lathe.
  void capsule(const glm::vec3& a, const glm::vec3& b, float r, int segments, const glm::vec3& seam = glm::vec3(0));
  // A round tube along a polyline (handles, fuses, bent pipes); caps close its ends.
  void tube_path(const std::vector<glm::vec3>& path, float r, int segments, bool caps = true);
  // A flat quad facing `normal`, `size` along `right` and normal x right.
  void panel(const glm::vec3& centre, const glm::vec3& normal, const glm::vec3& right, const glm::vec2& size);
  // A square bar `thickness` across from a to b (posts, arms, dial ticks).
  void beam(const glm::vec3& a, const glm::vec3& b, float thickness);
  // A flat rectangle in the x-z plane facing up, `size` (x, z) around
  // `centre`, uvs from 0 to `uv_scale`, in cells no larger than `max_cell`
  // a side: what is worked out per vertex (fog) stays true inside each cell.
  void grid(const glm::vec3& centre, const glm::vec2& size, const glm::vec2& uv_scale, float max_cell);
  // A vertical band around the y axis from y0 up to heights[i] at each of
  // heights.size() evenly spaced columns (a jagged top makes mountains), its
  // colour blending from `bottom` to `top`; faces the axis when `inward`.
  void ring_band(float radius, float y0, const std::vector<float>& heights, const glm::vec4& bottom,
                 const glm::vec4& top, bool inward, float u_repeat = 1);

  // Another mesh, through the current transform and colour (its colours
  // multiplied by the current one).
  void append(const nw::Mesh& m);

  // Starts a new submesh (drawn by the renderer's next material).
  void next_submesh();

  // The finished mesh (bounds computed). The builder is spent afterwards.
  nw::MeshRef build();

 private:
  nw::MeshRef mesh_;
  glm::mat4 xf_{1};
  glm::mat3 nxf_{1};
  glm::vec4 color_{1};
  glm::vec4 uv_rect_{0, 0, 1, 1};
  uint32_t submesh_start_ = 0;
};

// glm helpers for placing parts.
glm::mat4 translate(const glm::vec3& p);
glm::mat4 rotate_deg(const glm::vec3& euler_deg);  // the engine's euler order
glm::mat4 place(const glm::vec3& p, const glm::vec3& euler_deg = glm::vec3(0), const glm::vec3& scale = glm::vec3(1));

// Checks a mesh the builders made: counts agree, indices in range, every
// triangle faces its normals. Empty string when fine, else what is wrong.
std::string mesh_problem(const nw::Mesh& m);

}  // namespace nwc::meshes
