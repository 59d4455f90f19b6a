#pragma once
// Where on screen the sky can show. A scene whose ground always covers the
// view below some elevation (RenderSettings::sky_floor) lets the renderer
// draw the sky backdrop only over the rows and columns that can look higher.
// On a software rasteriser a backdrop pass over the whole viewport costs
// about as much as shading a twentieth of the frame, mostly in pixels that
// then fail the depth test.
#include <glm/glm.hpp>

namespace nw {

// A rectangle in normalised device coordinates (-1..1 both ways).
struct NdcRect {
  glm::vec2 min{-1, -1};
  glm::vec2 max{1, 1};
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
};

// The part of the view holding every view ray at or above `floor_degrees`
// of elevation (world +y is up). From a grid of samples, widened by one
// step, so the true region (a conic's side) stays inside. A floor at or
// below -90 is the whole view.
NdcRect sky_region(const glm::mat4& inverse_view_projection, float floor_degrees);

}  // namespace nw
