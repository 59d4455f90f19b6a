#pragma once
// Builds one mesh out of simple solids, each with its own vertex colour, so
// a whole car body or tree is one renderer with one plain white material.
// Every solid is closed and faces outward (the renderer culls back faces),
// except ring bands, which can face inward for backdrops seen from inside.
//
// Axes follow the world: x right, y up, z forward. Placements are a centre
// plus an optional rotation; sizes are full extents.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "content/ride_tuning.h"
#include "engine/render/mesh.h"

namespace nwc {

enum class MeshAxis { X, Y, Z };

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name);

  MeshBuilder& box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color,
                   const glm::quat& rot = glm::quat(1, 0, 0, 0));
  // A convex outline in the z-y plane (z forward, y up; any winding),
  // extruded across x by `width`, centred on x = centre.x. Wedges, car
  // cabins and fairings.
  MeshBuilder& prism(const glm::vec3& centre, const std::vector<glm::vec2>& outline_zy, float width,
                     const glm::vec4& color, const glm::quat& rot = glm::quat(1, 0, 0, 0));
  // Capped cylinder along an axis; `length` end to end.
  MeshBuilder& cylinder(const glm::vec3& centre, float radius, float length, MeshAxis axis, const glm::vec4& color,
                        int segments = 16, const glm::quat& rot = glm::quat(1, 0, 0, 0));
  // Cone with its base centred at `base`, apex `height` along +axis (negative
  // height points it the other way).
  MeshBuilder& cone(const glm::vec3& base, float radius, float height, MeshAxis axis, const glm::vec4& color,
                    int segments = 12);
  // A square bar of the given thickness from a to b (limbs, fork tubes, posts).
  MeshBuilder& beam(const glm::vec3& a, const glm::vec3& b, float thickness, const glm::vec4& color);
  // Sphere scaled per axis (an ellipsoid), smooth shaded.
  MeshBuilder& sphere(const glm::vec3& centre, const glm::vec3& radii, const glm::vec4& color, int rings = 8,
                      int segments = 12);
  // A vertical band around the y axis from y0 up to heights[i] at each of the
  // heights.size() evenly spaced columns (a jagged top makes mountains);
  // colours blend from bottom to top. Faces inward when `inward`.
  MeshBuilder& ring_band(float radius, float y0, const std::vector<float>& heights, const glm::vec4& bottom,
                         const glm::vec4& top, bool inward, float u_repeat = 1);
  // A flat rectangle in the x-z plane facing up, uvs 0..uv_scale, in cells
  // no larger than max_cell a side.
  MeshBuilder& ground(const glm::vec3& centre, const glm::vec2& size_xz, const glm::vec4& color,
                      const glm::vec2& uv_scale = glm::vec2(1), float max_cell = tuning::kFlatCell);
  // Another mesh's triangles, moved by `xf` and tinted.
  MeshBuilder& append(const nw::Mesh& m, const glm::mat4& xf, const glm::vec4& color);

  size_t vertex_count() const { return mesh_.positions.size(); }
  // The finished mesh (bounds computed). The builder is empty afterwards.
  nw::MeshRef build();

 private:
  uint32_t vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv, const glm::vec4& c);
  // A triangle that faces `outward`: the winding is fixed up to match.
  void tri(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward);
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& outward);

  nw::Mesh mesh_;
};

// The rotation that turns +y onto the given axis (for solids built along y).
glm::quat axis_rotation(MeshAxis axis);

}  // namespace nwc
