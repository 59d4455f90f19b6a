// The GL ES 3 renderer, drawn into an offscreen framebuffer of a hidden
// window and read back. Without a display or a GL ES 3 context it skips, or
// fails when NW_REQUIRE_DISPLAY=1 (display_check.h); `make test` gives it a
// virtual display. Text layout needs no GL and always runs.
//
// NW_RENDER_DEMO_PNG=<file> also writes the demo scene as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop_app.h"
#include "app/desktop/desktop_window.h"
#include "app/desktop/frame_times.h"
#include "app/desktop/png_writer.h"
#include "display_check.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/font/font.h"
#include "engine/render/font/text_layout.h"
#include "engine/render/gl/gl_render_target.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/image_file.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/stereo_rig.h"
#include "engine/ui/ui.h"
#include "engine/visibility/visibility_module.h"

namespace {

using glm::vec3;
using glm::vec4;

constexpr int kW = 160, kH = 120;

struct Rgb {
  int r, g, b;
};

class TestPointer : public nw::PointerSource {
 public:
  bool down = false, was_down = false;
  glm::vec2 pos{0};
  bool pressed() const override { return down && !was_down; }
  bool released() const override { return !down && was_down; }
  bool held() const override { return down; }
  glm::vec2 position() const override { return pos; }
};

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!nwtest::has_display()) NW_NO_DISPLAY("no display");
    nwa::DesktopOptions o;
    o.visible = false;
    o.vsync = false;
    o.width = kW;
    o.height = kH;
    if (!window_.open(o)) NW_NO_DISPLAY(window_.why());
    world_ = std::make_unique<nw::World>();
    world_->add_module<nw::UiModule>(&pointer_);
    world_->add_module<nw::VisibilityModule>();
    gl_ = &world_->add_module<nw::GlRenderer>();
    ASSERT_TRUE(gl_->ready());
    resize(kW, kH);
    nw::RenderSettings::reset();
    // Sunlight travelling forward, from behind the cameras below: faces
    // toward the camera are fully lit, faces away from it get ambient only.
    nw::RenderSettings& rs = nw::RenderSettings::current();
    rs.light_direction = {0, 0, 1};
    rs.ambient_color = {0.2f, 0.2f, 0.2f, 1};
    rs.light_color = {1, 1, 1, 1};
  }

  void TearDown() override {
    world_.reset();  // the renderer frees its GL objects while the context lives
    target_.destroy();
    window_.close();
    nw::Screen::reset();
    nw::RenderSettings::reset();
  }

  void resize(int w, int h) {
    ASSERT_TRUE(target_.create(w, h));
    gl_->set_target_framebuffer(target_.framebuffer());
    nw::Screen::set(w, h, 160);
  }

  nw::World& world() { return *world_; }
  void frame() {
    world_->step_frame(1.0 / 60);
    pointer_.was_down = pointer_.down;
    nw::read_pixels(target_.framebuffer(), 0, 0, target_.width(), target_.height(), pixels_);
    // WebGL turns GL errors into warnings nobody reads: catch them here.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  Rgb at(int x, int y) const {
    const uint8_t* p = &pixels_[(size_t(y) * size_t(target_.width()) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  Rgb centre() const { return at(target_.width() / 2, target_.height() / 2); }

  nw::Camera& camera(vec3 pos = vec3(0), vec3 euler = vec3(0), vec4 clear = {0.1f, 0.2f, 0.6f, 1}) {
    auto& o = world().create("Camera");
    o.transform().set_position(pos);
    o.transform().set_euler_angles(euler);
    auto& c = o.add<nw::Camera>();
    c.clear_mode = nw::ClearMode::Color;
    c.clear_color = clear;
    return c;
  }
  nw::Renderer& object(const char* name, vec3 pos, nw::MeshRef mesh, nw::MaterialRef mat) {
    auto& o = world().create(name);
    o.transform().set_position(pos);
    auto& r = o.add<nw::Renderer>();
    r.set_mesh(std::move(mesh));
    r.set_shared_material(std::move(mat));
    return r;
  }
  nw::SceneObject& canvas(int sort = 0) {
    auto& o = world().create("Canvas");
    auto& c = o.add<nw::Canvas>();
    c.scale_mode = nw::CanvasScaleMode::ConstantPixelSize;
    c.sort_order = sort;
    return o;
  }
  nw::SceneObject& rect(nw::SceneObject& parent, glm::vec2 centre, glm::vec2 size) {
    auto& o = world().create("Rect", &parent);
    auto& r = o.add<nw::RectTransform>();
    r.set_anchor({0, 0});
    r.set_size_delta(size);
    r.set_anchored_position(centre);
    return o;
  }
  // Centre of the pixels that match, or (-1, -1) when none do.
  template <class Pred>
  glm::vec2 centroid(Pred&& match) const {
    glm::dvec2 sum(0);
    int n = 0;
    for (int y = 0; y < target_.height(); ++y)
      for (int x = 0; x < target_.width(); ++x)
        if (match(at(x, y))) sum += glm::dvec2(x, y), ++n;
    return n ? glm::vec2(sum / double(n)) : glm::vec2(-1);
  }
  template <class Pred>
  int count_pixels(Pred&& match, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
    if (x1 < 0) x1 = target_.width();
    if (y1 < 0) y1 = target_.height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += match(at(x, y)) ? 1 : 0;
    return n;
  }

  static bool reddish(Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; }

  nwa::DesktopWindow window_;
  nw::GlRenderTarget target_;
  TestPointer pointer_;
  std::unique_ptr<nw::World> world_;
  nw::GlRenderer* gl_ = nullptr;
  std::vector<uint8_t> pixels_;
};

TEST_F(GlTest, BoxInFrontIsLitRedOverTheClearColour) {
  camera();
  object("Box", {0, 0, 5}, nw::Mesh::box(), nw::Material::create("red", nw::ShaderKind::Opaque, {1, 0, 0, 1}));
  frame();
  // Fully lit: the face toward the camera is the front face (a winding
  // mistake would cull it and show the far face, lit by ambient only).
  const Rgb c = centre();
  EXPECT_GT(c.r, 230);
  EXPECT_LT(c.g, 20);
  const Rgb k = at(2, 2);
  EXPECT_NEAR(k.r, 26, 2);
  EXPECT_NEAR(k.g, 51, 2);
  EXPECT_NEAR(k.b, 153, 2);
  EXPECT_EQ(gl_->stats().draw_calls, 1);
  EXPECT_EQ(gl_->stats().triangles, 12);
}

// Where a box lands on screen, for the left-handed world (x right, y up,
// z forward; a positive turn about y takes +z toward +x).
TEST_F(GlTest, ObjectsLandWhereTheWorldAxesSay) {
  struct Case {
    const char* what;
    vec3 cam_euler;
    vec3 box;
    int sx, sy;  // expected side of the screen centre: -1, 0, +1
  } cases[] = {
      {"+x is right", {0, 0, 0}, {1.5f, 0, 5}, +1, 0},
      {"-x is left", {0, 0, 0}, {-1.5f, 0, 5}, -1, 0},
      {"+y is up", {0, 0, 0}, {0, 1.2f, 5}, 0, +1},
      {"turned +90 about y, +x is ahead", {0, 90, 0}, {5, 0, 0}, 0, 0},
      {"turned +90 about y, +z is to the left", {0, 90, 0}, {5, 0, 1.5f}, -1, 0},
      {"pitched down (+x), the floor ahead is centred", {30, 0, 0}, {0, -2.887f, 5}, 0, 0},
  };
  auto& cam = camera();
  auto& box = object("Box", {}, nw::Mesh::box(), nw::Material::create("red", nw::ShaderKind::Unlit, {1, 0, 0, 1}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam.transform().set_euler_angles(c.cam_euler);
    box.transform().set_position(c.box);
    frame();
    const glm::vec2 p = centroid(reddish);
    ASSERT_GE(p.x, 0) << "box not drawn";
    const float dx = p.x - kW / 2.0f, dy = p.y - kH / 2.0f;
    auto side = [](float d) { return d > 8 ? 1 : d < -8 ? -1 : 0; };
    EXPECT_EQ(side(dx), c.sx) << "dx " << dx;
    EXPECT_EQ(side(dy), c.sy) << "dy " << dy;
  }
}

TEST_F(GlTest, IdenticalMeshAndMaterialPairsDrawInstanced) {
  auto& cam = camera({0, 0, -30});
  auto mesh = nw::Mesh::box(vec3(0.5f));
  auto red = nw::Material::create("red", nw::ShaderKind::Opaque, {1, 0, 0, 1});
  auto green = nw::Material::create("green", nw::ShaderKind::Opaque, {0, 1, 0, 1});
  std::vector<nw::Renderer*> boxes;
  for (int i = 0; i < 100; ++i)
    boxes.push_back(&object("Box", {float(i % 10) - 4.5f, float(i / 10) - 4.5f, 0}, mesh, red));
  frame();
  EXPECT_EQ(gl_->stats().draw_calls, 1);
  EXPECT_EQ(gl_->stats().triangles, 1200);
  EXPECT_EQ(gl_->stats().renderers, 100);

  // Another material splits the batch; a mirrored object needs the other
  // front face, so it draws on its own too, and still shows (not culled).
  for (int i = 0; i < 50; ++i) boxes[size_t(i)]->set_shared_material(green);
  boxes[99]->transform().set_local_scale({-1, 1, 1});
  frame();
  EXPECT_EQ(gl_->stats().draw_calls, 3);
  EXPECT_EQ(gl_->stats().triangles, 1200);
  // Fully lit, so its front face is the one drawn.
  const vec3 px = cam.world_to_screen_point(boxes[99]->transform().position());
  EXPECT_TRUE(reddish(at(int(px.x), int(px.y))));
}

// Variants compile when a material first needs them, so a slip in a rare
// combination of features would only show mid-ride: build every one here.
TEST_F(GlTest, EveryShaderVariantCompiles) {
  nw::GlPrograms programs;
  ASSERT_TRUE(programs.build());
  for (uint32_t f = 0; f < nw::kMeshVariantCount; ++f) EXPECT_NE(programs.mesh(f), nullptr) << "mesh variant " << f;
  for (uint32_t f = 1; f < nw::kUiVariantCount; ++f) EXPECT_NE(programs.ui(f), nullptr) << "interface variant " << f;
  EXPECT_NE(programs.sky(), nullptr);
  programs.release();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The first frame of a scene draws every material once, hidden ones too, so
// their shaders are built before they show; none of that may show or count.
TEST_F(GlTest, ShaderWarmUpLeavesNoTraceOnTheFrame) {
  camera({0, 0, -5});
  auto wall = nw::Mesh::box(vec3(50, 50, 0.5f));
  auto hidden = nw::Material::create("hidden glow", nw::ShaderKind::Additive, {1, 0, 0, 1});
  object("Hidden", {0, 0, 0}, wall, hidden).object().set_active(false);
  object("Empty", {0, 0, 0}, std::make_shared<nw::Mesh>(), hidden);
  frame();
  EXPECT_EQ(count_pixels(reddish), 0);
  EXPECT_EQ(at(0, 0).b, 153);  // the clear colour, where the warm-up drew
  EXPECT_EQ(gl_->stats().draw_calls, 0);
}

TEST_F(GlTest, CullingMaskAndLayersDecideWhatACameraDraws) {
  auto& cam = camera();
  auto& r = object("Box", {0, 0, 5}, nw::Mesh::box(), nw::Material::create("red", nw::ShaderKind::Unlit, {1, 0, 0, 1}));
  r.object().layer = 5;
  cam.culling_mask = ~(1u << 5);
  frame();
  EXPECT_FALSE(reddish(centre()));
  EXPECT_EQ(gl_->stats().draw_calls, 0);
  cam.culling_mask = 1u << 5;
  frame();
  EXPECT_TRUE(reddish(centre()));
}

TEST_F(GlTest, TransparentItemsBlendBackToFront) {
  camera({0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1});
  // Made nearest first: the renderer must sort them, not keep scene order.
  object("Near", {0, 0, 3}, nw::Mesh::quad(glm::vec2(4)),
         nw::Material::create("green", nw::ShaderKind::UnlitTransparent, {0, 1, 0, 0.5f}));
  object("Far", {0, 0, 6}, nw::Mesh::quad(glm::vec2(8)),
         nw::Material::create("red", nw::ShaderKind::UnlitTransparent, {1, 0, 0, 0.5f}));
  frame();
  const Rgb c = centre();
  // Red first (0.5 red), then green over it: 0.25 red, 0.5 green.
  EXPECT_NEAR(c.r, 64, 4);
  EXPECT_NEAR(c.g, 128, 4);
}

// A 2x1 texture, red on the left, green on the right, on a quad that fills
// the view; the texture property's offset moves it.
TEST_F(GlTest, TextureOffsetAndScaleApplyPerProperty) {
  struct Case {
    const char* property;
    glm::vec2 offset, scale;
    bool left_red;
  } cases[] = {
      {"_MainTex", {0, 0}, {1, 1}, true},   {"_MainTex", {0.5f, 0}, {1, 1}, false},
      {"_MainTex", {0, 0}, {-1, 1}, false},  // mirrored
      {"_DetailTex", {0, 0}, {1, 1}, true}, {"_DetailTex", {0.5f, 0}, {1, 1}, false},
  };
  camera({0, 0, -1});
  auto tex = nw::Texture::from_pixels("halves", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
  tex->filter = nw::TextureFilter::Nearest;
  tex->mipmaps = false;
  auto mat = nw::Material::create("m", nw::ShaderKind::Unlit);
  object("Quad", {0, 0, 1}, nw::Mesh::quad(glm::vec2(4)), mat);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " offset " + std::to_string(c.offset.x));
    *mat = nw::Material("m", nw::ShaderKind::Unlit);
    if (std::string(c.property) != "_MainTex") mat->set_main_texture(nw::Texture::solid("white", vec4(1)));
    mat->set_texture(c.property, tex);
    mat->set_texture_offset(c.property, c.offset);
    mat->set_texture_scale(c.property, c.scale);
    frame();
    const Rgb left = at(kW / 2 - 20, kH / 2), right = at(kW / 2 + 20, kH / 2);
    EXPECT_EQ(left.r > 200, c.left_red);
    EXPECT_EQ(right.r > 200, !c.left_red);
  }
}

TEST_F(GlTest, EachMaterialDrawsItsSubmesh) {
  camera({0, 0, -2});
  auto mesh = std::make_shared<nw::Mesh>();
  auto left = nw::Mesh::quad(glm::vec2(1));
  for (int half = 0; half < 2; ++half) {
    const auto base = uint32_t(mesh->positions.size());
    for (const auto& p : left->positions) mesh->positions.push_back(p + vec3(half ? 0.5f : -0.5f, 0, 0));
    for (uint32_t i : left->indices) mesh->indices.push_back(base + i);
    mesh->submeshes.push_back({uint32_t(half * 6), 6});
  }
  mesh->recompute_bounds();
  auto& r = object("Two", {0, 0, 0}, mesh, nw::Material::create("red", nw::ShaderKind::Unlit, {1, 0, 0, 1}));
  r.set_shared_material(nw::Material::create("green", nw::ShaderKind::Unlit, {0, 1, 0, 1}), 1);
  frame();
  EXPECT_TRUE(reddish(at(kW / 2 - 10, kH / 2)));
  const Rgb g = at(kW / 2 + 10, kH / 2);
  EXPECT_GT(g.g, 200);
  EXPECT_LT(g.r, 30);
  EXPECT_EQ(gl_->stats().draw_calls, 2);
}

TEST_F(GlTest, FogAndSkyFollowRenderSettings) {
  auto& cam = camera();
  // A small wall (fog is worked out at its corners, about as far as its middle).
  nw::SceneObject& wall = object("Wall", {0, 0, 5}, nw::Mesh::quad(glm::vec2(1)),
                                 nw::Material::create("red", nw::ShaderKind::Unlit, {1, 0, 0, 1}))
                              .object();
  nw::RenderSettings& rs = nw::RenderSettings::current();
  rs.fog = true;
  rs.fog_color = {0, 1, 0, 1};
  rs.fog_density = 0.05f;  // exp(-(0.05 * 5)^2) = 0.94 of the colour left
  frame();
  EXPECT_NEAR(centre().r, 240, 4);
  EXPECT_NEAR(centre().g, 15, 4);
  // Under a texture the fog comes out the same (it is split around the texel there).
  auto textured = nw::Material::create("red textured", nw::ShaderKind::Unlit, {1, 0, 0, 1});
  textured->set_main_texture(nw::Texture::solid("white", glm::vec4(1)));
  wall.get<nw::Renderer>()->set_shared_material(textured);
  frame();
  EXPECT_NEAR(centre().r, 240, 4);
  EXPECT_NEAR(centre().g, 15, 4);
  // Four times as far, scaled to cover as much: exp(-(0.05 * 20)^2) = 0.37.
  wall.transform().set_local_position({0, 0, 20});
  wall.transform().set_local_scale(vec3(4));
  frame();
  EXPECT_NEAR(centre().r, 94, 4);
  EXPECT_NEAR(centre().g, 161, 4);
  wall.transform().set_local_position({0, 0, 5});
  wall.transform().set_local_scale(vec3(1));
  rs.fog_density = 1;  // thick: all fog
  frame();
  EXPECT_GT(centre().g, 250);
  EXPECT_LT(centre().r, 5);

  rs.fog = false;
  rs.sky = nw::Material::create("sky", nw::ShaderKind::Sky, {1, 1, 0, 1});
  cam.clear_mode = nw::ClearMode::Sky;
  world().find_by_name("Wall")->transform().set_local_scale(vec3(0.001f));
  frame();
  const Rgb corner = at(2, 2);
  EXPECT_GT(corner.r, 250);
  EXPECT_GT(corner.g, 250);
  EXPECT_LT(corner.b, 5);

  // A floor at the horizon (the camera looks level): the sky above it, the
  // haze (here, without fog, the clear colour) below it, over last frame's sky.
  rs.sky_floor = 0;
  frame();
  const Rgb top = at(2, kH - 3), bottom = at(2, 2);
  EXPECT_GT(top.r, 250);
  EXPECT_LT(top.b, 5);
  EXPECT_NEAR(bottom.r, 26, 3);
  EXPECT_NEAR(bottom.b, 153, 3);
  rs.fog = true;
  frame();
  EXPECT_LT(at(2, 2).r, 5);
  EXPECT_GT(at(2, 2).g, 250);
}

TEST_F(GlTest, TextDrawsInsideItsRectangleAndIn3D) {
  camera({0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1});
  auto& label = rect(canvas(), {40, 90}, {70, 24});
  auto& t = label.add<nw::Text>();
  t.set_text("Hello");
  t.set_font_size(18);
  t.set_alignment(nw::TextAlign::MiddleCenter);
  frame();
  auto lit = [](Rgb c) { return c.r > 128 && c.g > 128 && c.b > 128; };
  // Rectangle spans x 5..75, y 78..102.
  const int inside = count_pixels(lit, 5, 78, 75, 102);
  EXPECT_GT(inside, 40);
  EXPECT_EQ(count_pixels(lit), inside);

  label.set_active(false);
  auto& o3 = world().create("Label3D");
  o3.transform().set_position({0, 0, 4});
  auto& t3 = o3.add<nw::Text3D>();
  t3.set_text("3D");
  t3.set_font_size(10);
  t3.set_alignment(nw::TextAlign::MiddleCenter);
  frame();
  EXPECT_GT(count_pixels(lit), 40);
  const glm::vec2 c = centroid(lit);
  EXPECT_NEAR(c.x, kW / 2.0f, 6);
  EXPECT_NEAR(c.y, kH / 2.0f, 6);
}

TEST_F(GlTest, CanvasSortOrderAndButtonLooks) {
  camera({0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1});
  auto& top = canvas(2);
  auto& under = canvas(1);  // made later, drawn first
  rect(top, {40, 60}, {40, 40}).add<nw::Image>().set_color({1, 0, 0, 1});
  rect(under, {40, 60}, {80, 80}).add<nw::Image>().set_color({0, 0, 1, 1});
  auto& b = rect(top, {120, 60}, {50, 30});
  b.add<nw::Button>();
  frame();
  EXPECT_TRUE(reddish(at(40, 60)));
  EXPECT_GT(at(10, 60).b, 200);
  const Rgb normal = at(120, 60);
  EXPECT_GT(normal.r, 200);  // the default accent face

  pointer_.pos = {120, 60};
  frame();
  const Rgb hover = at(120, 60);
  pointer_.down = true;
  frame();
  const Rgb pressed = at(120, 60);
  EXPECT_GT(hover.g, normal.g);
  EXPECT_LT(pressed.r, normal.r);
  b.get<nw::Button>()->set_interactable(false);
  pointer_.down = false;
  frame();
  EXPECT_LT(at(120, 60).r, normal.r);
}

TEST_F(GlTest, SkyTakesAzimuthAcrossAndElevationUpTheTexture) {
  // Four texels: left / right half of the turn (u), below / above the
  // horizon (v). Looking along +z the view's middle is u = 0.5, its right
  // side larger u, its upper half v above 0.5.
  const uint8_t px[] = {255, 0, 0,   255, 0,   255, 0, 255,   // below: red left, green right
                        0,   0, 255, 255, 255, 255, 0, 255};  // above: blue left, yellow right
  auto tex = nw::Texture::from_pixels("quadrants", 2, 2, std::vector<uint8_t>(px, px + sizeof px));
  tex->filter = nw::TextureFilter::Nearest;
  tex->mipmaps = false;
  nw::RenderSettings::current().sky = nw::Material::create("sky", nw::ShaderKind::Sky);
  nw::RenderSettings::current().sky->set_main_texture(tex);
  camera().clear_mode = nw::ClearMode::Sky;
  frame();
  const Rgb bl = at(kW / 4, kH / 4), br = at(kW * 3 / 4, kH / 4), tl = at(kW / 4, kH * 3 / 4),
            tr = at(kW * 3 / 4, kH * 3 / 4);
  EXPECT_TRUE(bl.r > 250 && bl.g < 5 && bl.b < 5) << int(bl.r) << " " << int(bl.g) << " " << int(bl.b);
  EXPECT_TRUE(br.g > 250 && br.r < 5 && br.b < 5) << int(br.r) << " " << int(br.g) << " " << int(br.b);
  EXPECT_TRUE(tl.b > 250 && tl.r < 5 && tl.g < 5) << int(tl.r) << " " << int(tl.g) << " " << int(tl.b);
  EXPECT_TRUE(tr.r > 250 && tr.g > 250 && tr.b < 5) << int(tr.r) << " " << int(tr.g) << " " << int(tr.b);
}

TEST_F(GlTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  // Made first but deeper: the left-half camera draws after the full one.
  auto& left = camera({0, 0, 0}, {0, 0, 0}, {0, 1, 0, 1});
  left.depth = 2;
  left.viewport = {0, 0, 0.5f, 1};
  camera({0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}).depth = 1;
  frame();
  EXPECT_GT(at(kW / 4, kH / 2).g, 250);
  EXPECT_LT(at(kW / 4, kH / 2).b, 5);
  EXPECT_GT(at(kW * 3 / 4, kH / 2).b, 250);
  EXPECT_EQ(gl_->stats().cameras, 2);
}

// The headset's rig: each eye draws its half of the screen from its own
// place, so a near object sits right of centre for the left eye and left of
// centre for the right one; a world-space panel shows in both.
TEST_F(GlTest, StereoRigDrawsTwoEyesSideBySide) {
  auto& o = world().create("vrCamera");
  o.set_active(false);
  nw::StereoRig& rig = nw::StereoRig::make(world(), o);
  rig.eye_separation = 1;
  rig.follow_device = false;
  for (nw::Camera* eye : {rig.left_eye.get(), rig.right_eye.get()}) {
    eye->clear_mode = nw::ClearMode::Color;
    eye->clear_color = {0.1f, 0.2f, 0.6f, 1};
  }
  o.set_active(true);
  object("Box", {0, 0, 4}, nw::Mesh::box(vec3(0.8f)), nw::Material::create("red", nw::ShaderKind::Unlit, {1, 0, 0, 1}));
  auto& panel = world().create("Panel", &rig.head->object());
  panel.transform().set_local_position({0, -0.9f, 3});
  panel.add<nw::Canvas>().mode = nw::CanvasMode::WorldSpace;
  panel.add<nw::RectTransform>().set_size_delta({1.2f, 0.3f});
  auto& fill = world().create("Fill", &panel);
  auto& rt = fill.add<nw::RectTransform>();
  rt.set_anchors({0, 0}, {1, 1});
  rt.set_size_delta({0, 0});
  fill.add<nw::Image>().set_color({0, 1, 0, 1});
  frame();

  EXPECT_EQ(gl_->stats().cameras, 2);
  const int half = kW / 2;
  auto red_x = [&](int x0) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = x0; x < x0 + half; ++x)
        if (reddish(at(x, y))) sum += x - x0, ++n;
    return n ? sum / n : -1.0;
  };
  const double left = red_x(0), right = red_x(half);
  ASSERT_GE(left, 0);
  ASSERT_GE(right, 0);
  EXPECT_GT(left, half / 2.0 + 3) << "the left eye sees the box to its right";
  EXPECT_LT(right, half / 2.0 - 3) << "the right eye sees it to its left";
  EXPECT_NEAR(left - half / 2.0, half / 2.0 - right, 1.5) << "symmetric about the head";
  auto green = [](Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; };
  EXPECT_GT(count_pixels(green, 0, 0, half, kH), 50);
  EXPECT_GT(count_pixels(green, half, 0, kW, kH), 50);
}

TEST_F(GlTest, WorldSpaceCanvasDrawsInItsPlaneForCamerasOfItsLayer) {
  auto& cam = camera({0, 0, 0}, {0, 0, 0}, {0, 0, 0, 1});
  auto& panel = world().create("Panel");
  panel.transform().set_position({0, 0, 4});
  panel.layer = 3;
  panel.add<nw::Canvas>().mode = nw::CanvasMode::WorldSpace;
  panel.add<nw::RectTransform>().set_size_delta({2, 2});
  auto& fill = world().create("Fill", &panel);
  auto& rt = fill.add<nw::RectTransform>();
  rt.set_anchors({0, 0}, {1, 1});
  rt.set_size_delta({0, 0});
  fill.add<nw::Image>().set_color({1, 0, 0, 1});
  frame();
  EXPECT_TRUE(reddish(centre()));
  EXPECT_FALSE(reddish(at(2, 2)));  // 2 units at distance 4 cover the middle only
  cam.culling_mask = ~(1u << 3);
  frame();
  EXPECT_FALSE(reddish(centre()));
}

TEST_F(GlTest, TextureFilesLoadFromTheContentFolder) {
  const std::string dir = NW_BINARY_DIR;
  std::vector<uint8_t> green;
  for (int i = 0; i < 16; ++i) green.insert(green.end(), {0, 255, 0, 255});
  ASSERT_TRUE(nwa::write_png(dir + "/render_gl_test_tex.png", 4, 4, green));
  gl_->set_content_root(dir);
  camera({0, 0, -1});
  auto mat = nw::Material::create("m", nw::ShaderKind::Unlit);
  mat->set_main_texture(nw::Texture::from_file("file", "render_gl_test_tex.png"));
  object("Quad", {0, 0, 1}, nw::Mesh::quad(glm::vec2(4)), mat);
  frame();
  EXPECT_GT(centre().g, 250);
  EXPECT_LT(centre().r, 5);
  // A missing file draws white rather than nothing.
  mat->set_main_texture(nw::Texture::from_file("missing", "no_such_file.png"));
  frame();
  EXPECT_GT(centre().r, 250);
  EXPECT_GT(centre().g, 250);
}

// A little of everything, also as a picture to look at.
TEST_F(GlTest, DemoScene) {
  resize(640, 360);
  auto& cam = camera({0, 2, -6}, {12, 0, 0});
  cam.object().tag = "MainCamera";
  nw::RenderSettings& rs = nw::RenderSettings::current();
  rs.light_direction = glm::normalize(vec3(0.4f, -1, 0.5f));
  rs.ambient_color = {0.4f, 0.42f, 0.48f, 1};
  rs.fog = true;
  rs.fog_color = {0.7f, 0.78f, 0.88f, 1};
  rs.fog_density = 0.02f;
  std::vector<uint8_t> grad;
  for (int y = 0; y < 16; ++y) {
    const float t = float(y) / 15;
    const vec3 c = glm::mix(vec3(0.75f, 0.82f, 0.92f), vec3(0.2f, 0.45f, 0.85f), t);
    for (int k = 0; k < 3; ++k) grad.push_back(uint8_t(c[k] * 255));
    grad.push_back(255);
  }
  rs.sky = nw::Material::create("sky", nw::ShaderKind::Sky);
  rs.sky->set_main_texture(nw::Texture::from_pixels("sky", 1, 16, grad));
  cam.clear_mode = nw::ClearMode::Sky;

  std::vector<uint8_t> road;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool stripe = (x == 7 || x == 8) && (y % 32) < 16;
      const uint8_t v = stripe ? 240 : uint8_t(70 + (x * 7 + y * 3) % 9);
      road.insert(road.end(), {v, v, stripe ? uint8_t(200) : v, 255});
    }
  auto road_mat = nw::Material::create("road", nw::ShaderKind::Opaque);
  road_mat->set_main_texture(nw::Texture::from_pixels("road", 16, 64, road));
  road_mat->set_texture_scale("_MainTex", {1, 8});
  road_mat->set_texture_offset("_MainTex", {0, 0.3f});
  object("Road", {0, 0, 40}, nw::Mesh::plane({8, 100}), road_mat);
  object("Grass", {0, -0.01f, 40}, nw::Mesh::plane({200, 200}),
         nw::Material::create("grass", nw::ShaderKind::Opaque, {0.3f, 0.6f, 0.25f, 1}));
  auto crate = nw::Material::create("crate", nw::ShaderKind::Opaque, {0.9f, 0.5f, 0.15f, 1});
  auto box = nw::Mesh::box();
  for (int i = 0; i < 12; ++i) {
    auto& r = object("Crate", {i % 2 ? 5.5f : -5.5f, 0.5f, 4.0f + float(i) * 4}, box, crate);
    r.transform().set_euler_angles({0, float(i) * 17, 0});
  }
  auto& bike = object("Bike", {0, 0.6f, 2}, nw::Mesh::box({0.5f, 0.8f, 1.8f}),
                      nw::Material::create("bike", nw::ShaderKind::Opaque, {0.85f, 0.1f, 0.1f, 1}));
  (void)bike;
  object("Glass", {1.5f, 1, 3}, nw::Mesh::box(vec3(1)),
         nw::Material::create("glass", nw::ShaderKind::Transparent, {0.3f, 0.7f, 1, 0.4f}));
  auto& sign = world().create("Sign");
  sign.transform().set_position({-3, 3, 12});
  auto& st = sign.add<nw::Text3D>();
  st.set_text("NITROWAY");
  st.set_font_size(10);
  st.character_size = 0.12f;
  st.set_alignment(nw::TextAlign::MiddleCenter);
  st.set_color({1, 0.9f, 0.2f, 1});

  auto& ui = canvas();
  ui.get<nw::Canvas>()->scale_mode = nw::CanvasScaleMode::ScaleWithScreenSize;
  ui.get<nw::Canvas>()->reference_resolution = {640, 360};
  auto& panel = rect(ui, {110, 300}, {200, 90});
  panel.add<nw::Image>().set_color({0.05f, 0.06f, 0.09f, 0.6f});
  auto& speed = rect(panel, {100, 58}, {180, 40});
  auto& sp = speed.add<nw::Text>();
  sp.set_text("128 km/h");
  sp.set_font_size(30);
  sp.set_alignment(nw::TextAlign::MiddleLeft);
  auto& fuel = rect(panel, {100, 20}, {180, 16});
  fuel.add<nw::ProgressBar>().set_value(0.65f);
  auto& slider = rect(ui, {540, 330}, {160, 24});
  slider.add<nw::Slider>().set_value(0.4f);
  auto& tog = rect(ui, {470, 290}, {30, 30});
  tog.add<nw::Toggle>().set_is_on_silently(true);
  auto& tl = rect(ui, {560, 290}, {110, 30});
  auto& tlt = tl.add<nw::Text>();
  tlt.set_text("Headset");
  tlt.set_font_size(18);
  tlt.set_alignment(nw::TextAlign::MiddleLeft);
  auto& brake = rect(ui, {80, 50}, {120, 56});
  brake.add<nw::Button>();
  auto& bl = brake.add<nw::Text>();
  bl.set_text("BRAKE");
  bl.set_font_size(24);
  bl.set_alignment(nw::TextAlign::MiddleCenter);
  auto& nitro = rect(ui, {560, 50}, {120, 56});
  nitro.add<nw::Button>().set_interactable(false);
  auto& nl = nitro.add<nw::Text>();
  nl.set_text("NITRO");
  nl.set_font_size(24);
  nl.set_alignment(nw::TextAlign::MiddleCenter);
  auto& needle = rect(ui, {320, 40}, {6, 60});
  needle.get<nw::RectTransform>()->set_pivot({0.5f, 0});
  needle.add<nw::Image>().set_color({1, 0.3f, 0.1f, 1});
  needle.transform().set_local_euler_angles({0, 0, -35});
  frame();
  frame();

  const nw::RenderStats& s = gl_->stats();
  EXPECT_GT(s.ui_quads, 20);
  // sky, road, grass, crates, bike, glass, labels, and the interface: one
  // draw per run of quads of one fill and texture
  EXPECT_LE(s.draw_calls, 16);
  if (const char* path = std::getenv("NW_RENDER_DEMO_PNG")) {
    EXPECT_TRUE(nwa::write_png(path, target_.width(), target_.height(), pixels_));
  }
}

// The whole window loop: a hidden window, frames in real time, the
// screenshot read back from the window's own framebuffer.
TEST(DesktopLoop, WritesTheScreenshotThenQuits) {
  if (!nwtest::has_display()) NW_NO_DISPLAY("no display");
  nw::World w;
  w.add_module<nw::VisibilityModule>();
  auto& cam = w.create("Camera").add<nw::Camera>();
  cam.clear_mode = nw::ClearMode::Color;
  cam.clear_color = {0, 0, 1, 1};
  auto& box = w.create("Box");
  box.transform().set_position({0, 0, 4});
  auto& r = box.add<nw::Renderer>();
  r.set_mesh(nw::Mesh::box());
  r.set_shared_material(nw::Material::create("red", nw::ShaderKind::Unlit, {1, 0, 0, 1}));

  nwa::DesktopOptions o;
  o.visible = false;
  o.vsync = false;
  o.width = 200;
  o.height = 100;
  o.screenshot_path = std::string(NW_BINARY_DIR) + "/render_gl_test_shot.png";
  o.screenshot_after = 0.05;
  std::remove(o.screenshot_path.c_str());
  int frames = 0;
  nwa::DesktopHooks hooks;
  hooks.before_frame = [&] { return ++frames < 1000; };
  const int status = nwa::run_desktop(o, w, hooks);
  nw::Screen::reset();
  if (status == nwa::kDesktopUnavailable) NW_NO_DISPLAY("no GL ES 3 window");
  EXPECT_EQ(status, 0);
  EXPECT_LT(frames, 1000);  // quit by the screenshot, not by the hook
  EXPECT_GT(w.time().frame, 1u);
  int pw = 0, ph = 0;
  std::vector<uint8_t> png;
  ASSERT_TRUE(nw::load_image_file(o.screenshot_path, pw, ph, png));
  ASSERT_EQ(pw, 200);
  ASSERT_EQ(ph, 100);
  auto px = [&](int x, int y) { return &png[(size_t(y) * 200 + size_t(x)) * 4]; };
  EXPECT_GT(px(100, 50)[0], 200);  // the box
  EXPECT_LT(px(100, 50)[2], 50);
  EXPECT_GT(px(3, 3)[2], 200);  // the clear colour
  EXPECT_LT(px(3, 3)[0], 50);
}

// ---------------------------------------------------------------- text layout (no GL)

class TextLayoutTest : public ::testing::Test {
 protected:
  nw::Font& font = nw::Font::embedded();
  nw::TextLayouter lay;
  std::vector<nw::GlyphQuad> quads;
  nw::TextBlock run(std::string_view s, nw::TextLayoutOptions o) {
    quads.clear();
    return lay.layout(font, s, o, quads);
  }
};

TEST_F(TextLayoutTest, TheEmbeddedFontLoads) {
  ASSERT_TRUE(font.loaded());
  EXPECT_GT(font.ascent(), 0.5f);
  EXPECT_LT(font.descent(), 0);
  EXPECT_TRUE(font.has_glyph(0x2714));  // the toggle's check mark
  EXPECT_TRUE(font.glyph('A').visible);
  EXPECT_FALSE(font.glyph(' ').visible);
  EXPECT_GT(font.glyph(' ').advance, 0);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
  struct Case {
    nw::TextAlign a;
    int col, row;  // 0 left / top, 1 centre, 2 right / bottom
  } cases[] = {
      {nw::TextAlign::UpperLeft, 0, 0},  {nw::TextAlign::MiddleCenter, 1, 1}, {nw::TextAlign::LowerRight, 2, 2},
      {nw::TextAlign::UpperRight, 2, 0}, {nw::TextAlign::LowerLeft, 0, 2},
  };
  const glm::vec2 box(300, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.a));
    nw::TextLayoutOptions o;
    o.size = 20;
    o.box = box;
    o.align = c.a;
    const nw::TextBlock b = run("Ride on", o);
    const float w = b.max.x - b.min.x, h = b.max.y - b.min.y;
    ASSERT_GT(w, 40);
    EXPECT_NEAR(b.min.x, c.col * (box.x - w) / 2, 0.01f);
    EXPECT_NEAR(b.max.y, box.y - c.row * (box.y - h) / 2, 0.01f);
    for (const auto& q : quads) {  // glyphs stay around the block
      EXPECT_GE(q.min.x, b.min.x - 3);
      EXPECT_LE(q.max.x, b.max.x + 3);
    }
  }
  // No box: the alignment is an anchor at the origin.
  nw::TextLayoutOptions o;
  o.size = 10;
  o.align = nw::TextAlign::MiddleCenter;
  const nw::TextBlock b = run("Anchor", o);
  EXPECT_NEAR(b.min.x + b.max.x, 0, 0.01f);
  EXPECT_NEAR(b.min.y + b.max.y, 0, 0.01f);
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
  struct Case {
    const char* text;
    float box_w;
    bool wrap;
    int lines;
  } cases[] = {
      {"one line", 0, true, 1},
      {"two\nlines", 0, true, 2},
      {"trailing\n", 0, true, 2},
      {"wrap these words", 60, true, 3},   // each word alone fits, two do not
      {"wrap these words", 60, false, 1},  // unless wrapping is off
      {"unbreakable", 10, true, 1},        // a word wider than the box stays whole
      {"a  b", 1000, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    nw::TextLayoutOptions o;
    o.size = 16;
    o.box = {c.box_w, 200};
    o.wrap = c.wrap;
    EXPECT_EQ(run(c.text, o).lines, c.lines);
  }
  nw::TextLayoutOptions o;
  o.size = 16;
  const glm::vec2 one = lay.measure(font, "x", o), two = lay.measure(font, "x\nx", o);
  EXPECT_NEAR(two.y - one.y, font.line_height() * 16, 0.01f);
}

TEST_F(TextLayoutTest, Utf8AndBadBytesStillDraw) {
  nw::TextLayoutOptions o;
  run("\xC3\xA9t\xC3\xA9", o);  // "été"
  EXPECT_EQ(quads.size(), 3u);
  run("a\xFF"
      "b\xE2\x82",
      o);                       // a stray byte and a cut-off sequence
  EXPECT_EQ(quads.size(), 4u);  // a, U+FFFD, b, U+FFFD
  run("\xE2\x9C\x93", o);       // the check mark
  EXPECT_EQ(quads.size(), 1u);
}

TEST(FrameTimes, MedianAndP99) {
  std::vector<double> s;
  for (int i = 1; i <= 100; ++i) s.push_back(i / 1000.0);  // 1..100 ms
  const nwa::FrameTimeSummary r = nwa::summarize_frame_times(s);
  EXPECT_EQ(r.frames, 100u);
  EXPECT_NEAR(r.median_ms, 50.5, 1e-9);
  EXPECT_NEAR(r.p99_ms, 99, 1e-9);
  EXPECT_NEAR(r.max_ms, 100, 1e-9);
  EXPECT_EQ(nwa::summarize_frame_times({}).frames, 0u);
}

}  // namespace
