/*
 * Checks materials, the renderers that use them, and the ambient light derived from a sky
 * material, by setting state through the public calls and reading it back. Materials are tested
 * alone first, then in renderer slots, where asking for an instance swaps a shared material for a
 * private copy. Bounds are tested against a table of transforms with boxes worked out by hand. The
 * ambient test changes process-wide settings, so it resets them at both ends, while the renderer
 * tests work in a world of their own.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

namespace {

// Non-fatal checks, so a mismatch on x still lets y and z report. The tolerance absorbs rounding
// from rotation and averaging.
void expect_vec_near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MaterialTest, TexturePropertiesByName) {
  auto tex = nw::Texture::solid("grey", glm::vec4(0.5f));
  nw::Material m("road");
  EXPECT_EQ(m.texture_offset("_MainTex"), glm::vec2(0)) << "a missing property reads as no offset";
  EXPECT_EQ(m.texture_scale("_DetailTex"), glm::vec2(1));
  EXPECT_EQ(m.main_texture(), nullptr);

  m.set_main_texture(tex);
  m.set_texture_offset("_MainTex", {0.25f, 3});
  m.set_texture_offset("_DetailTex", {-1, 0});
  m.set_texture_scale("_DetailTex", {4, 4});
  EXPECT_EQ(m.texture("_MainTex"), tex);
  EXPECT_EQ(m.texture_offset("_MainTex"), glm::vec2(0.25f, 3));
  EXPECT_EQ(m.texture_offset("_DetailTex"), glm::vec2(-1, 0)) << "each property keeps its own offset";
  EXPECT_EQ(m.texture_scale("_DetailTex"), glm::vec2(4, 4));
  EXPECT_EQ(m.texture_scale("_MainTex"), glm::vec2(1));
  // _DetailTex counts although it has only an offset and a scale and was never given a texture.
  EXPECT_EQ(m.texture_properties().size(), 2u);

  // Offsets keep growing: the texture repeats instead of clamping.
  m.set_texture_offset("_MainTex", {1e4f, 0});
  EXPECT_EQ(m.texture_offset("_MainTex").x, 1e4f);
  EXPECT_EQ(tex->wrap, nw::TextureWrap::Repeat);

  auto copy = m.clone();
  copy->set_texture_offset("_MainTex", {7, 7});
  EXPECT_EQ(m.texture_offset("_MainTex"), glm::vec2(1e4f, 0)) << "a clone has its own properties";
  EXPECT_EQ(copy->main_texture(), tex) << "but shares the textures";
  EXPECT_EQ(copy->name, "road (Instance)");

  EXPECT_EQ(nw::Material("sky", nw::ShaderKind::Sky).render_queue(), 1000);
  EXPECT_LT(nw::Material("a").render_queue(), nw::Material("b", nw::ShaderKind::Transparent).render_queue());
  // An explicit queue overrides the one from the shader kind; a negative value removes the
  // override.
  m.set_render_queue(2999);
  EXPECT_EQ(m.render_queue(), 2999);
  m.set_render_queue(-1);
  EXPECT_EQ(m.render_queue(), 2000) << "back to the shader's queue";
}

// GoogleTest builds a new fixture for each test, so objects made in one test are absent from the
// next.
class RendererTest : public ::testing::Test {
 protected:
  nw::World world;
};

TEST_F(RendererTest, OwnMaterialInstanceIsMadeOnceAndLeavesTheSharedOneAlone) {
  auto shared = nw::Material::create("road");
  auto other = nw::Material::create("kerb");
  auto& a = world.create("a").add<nw::Renderer>();
  auto& b = world.create("b").add<nw::Renderer>();
  a.set_shared_materials({shared, other});
  b.set_shared_material(shared);

  // inst is a reference, so the checks that use it come before slot 1 is reassigned; don't rely on
  // it naming the old instance after that.
  const nw::MaterialRef& inst = a.material_instance(1);
  ASSERT_NE(inst, nullptr);
  EXPECT_NE(inst, other);
  EXPECT_EQ(a.material_instance(1), inst) << "later requests return the same instance";
  inst->set_texture_offset("_MainTex", {0.5f, 0});
  EXPECT_EQ(other->texture_offset("_MainTex"), glm::vec2(0));
  EXPECT_EQ(a.shared_material(0), shared) << "other slots stay shared";
  EXPECT_TRUE(a.owns_material(1));
  EXPECT_FALSE(a.owns_material(0));

  // This call gives slot 0 its own instance, so the checks that slot 0 is still shared must come
  // earlier.
  a.material_instance(0)->color = glm::vec4(1, 0, 0, 1);
  EXPECT_EQ(shared->color, glm::vec4(1)) << "the shared material and its other users see no change";
  EXPECT_EQ(b.shared_material(), shared);

  EXPECT_EQ(a.material_instance(2), nullptr) << "out of range";
  EXPECT_EQ(a.shared_material(5), nullptr);

  // A clone shares the source's current materials until it asks for its own.
  auto& c = *world.clone(a.object()).get<nw::Renderer>();
  // The clone starts with the instance a was using, not with the original "kerb" material, and
  // doesn't count as its owner.
  EXPECT_EQ(c.shared_material(1), inst);
  EXPECT_FALSE(c.owns_material(1));
  EXPECT_NE(c.material_instance(1), inst);

  a.set_shared_material(other, 1);
  EXPECT_EQ(a.shared_material(1), other);
  EXPECT_NE(a.material_instance(1), other) << "a newly shared slot is instanced again";

  // An empty slot gets a plain material of its own.
  auto& d = world.create("d").add<nw::Renderer>();
  // One slot holding null, which differs from an index past the end: that returns null and creates
  // nothing.
  d.set_shared_materials({nullptr});
  ASSERT_NE(d.material_instance(0), nullptr);
}

TEST_F(RendererTest, WorldBoundsFollowTheTransform) {
  struct Case {
    const char* name;
    glm::vec3 pos, euler, scale;
    bool explicit_box;
    glm::vec3 min, max;
  };
  // Mesh: a 2 x 2 x 4 box (half extents 1, 1, 2). Explicit box: 0..1 on each axis.
  const Case cases[] = {
      {"placed", {10, 0, 5}, {0, 0, 0}, {1, 1, 1}, false, {9, -1, 3}, {11, 1, 7}},
      {"turned 90 about y", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, false, {-2, -1, -1}, {2, 1, 1}},
      {"scaled", {0, 1, 0}, {0, 0, 0}, {2, 3, 0.5f}, false, {-2, -2, -1}, {2, 4, 1}},
      {"explicit box", {5, 5, 5}, {0, 0, 0}, {2, 2, 2}, true, {5, 5, 5}, {7, 7, 7}},
  };
  // Turning 90 degrees swaps the x and z half extents, 1 and 2. Scaling by (2, 3, 0.5) gives half
  // extents (2, 3, 1), so with the centre at y = 1 the box spans y from -2 to 4.
  auto mesh = nw::Mesh::box({2, 2, 4});
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto& o = world.create(k.name);
    o.transform().set_position(k.pos);
    o.transform().set_rotation(nw::euler(k.euler));
    o.transform().set_local_scale(k.scale);
    auto& r = o.add<nw::Renderer>();
    r.set_mesh(mesh);
    // The explicit box wins over the mesh already set: 0..1 scaled by 2 and moved by 5 gives 5..7,
    // where the mesh would give 3..7 on x.
    if (k.explicit_box) r.set_local_bounds({glm::vec3(0), glm::vec3(1)});
    const nw::Aabb b = r.world_bounds();
    expect_vec_near(b.min, k.min);
    expect_vec_near(b.max, k.max);
  }
  // With no mesh and no explicit box, the bounds shrink to a point at the object's position.
  auto& bare = world.create("bare");
  bare.transform().set_position({3, 4, 5});
  const nw::Aabb b = bare.add<nw::Renderer>().world_bounds();
  expect_vec_near(b.min, {3, 4, 5});
  expect_vec_near(b.max, {3, 4, 5});
}

TEST(RenderSettingsTest, AmbientFollowsTheSkysColourAndTextures) {
  nw::RenderSettings::reset();
  auto& s = nw::RenderSettings::current();
  // Copied by value; a reference would follow the recompute and make the comparison pass
  // regardless.
  const glm::vec4 before = s.ambient_color;
  s.recompute_ambient_from_sky();
  EXPECT_EQ(s.ambient_color, before) << "no sky: ambient unchanged";

  // Red and blue halves average to (0.5, 0, 0.5); the sky tints it.
  auto tex = nw::Texture::from_pixels("sky", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
  s.sky = nw::Material::create("dusk", nw::ShaderKind::Sky, glm::vec4(0.5f, 1, 1, 1));
  s.sky->set_main_texture(tex);
  // This texture must not affect the average. Counted as black with equal weight, it would halve
  // the expected result to (0.125, 0, 0.25).
  s.sky->set_texture("_Unloaded", nw::Texture::from_file("far", "sky/far.png"));
  s.recompute_ambient_from_sky();
  expect_vec_near(glm::vec3(s.ambient_color), {0.25f, 0, 0.5f}, 1e-3f);
  EXPECT_EQ(s.ambient_color.a, 1);

  // The alpha of 0.5 shows that ambient alpha is set to 1 and not taken from the sky colour.
  s.sky = nw::Material::create("plain", nw::ShaderKind::Sky, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
  s.recompute_ambient_from_sky();
  EXPECT_EQ(s.ambient_color, glm::vec4(0.2f, 0.4f, 0.6f, 1)) << "colour alone without textures";
  nw::RenderSettings::reset();
}

}  // namespace
