#include "engine/render/sky_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/math.h"

namespace {

struct View {
  const char* name;
  float pitch, roll;  // degrees; pitch up is positive
  bool ortho;
  float floor;
};

glm::mat4 inverse_view_projection(const View& v) {
  glm::mat4 view(1);
  view = glm::rotate(view, glm::radians(-v.roll), {0, 0, 1});
  view = glm::rotate(view, glm::radians(-v.pitch), {1, 0, 0});
  view = glm::translate(view, {0, -11, 0});
  const glm::mat4 proj = v.ortho ? glm::ortho(-8.f, 8.f, -4.5f, 4.5f, 0.5f, 1000.f)
                                 : glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.5f, 1000.f);
  return glm::inverse(proj * view);
}

float elevation_degrees(const glm::mat4& inv, float x, float y) {
  auto at = [&](float z) {
    const glm::vec4 p = inv * glm::vec4(x, y, z, 1);
    return glm::vec3(p) / p.w;
  };
  const glm::vec3 d = glm::normalize(at(1) - at(-1));
  return std::asin(d.y) * 180 / nw::kPi;
}

bool inside(const nw::NdcRect& r, float x, float y) {
  return !r.empty() && x >= r.min.x && x <= r.max.x && y >= r.min.y && y <= r.max.y;
}

TEST(SkyRegion, HoldsEveryPixelThatLooksAboveTheFloor) {
  const View views[] = {
      {"level", 0, 0, false, 0},       {"ride chase", -12, 0, false, -5}, {"looking up", 40, 0, false, -5},
      {"rolled", -10, 35, false, -5},  {"upside down", 0, 180, false, 0}, {"steep floor", 20, 0, false, 25},
      {"ortho level", 0, 0, true, -5}, {"ortho down", -30, 0, true, -5},
  };
  for (const View& v : views) {
    const glm::mat4 inv = inverse_view_projection(v);
    const nw::NdcRect r = nw::sky_region(inv, v.floor);
    int seen = 0;
    for (int j = 0; j <= 180; ++j)
      for (int i = 0; i <= 320; ++i) {
        const float x = -1 + 2 * float(i) / 320, y = -1 + 2 * float(j) / 180;
        if (elevation_degrees(inv, x, y) < v.floor) continue;
        ++seen;
        ASSERT_TRUE(inside(r, x, y)) << v.name << " misses " << x << ", " << y;
      }
    if (!seen) { EXPECT_TRUE(r.empty()) << v.name; }
  }
}

TEST(SkyRegion, LeavesOutWhatLooksLower) {
  // Level, floor at the horizon: the lower half of the view is left out,
  // but for a margin of up to two sampling steps.
  nw::NdcRect r = nw::sky_region(inverse_view_projection({"", 0, 0, false, 0}), 0);
  EXPECT_LE(r.min.y, 0);
  EXPECT_GE(r.min.y, -0.125f);
  EXPECT_EQ(r.max.y, 1);
  EXPECT_EQ(r.min.x, -1);
  EXPECT_EQ(r.max.x, 1);
  // Looking down at the ground: nothing to draw.
  EXPECT_TRUE(nw::sky_region(inverse_view_projection({"", -80, 0, false, -5}), -5).empty());
  // Ortho views look one way: all or nothing.
  EXPECT_TRUE(nw::sky_region(inverse_view_projection({"", -30, 0, true, -5}), -5).empty());
  r = nw::sky_region(inverse_view_projection({"", 0, 0, true, -5}), -5);
  EXPECT_EQ(r.min, glm::vec2(-1));
  EXPECT_EQ(r.max, glm::vec2(1));
  // No floor: the whole view, whatever it looks at.
  r = nw::sky_region(inverse_view_projection({"", -80, 0, false, -90}), -90);
  EXPECT_EQ(r.min, glm::vec2(-1));
  EXPECT_EQ(r.max, glm::vec2(1));
}

}  // namespace
