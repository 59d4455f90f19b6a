/*
 * Checks that the camera's matrices, pixel helpers, rays, frustum and list of enabled cameras
 * agree with one another. The fixture builds each camera as an object in its own world. Tests then
 * project known world points to clip space or pixels and compare the results with values worked
 * out by hand. Most numbers rest on the state the screen has after a reset, 1280x720 pixels, so a
 * test that changes the size must do so before it projects anything. Pixel y grows upwards, as it
 * does in normalised device coordinates.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/render/screen.h"

namespace {

constexpr float kEps = 1e-3f;

class CameraTest : public ::testing::Test {
 protected:
  // Screen is static state shared by the whole process, and some tests resize it. Resetting on
  // both sides keeps a size set in one test from reaching the next.
  void SetUp() override { nw::Screen::reset(); }
  void TearDown() override { nw::Screen::reset(); }

  // Angles are in degrees. The world owns the object, so the returned reference is good until that
  // object is destroyed.
  nw::Camera& make_camera(const glm::vec3& pos, const glm::vec3& euler_deg, bool ortho = false) {
    auto& o = world.create("cam");
    o.transform().set_position(pos);
    o.transform().set_rotation(nw::euler(euler_deg));
    auto& c = o.add<nw::Camera>();
    c.orthographic = ortho;
    return c;
  }
  // Normalised device coordinates through the GL matrices.
  static glm::vec3 ndc(const nw::Camera& c, const glm::vec3& world) {
    const glm::vec4 clip = c.view_projection() * glm::vec4(world, 1);
    // In perspective, w grows with depth, so this divide makes distant things small. It also hides
    // the sign of w, so a point behind the camera must be tested on the clip coordinates instead.
    return glm::vec3(clip) / clip.w;
  }
  // Removes the part of d that lies along the ray and measures what is left. From the origin along
  // +z, the point (3, 0, 5) leaves (3, 0, 0), a distance of 3. The direction must have unit
  // length, and a point behind the origin still counts as on the line.
  static float ray_distance(const nw::Ray& r, const glm::vec3& p) {
    const glm::vec3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
  }

  nw::World world;
};

struct Placement {
  const char* name;
  glm::vec3 pos;
  glm::vec3 euler;
};
const Placement kPlacements[] = {
    {"at origin", {0, 0, 0}, {0, 0, 0}},
    {"turned right", {3, 1, -2}, {0, 90, 0}},
    {"chase camera", {0, 4, -8}, {15, 0, 0}},
    {"rolled and turned", {-5, 2, 40}, {10, -130, 25}},
};

// Runs eight cameras: each placement in perspective and in orthographic. The offsets are built
// from the camera's own axes, so the same expectations hold however it is turned.
TEST_F(CameraTest, MatricesPutForwardAtTheCentreAndRightOnTheRight) {
  for (bool ortho : {false, true})
    for (const auto& p : kPlacements) {
      SCOPED_TRACE(std::string(p.name) + (ortho ? " ortho" : " perspective"));
      auto& c = make_camera(p.pos, p.euler, ortho);
      const nw::Transform& t = c.transform();
      const glm::vec3 ahead = t.position() + t.forward() * 10.0f;

      const glm::vec3 centre = ndc(c, ahead);
      EXPECT_NEAR(centre.x, 0, kEps);
      EXPECT_NEAR(centre.y, 0, kEps);
      EXPECT_GT(centre.z, -1);
      EXPECT_LT(centre.z, 1);
      EXPECT_GT(ndc(c, ahead + t.right() * 2.0f).x, 0.05f) << "the camera's right is the screen's right";
      EXPECT_GT(ndc(c, ahead + t.up() * 2.0f).y, 0.05f) << "the camera's up is the screen's top";
      EXPECT_LT(ndc(c, ahead + t.forward() * 5.0f).z, 1) << "further stays in range";
      EXPECT_GT(ndc(c, ahead + t.forward() * 5.0f).z, centre.z) << "further is deeper";
      if (!ortho) {
        const glm::vec4 behind = c.view_projection() * glm::vec4(t.position() - t.forward() * 5.0f, 1);
        EXPECT_LT(behind.w, 0) << "points behind the camera are clipped";
      }

      // The pixel helpers agree with the GL matrices, and the ray through a
      // projected point passes through it.
      const glm::vec3 probe = ahead + t.right() * 1.5f - t.up() * 0.7f + t.forward() * 3.0f;
      // The probe is 10 + 3 = 13 units along forward. Its sideways and downward offsets are
      // perpendicular to that axis, so they leave z at 13.
      const glm::vec3 px = c.world_to_screen_point(probe);
      const glm::vec3 n = ndc(c, probe);
      // Maps -1..1 onto the screen width: -1 gives 0, 0 gives 640 and 1 gives 1280.
      EXPECT_NEAR(px.x, (n.x + 1) * 0.5f * 1280, 0.05f);
      EXPECT_NEAR(px.y, (n.y + 1) * 0.5f * 720, 0.05f);
      EXPECT_NEAR(px.z, 13.0f, kEps) << "z is the distance along the camera's forward axis";
      EXPECT_LT(ray_distance(c.screen_point_to_ray(glm::vec2(px)), probe), kEps);
      // The way back needs the depth in px.z, since x and y alone fix just a ray.
      const glm::vec3 back = c.screen_to_world_point(px);
      EXPECT_LT(glm::length(back - probe), 2 * kEps);
      world.destroy(c.object());
    }
}

TEST_F(CameraTest, ScreenRays) {
  auto& c = make_camera({1, 2, 3}, {0, 0, 0});
  const nw::Ray centre = c.screen_point_to_ray({640, 360});
  EXPECT_LT(glm::length(centre.direction - glm::vec3(0, 0, 1)), 1e-5f) << "the centre ray is the forward axis";
  EXPECT_LT(glm::length(centre.origin - glm::vec3(1, 2, 3.3f)), 1e-4f) << "rays start on the near plane";

  const nw::Ray right = c.screen_point_to_ray({1200, 360});
  EXPECT_GT(right.direction.x, 0.3f);
  EXPECT_NEAR(right.direction.y, 0, 1e-5f);
  EXPECT_NEAR(glm::length(right.direction), 1, 1e-5f);
  // The right edge of the screen is half the horizontal field of view away.
  const nw::Ray edge = c.screen_point_to_ray({1280, 360});
  // The vertical half angle is 30 degrees, so the horizontal one follows from the aspect: tan 30 *
  // 1.778 = 1.026, about 45.7 degrees. Scaling the angle itself would give a wrong 53.3.
  const float half_h = std::atan(std::tan(glm::radians(30.0f)) * 1280.0f / 720.0f);
  EXPECT_NEAR(std::atan2(edge.direction.x, edge.direction.z), half_h, 1e-4f);
  const nw::Ray top = c.screen_point_to_ray({640, 720});
  EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z), glm::radians(30.0f), 1e-4f) << "fov is vertical";

  // Orthographic rays are parallel and start where the pixel is.
  c.orthographic = true;
  c.orthographic_size = 5;
  // The top right corner lies 5 up and 5 * 1.778 = 8.89 right of the camera at (1, 2), so the ray
  // starts near x 9.89, y 7.
  const nw::Ray o = c.screen_point_to_ray({1280, 720});
  EXPECT_LT(glm::length(o.direction - glm::vec3(0, 0, 1)), 1e-5f);
  EXPECT_NEAR(o.origin.x, 1 + 5 * 1280.0f / 720.0f, kEps);
  EXPECT_NEAR(o.origin.y, 2 + 5, kEps);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
  struct Case {
    int w, h;
    float size;
  };
  // Landscape, 4:3 and portrait. For 1024x768 with size 12 the half width is 12 * 1.333 = 16, so
  // (16, 12) must land on the pixel (1024, 768).
  for (const Case& k : {Case{1280, 720, 9.5f}, Case{1024, 768, 12}, Case{720, 1280, 5}}) {
    SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
    nw::Screen::set(k.w, k.h, 160);
    auto& c = make_camera({0, 0, -10}, {0, 0, 0}, true);
    c.orthographic_size = k.size;
    const float aspect = float(k.w) / float(k.h);
    EXPECT_NEAR(c.aspect(), aspect, 1e-6f);
    const glm::vec3 top_right = c.world_to_screen_point({k.size * aspect, k.size, 0});
    EXPECT_NEAR(top_right.x, float(k.w), 0.01f);
    EXPECT_NEAR(top_right.y, float(k.h), 0.01f);
    // This point is 60 units from the camera and the previous one 10, yet both must land exactly
    // on a corner.
    const glm::vec3 bottom_left = c.world_to_screen_point({-k.size * aspect, -k.size, 50});
    EXPECT_NEAR(bottom_left.x, 0, 0.01f);
    EXPECT_NEAR(bottom_left.y, 0, 0.01f) << "depth does not shrink an orthographic view";
    world.destroy(c.object());
  }
}

TEST_F(CameraTest, ViewportSetsAspectPixelsAndRayMapping) {
  auto& c = make_camera({0, 0, 0}, {0, 0, 0});
  EXPECT_NEAR(c.aspect(), 1280.0f / 720.0f, 1e-6f);
  // The viewport is x, y, width and height as fractions of the screen. Here it covers pixels 640
  // to 1280, so its centre is at x 960.
  c.viewport = {0.5f, 0, 0.5f, 1};  // right half of the screen
  EXPECT_NEAR(c.aspect(), 640.0f / 720.0f, 1e-6f);
  const glm::vec4 px = c.viewport_pixels();
  EXPECT_EQ(px, glm::vec4(640, 0, 640, 720));
  const nw::Ray mid = c.screen_point_to_ray({960, 360});
  EXPECT_LT(glm::length(mid.direction - glm::vec3(0, 0, 1)), 1e-5f) << "the viewport's centre, not the screen's";
  EXPECT_NEAR(c.world_to_screen_point({0, 0, 10}).x, 960, 0.01f);
  // The viewport stays a fraction, so half of 2000 is 1000 pixels wide by 1000 high, an aspect of
  // 1.
  nw::Screen::set(2000, 1000, 320);
  EXPECT_NEAR(c.aspect(), 1.0f, 1e-6f) << "aspect follows the screen";
  EXPECT_EQ(nw::Screen::dpi(), 320);
}

TEST_F(CameraTest, FrustumKeepsWhatIsInFront) {
  auto& c = make_camera({0, 0, 0}, {0, 0, 0});
  c.far_clip = 100;
  struct Case {
    const char* name;
    glm::vec3 centre;
    bool inside;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 20}, true},
      {"behind", {0, 0, -20}, false},
      {"beyond far", {0, 0, 110}, false},
      {"before near", {0, 0, -0.5f}, false},
      {"straddling the left edge", {-20.6f, 0, 20}, true},  // half width at z 20: 20.5
      {"far to the right", {60, 0, 20}, false},
      {"above", {0, 30, 20}, false},
  };
  // Taken after far_clip is set, because the copy in f does not follow later changes to the
  // camera. The straddling box has its centre just outside the left plane, so it passes by its
  // extent and not by its centre.
  const nw::Frustum f = c.frustum();
  for (const auto& k : cases)
    EXPECT_EQ(f.intersects(nw::Aabb::from_center(k.centre, glm::vec3(0.4f))), k.inside) << k.name;
}

// Every face of the box primitive, seen from outside, winds counter-clockwise
// on screen: the GL default front face culls the right side.
TEST_F(CameraTest, BoxFacesWindCounterClockwiseOnScreen) {
  auto mesh = nw::Mesh::box(glm::vec3(2));
  const glm::vec3 eyes[] = {{0, 0, -6}, {0, 0, 6}, {6, 0, 0}, {-6, 0, 0}, {0, 6, 0}, {0, -6, 0}};
  for (const glm::vec3& eye : eyes) {
    SCOPED_TRACE(testing::Message() << "eye " << eye.x << "," << eye.y << "," << eye.z);
    auto& c = make_camera(eye, {0, 0, 0});
    // Looks back at the box in the origin. For the two vertical eyes the roll is arbitrary, but
    // roll cannot change the winding.
    c.transform().set_rotation(nw::look_rotation(-eye));
    int front = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      glm::vec2 s[3];
      for (int k = 0; k < 3; ++k) s[k] = glm::vec2(ndc(c, mesh->positions[mesh->indices[i + size_t(k)]]));
      // Twice the signed area of the projected triangle, positive when counter-clockwise with y
      // up: (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1.
      const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
      const glm::vec3 v0 = mesh->positions[mesh->indices[i]];
      // Positive when the eye is on the outer side of the triangle's plane. Values from -1 to 0
      // are close to edge-on and neither branch checks them.
      const float facing = glm::dot(mesh->normals[mesh->indices[i]], eye - v0);
      if (facing > 0) {
        EXPECT_GT(area, 0) << "triangle " << i / 3;
        ++front;
      } else if (facing < -1) {
        EXPECT_LT(area, 0) << "triangle " << i / 3;
      }
    }
    EXPECT_EQ(front, 2) << "one face, two triangles, faces the eye";
    world.destroy(c.object());
  }
}

TEST_F(CameraTest, EnabledCamerasStayInSceneOrder) {
  auto& a = make_camera({0, 0, 0}, {0, 0, 0});
  auto& b = make_camera({0, 0, 0}, {0, 0, 0});
  auto& c = make_camera({0, 0, 0}, {0, 0, 0});
  b.object().tag = "MainCamera";
  c.object().tag = "MainCamera";
  using List = std::vector<nw::Camera*>;
  EXPECT_EQ(nw::Camera::all_enabled(), (List{&a, &b, &c}));
  // The untagged a comes first in the scene but is passed over; of the two tagged cameras, the
  // earlier one wins.
  EXPECT_EQ(nw::Camera::main(), &b);
  b.set_enabled(false);
  a.object().set_active(false);
  EXPECT_EQ(nw::Camera::all_enabled(), (List{&c}));
  EXPECT_EQ(nw::Camera::main(), &c);
  b.set_enabled(true);
  a.object().set_active(true);
  EXPECT_EQ(nw::Camera::all_enabled(), (List{&a, &b, &c})) << "re-enabled cameras go back to their place";
  world.destroy(b.object());
  // Destruction is deferred, so b leaves the list when a frame is stepped.
  world.step_frame(0);
  EXPECT_EQ(nw::Camera::all_enabled(), (List{&a, &c}));
}

}  // namespace
