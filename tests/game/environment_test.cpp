// The ride's environment choice and the interface camera fit to the screen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "game/frontend/environment_picker.h"
#include "game/frontend/ui_camera_fit.h"

namespace {

constexpr int kEnvironments = 5;

// A ride scene's environment picker with five hidden environments, five
// hidden backdrops and five skies of different colours.
struct RideStart {
  nw::World w;
  GenerateRM* gen = nullptr;
  std::vector<nw::SceneObject*> envs, planes;

  RideStart() {
    gen = &w.create("Environments").add<GenerateRM>();
    for (int i = 0; i < kEnvironments; ++i) {
      auto& env = w.create("RM" + std::to_string(i));
      auto& plane = w.create("Sky" + std::to_string(i));
      env.set_active(false);
      plane.set_active(false);
      envs.push_back(&env);
      planes.push_back(&plane);
      gen->RMS.push_back(&env);
      gen->skyboxPlane.push_back(&plane);
      auto sky = nw::Material::create("sky", nw::ShaderKind::Sky, {0.5f, 1, 1, 1});
      sky->set_main_texture(nw::Texture::solid("sky", {0.2f * float(i + 1), 0.4f, 0.8f, 1}));
      gen->skies.push_back(sky);
    }
  }
  // Seeds the world so that its first draw from 0..23 is `first`.
  void first_draw(int first) {
    uint64_t seed = 1;
    while (nw::Random(seed).range(0, 24) != first) ++seed;
    w.random().reseed(seed);
  }
  // The environment shown, checking its backdrop is the only one shown too.
  int shown() const {
    int found = -1;
    for (int i = 0; i < kEnvironments; ++i) {
      EXPECT_EQ(envs[size_t(i)]->active_self(), planes[size_t(i)]->active_self()) << "backdrop " << i;
      if (envs[size_t(i)]->active_self()) {
        EXPECT_EQ(found, -1) << "more than one environment shown";
        found = i;
      }
    }
    return found;
  }
};

TEST(EnvironmentChoiceTest, DrawOfFifteenPicksEnvironmentTwoWithItsSky) {
  RideStart r;
  r.first_draw(15);
  r.w.step_frame(1.0 / 60);
  EXPECT_EQ(GenerateRM::lastRandom, 15);
  EXPECT_EQ(r.gen->index, 15);
  EXPECT_EQ(r.shown(), 2);
  nw::RenderSettings& rs = nw::RenderSettings::current();
  EXPECT_EQ(rs.sky, r.gen->skies[2]);
  // Ambient: the sky's colour times its texture (0.6, 0.4, 0.8).
  EXPECT_NEAR(rs.ambient_color.r, 0.3f, 0.01f);
  EXPECT_NEAR(rs.ambient_color.g, 0.4f, 0.01f);
  EXPECT_NEAR(rs.ambient_color.b, 0.8f, 0.01f);
}

// A draw equal to the last ride's is drawn again once, from 0 to 3 (the
// last environment's index is out of that redraw's range), and not
// compared again; any other draw stands.
TEST(EnvironmentChoiceTest, RepeatOfTheLastDrawIsRedrawnOnce) {
  struct Case {
    const char* what;
    int last, first;
    bool redraw;
  } cases[] = {
      {"first ride after launch, first draw 0", 0, 0, true},
      {"same as last ride", 7, 7, true},
      {"top of the range", 23, 23, true},
      {"different from last ride", 5, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<int> redraws;
    uint64_t seed = 1;
    for (int found = 0; found < 40; ++seed) {
      if (nw::Random(seed).range(0, 24) != c.first) continue;
      ++found;
      RideStart r;
      GenerateRM::lastRandom = c.last;
      r.w.random().reseed(seed);
      nw::Random peek = r.w.random();
      peek.range(0, 24);
      const int expected = c.redraw ? peek.range(0, kEnvironments - 1) : c.first;
      r.w.step_frame(1.0 / 60);
      ASSERT_EQ(GenerateRM::lastRandom, expected);
      EXPECT_EQ(r.shown(), r.gen->randArray[size_t(expected)]);
      if (c.redraw) redraws.insert(expected);
    }
    if (c.redraw) {
      EXPECT_EQ(redraws, (std::set<int>{0, 1, 2, 3}));  // a repeat of the last ride's 0 included
    }
  }
}

TEST(InterfaceCameraFitTest, KnownAspectsGetTheirSize) {
  struct Case {
    int w, h;
    float size;
  } cases[] = {
      {1024, 768, 12},  // 4:3 rounds to 1.33
      {1920, 1080, 7},  // 16:9 is 1.78: left as set
      {1500, 1000, 10.55f}, {1700, 1000, 9.5f},
      {1280, 800, 7},       {265, 200, 7},  // 1.325: the half goes to the even 1.32, not 1.33
      {267, 200, 7},                        // 1.335 goes to 1.34
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    nw::World w;
    nw::Screen::set_size(c.w, c.h);
    auto& cam_obj = w.create("UICamera");
    auto& cam = cam_obj.add<nw::Camera>();
    cam.orthographic = true;
    cam.orthographic_size = 7;
    cam_obj.add<setUICamerScale>().cam = &cam;
    w.step_frame(1.0 / 60);
    EXPECT_FLOAT_EQ(cam.orthographic_size, c.size);
  }
}

}  // namespace
