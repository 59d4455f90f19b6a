// The procedural art: meshes well formed and facing outward, models with
// the parts the ride moves, sizes that fit the road, shared meshes, and
// textures that tile and carry their markings where the road expects them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/art/art_cache.h"
#include "content/art/bikes.h"
#include "content/art/dashboard.h"
#include "content/art/effects.h"
#include "content/art/environments.h"
#include "content/art/materials.h"
#include "content/art/mesh_builder.h"
#include "content/art/pickups.h"
#include "content/art/props.h"
#include "content/art/road.h"
#include "content/art/shapes.h"
#include "content/art/vehicles.h"
#include "content/textures/ground_textures.h"
#include "content/textures/hud_textures.h"
#include "content/textures/object_textures.h"
#include "content/textures/sky_textures.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace {

using namespace nwc::art;
using glm::vec3;

// Builds the game's art from code in short-lived worlds and judges it by measurement, with no
// stored pictures to compare against. The helpers below collect the renderers under a node to join
// their bounds or count their triangles, and find parts by name. The tests go from bare
// MeshBuilder solids to whole models held against a table of sizes, then to the nodes, wheels and
// shared meshes that moving parts rely on, and end with textures sampled pixel by pixel. Nodes
// belong to the world local to each test, so pointers to them must not outlive it.
nw::Aabb world_bounds_of(nw::SceneObject& root) {
  std::vector<nw::Renderer*> rs;
  root.get_all_in_children(rs, true);
  nw::Aabb b;
  for (auto* r : rs) b.grow(r->world_bounds());
  return b;
}

// A mesh used by two renderers counts twice, so the sum is what gets drawn and not what is stored.
size_t triangles_under(nw::SceneObject& root) {
  std::vector<nw::Renderer*> rs;
  root.get_all_in_children(rs, true);
  size_t n = 0;
  for (auto* r : rs) n += r->mesh()->indices.size() / 3;
  return n;
}

// Gives null when the name is not found, so a caller can report the missing part itself.
nw::SceneObject* child(nw::SceneObject& o, const char* name) {
  nw::Transform* t = o.transform().find(name);
  return t ? &t->object() : nullptr;
}

// A wheel turns in place: centred on its node, round about x.
void expect_wheel(nw::SceneObject* wheel, const std::string& who) {
  // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
  ASSERT_NE(wheel, nullptr) << who;
  auto* r = wheel->get<nw::Renderer>();
  ASSERT_NE(r, nullptr) << who;
  // Mesh bounds are in the node's own space, so a centre at zero means that the axle passes
  // through the node's origin and the wheel spins without wobbling. The 0.035 used below comes
  // from the 12-sided case: the middle of a flat lies at cos 15° = 0.966 of the radius, 3.4 %
  // short.
  const nw::Aabb b = r->mesh()->bounds;
  EXPECT_LT(glm::length(b.center()), 1e-3f) << who;
  // Round to within the polygon's flats (12 or more sides).
  EXPECT_NEAR(b.extents().y, b.extents().z, 0.035f * b.extents().y) << who;
  // The wheel must hang below another node, so that it can spin without turning the rest of the
  // model.
  EXPECT_NE(wheel->parent(), nullptr) << who;
}

TEST(ArtMeshTest, PrimitivesAreClosedOutwardFacingSolids) {
  // Shapes added here must be convex. A hollow one can have correct faces that still look towards
  // the average point, and would fail the direction check.
  struct Case {
    const char* what;
    std::function<void(MeshBuilder&)> build;
  } cases[] = {
      {"box",
       [](MeshBuilder& b) {
         b.box(vec3(0), {1, 2, 3});
       }},
      {"tapered box",
       [](MeshBuilder& b) {
         b.tapered_box(-1, 1, {0, 0, 2, 2}, {0.2f, -0.1f, 1, 0.5f});
       }},
      {"wedge",
       [](MeshBuilder& b) {
         b.wedge(vec3(0), {1, 1, 2});
       }},
      {"prism",
       [](MeshBuilder& b) {
         // The profile is listed counter-clockwise, and its five corners form a convex outline, as
         // the direction check needs.
         b.prism({{-1, -0.5f}, {1, -0.5f}, {1, 0.2f}, {0.3f, 0.6f}, {-1, 0.5f}}, 0.5f, -0.5f);
       }},
      {"cylinder",
       [](MeshBuilder& b) {
         b.cylinder({0, -1, 0}, {0, 1, 0}, 0.5f, 0.5f, 12);
       }},
      {"cone",
       [](MeshBuilder& b) {
         // A radius of 0 closes the end to a point. Triangles collapsed there would have no area
         // and fail the strict comparison below.
         b.cylinder({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 0, 9);
       }},
      {"slanted frustum",
       [](MeshBuilder& b) {
         b.cylinder({-1, -1, -1}, {1, 1, 1}, 0.4f, 0.2f, 7);
       }},
      {"sphere",
       [](MeshBuilder& b) {
         b.sphere(vec3(0), {1, 0.5f, 2}, 10, 6);
       }},
      {"capsule",
       [](MeshBuilder& b) {
         b.capsule({0, 0, -1}, {0, 0, 1}, 0.3f, 8);
       }},
      {"mirrored box",
       [](MeshBuilder& b) {
         // Scaling x by -1 reverses the winding of each triangle, so the builder has to turn them
         // back or the whole box would face inwards.
         b.set_transform(glm::scale(glm::mat4(1), vec3(-1, 1, 1)));
         b.box(vec3(0), vec3(1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshBuilder b(c.what);
    c.build(b);
    nw::MeshRef m = b.build();
    EXPECT_EQ(mesh_problem(*m), "");
    vec3 centre(0);
    // An average of the corners lies inside a convex solid even when some positions are stored
    // several times, as for corners with separate normals.
    for (const vec3& p : m->positions) centre += p / float(m->positions.size());
    // Every face looks away from the middle of the (convex) solid.
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      const vec3 a = m->positions[m->indices[t]], p = m->positions[m->indices[t + 1]],
                 q = m->positions[m->indices[t + 2]];
      // The order of the factors sets the winding. For a = (0,0,0), p = (1,0,0) and q = (0,1,0)
      // the result is (0,0,-1), so a front face has its corners clockwise when seen from outside.
      // The length is twice the area, so a triangle without area gives 0 and fails too.
      const vec3 outward = glm::cross(q - a, p - a);  // front faces' outward normal
      ASSERT_GT(glm::dot(outward, (a + p + q) / 3.0f - centre), 0) << "triangle " << t / 3;
    }
  }
}

// Builds everything first and measures afterwards in one loop, so a new model needs just a row
// with its limits. The models overlap at the same place, which does no harm because bounds are
// taken under each model's own root.
TEST(ArtMeshTest, EveryModelIsWellFormedAndPlausiblySized) {
  nw::World w;
  auto& root = w.create("root");
  struct Built {
    std::string what;
    nw::SceneObject* root;
    vec3 min_size, max_size;  // of the world bounds, metres
  };
  std::vector<Built> built;
  for (int i = 0; i < kBikeCount; ++i)
    built.push_back(
        {"bike " + std::to_string(i), build_bike_model(w, root, i).root, {0.5f, 1.2f, 1.9f}, {1.3f, 1.8f, 2.7f}});
  for (int i = 0; i < vehicle_variant_count(); ++i) {
    // The limits follow the size the vehicle declares, so a new variant needs no numbers here. A
    // declared width of 2 m may measure from 1.8 to 2.5 m; width gets the most room of the three
    // axes.
    const vec3 s = vehicle_info(i).size;
    built.push_back({vehicle_info(i).name, build_vehicle_model(w, root, i).root, s * vec3(0.9f, 0.85f, 0.9f),
                     s * vec3(1.25f, 1.15f, 1.1f)});
  }
  built.push_back({"coin", &build_coin(w, root), {0.8f, 0.8f, 0.05f}, {1, 1, 0.15f}});
  built.push_back({"magnet", &build_magnet(w, root), {0.5f, 0.6f, 0.1f}, {1, 1.2f, 0.4f}});
  built.push_back({"nitrous", &build_nitrous_bottle(w, root), {0.2f, 0.8f, 0.2f}, {0.6f, 1.3f, 0.6f}});
  for (int tag : {25, 50, 100})
    built.push_back(
        {"dynamite " + std::to_string(tag), &build_dynamite(w, root, tag), {0.1f, 0.5f, 0.1f}, {0.6f, 1, 0.6f}});
  built.push_back({"fuel can", &build_fuel_can(w, root), {0.3f, 0.4f, 0.1f}, {0.7f, 0.8f, 0.4f}});
  built.push_back({"explosion", build_explosion(w, root).root, {1.5f, 1.5f, 1.5f}, {3.5f, 3.5f, 3.5f}});
  built.push_back({"smoke", &build_brake_smoke(w, root), {0.5f, 0.5f, 1}, {3, 3, 4}});
  built.push_back({"flame", &build_nitrous_flame(w, root), {0.1f, 0.1f, 0.8f}, {0.4f, 0.4f, 1.2f}});
  built.push_back({"speed lines", &build_speed_lines(w, root), {4, 4, 20}, {12, 12, 45}});
  // A lower limit of 0 admits a mesh without depth, and the upper limit of 0.01 insists on it. The
  // flat dashboard parts and the road's height are treated the same way.
  built.push_back({"wave", &build_nitrous_wave(w, root), {1.9f, 1.9f, 0}, {2.1f, 2.1f, 0.01f}});
  for (int k = 0; k < kTreeKindCount; ++k)
    built.push_back({"tree " + std::to_string(k), &build_tree(w, root, TreeKind(k)), {1, 5, 1}, {6, 11, 6}});
  for (int k = 0; k < 3; ++k)
    built.push_back(
        {"rock " + std::to_string(k), &build_rock(w, root, k, k == 1), {0.7f, 0.4f, 0.7f}, {3.5f, 2.5f, 3}});
  built.push_back({"cactus", &build_cactus(w, root), {1, 4, 0.4f}, {3, 6, 1}});
  built.push_back({"lamp", &build_street_lamp(w, root, true), {1.5f, 7, 0.3f}, {5, 10.5f, 4}});
  built.push_back({"building", &build_building(w, root, 2, true), {9, 12, 9}, {20, 60, 18}});
  built.push_back({"road", &build_road_block(w, root, 50), {19.9f, 0, 49.9f}, {20.1f, 0.01f, 50.1f}});
  // The expected width of about 220 agrees with 100 of ground on each side of a 20 wide road.
  // Along z the model may reach 10 beyond the strip's length of 60, which leaves room for props
  // that overhang its ends.
  StripSize strip;
  strip.length = 60;
  strip.ground_width = 100;
  for (int e = 0; e < kEnvironmentCount; ++e) {
    built.push_back({environment_name(Environment(e)),
                     &build_environment(w, root, Environment(e), strip),
                     {219, 0, 59.9f},
                     {221, 80, 70}});
    // The 800 given here is half the width, so the backdrop measures about 1600 across in x and z,
    // and 150 is its full height.
    built.push_back({std::string("backdrop ") + environment_name(Environment(e)),
                     &build_sky_backdrop(w, root, Environment(e), 800, 150),
                     {1590, 149, 1590},
                     {1610, 151, 1610}});
  }
  built.push_back({"dial", &build_dial(w, root, true, 1), {0.99f, 0.99f, 0}, {1.01f, 1.01f, 0.01f}});
  built.push_back({"needle", &build_needle(w, root, 1), {0.08f, 1.1f, 0}, {0.3f, 1.3f, 0.01f}});
  built.push_back({"digit", &build_digit(w, root, 1), {0.49f, 0.99f, 0}, {0.51f, 1.01f, 0.01f}});
  built.push_back(
      {"button", &build_hud_button(w, root, ButtonKind::Nitrous, 2), {1.99f, 1.99f, 0}, {2.01f, 2.01f, 0.01f}});

  for (const Built& b : built) {
    SCOPED_TRACE(b.what);
    std::vector<nw::Renderer*> rs;
    b.root->get_all_in_children(rs, true);
    // Without a renderer there would be no bounds to speak of, and the loop over meshes would pass
    // without checking one.
    ASSERT_FALSE(rs.empty());
    for (auto* r : rs) {
      ASSERT_TRUE(r->mesh());
      EXPECT_EQ(mesh_problem(*r->mesh()), "") << r->object().name;
      // A submesh takes the material with its own index, so fewer materials than submeshes would
      // leave part of the model without one. Extra materials are allowed.
      EXPECT_GE(r->material_count(), r->mesh()->submesh_count()) << r->object().name;
      for (const auto& m : r->shared_materials()) EXPECT_TRUE(m) << r->object().name;
    }
    const vec3 size = world_bounds_of(*b.root).max - world_bounds_of(*b.root).min;
    // Compares the full size on each axis but not the position, so a model that is displaced but
    // has the right size passes here.
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(size[k], b.min_size[k]) << "axis " << k;
      EXPECT_LE(size[k], b.max_size[k]) << "axis " << k;
    }
  }
}

TEST(ArtModelTest, BikesAreSixDistinctRidersOnSpinningWheels) {
  nw::World w;
  auto& root = w.create("root");
  // Sets drop duplicates: if two bikes shared a frame mesh or a paint colour, the set would end up
  // smaller than kBikeCount.
  std::set<const nw::Mesh*> frames;
  // The colour is stored as a vector of floats because std::set needs an ordering, which glm's
  // vectors do not provide.
  std::set<std::vector<float>> paints;
  for (int i = 0; i < kBikeCount; ++i) {
    const std::string who = "bike " + std::to_string(i);
    BikeModel m = build_bike_model(w, root, i);
    ASSERT_NE(m.lean, nullptr);
    EXPECT_EQ(m.lean, child(*m.root, "Lean"));
    // The parts are looked up under Lean and not under the root, so tipping that one node tilts
    // the rider, wheels and exhaust together.
    for (const char* part : {"Frame", "Rider", "Helmet", "FrontWheel", "RearWheel", "ExhaustTip", "RearContact"})
      EXPECT_NE(child(*m.lean, part), nullptr) << who << " " << part;
    expect_wheel(m.front_wheel, who);
    expect_wheel(m.rear_wheel, who);
    // The front wheel has the larger z, so the bike faces along +z.
    EXPECT_GT(m.front_wheel->transform().local_position().z, m.rear_wheel->transform().local_position().z) << who;
    // Tyres on the ground: the axle's height is the wheel's radius.
    EXPECT_NEAR(m.front_wheel->transform().local_position().y,
                m.front_wheel->get<nw::Renderer>()->mesh()->bounds.extents().y, 1e-3f);
    EXPECT_LT(triangles_under(*m.root), 3000u) << who;
    // The camera switches the rider's look on these two shared materials.
    EXPECT_EQ(m.helmet->get<nw::Renderer>()->shared_material(), helmet_material(w)) << who;
    EXPECT_EQ(m.rider->get<nw::Renderer>()->shared_material(), rider_material(w)) << who;
    // Compares mesh pointers, so this shows that each bike has a frame mesh of its own, not how
    // much the shapes differ.
    frames.insert(m.frame->get<nw::Renderer>()->mesh().get());
    const glm::vec4 p = bike_look(i).paint;
    paints.insert({p.r, p.g, p.b});
  }
  EXPECT_EQ(frames.size(), size_t(kBikeCount));
  EXPECT_EQ(paints.size(), size_t(kBikeCount));

  // A clamped index, a second copy sharing meshes, and a scaled root.
  BikeModel again = build_bike_model(w, root, 9, 2.5f);
  // Index 5 is the last bike, and the 9 above is clamped to it, so both calls give the same model.
  // Adding a bike means changing these two numbers.
  BikeModel last = build_bike_model(w, root, 5);
  EXPECT_EQ(again.frame->get<nw::Renderer>()->mesh(), last.frame->get<nw::Renderer>()->mesh());
  const vec3 big = world_bounds_of(*again.root).max - world_bounds_of(*again.root).min;
  const vec3 small = world_bounds_of(*last.root).max - world_bounds_of(*last.root).min;
  // Only the root is scaled, since both copies use one mesh, and a bike 2 m long would measure 5
  // m.
  EXPECT_NEAR(big.z, small.z * 2.5f, 1e-3f);

  // The texture sets: helmet then rider, flat and headset different.
  const auto flat = helmet_and_rider(w, false), headset = helmet_and_rider(w, true);
  ASSERT_EQ(flat.size(), 2u);
  ASSERT_EQ(headset.size(), 2u);
  // Textures are compared by reference here: the material must hold the very texture that the set
  // returns, and it starts with the flat one.
  EXPECT_EQ(helmet_material(w)->main_texture(), flat[0]);
  EXPECT_EQ(rider_material(w)->main_texture(), flat[1]);
  // The pixels are compared and not the references, since two separate textures could still carry
  // the same picture.
  EXPECT_NE(flat[0]->pixels, headset[0]->pixels);
  EXPECT_NE(flat[1]->pixels, headset[1]->pixels);
}

TEST(ArtModelTest, TrafficVehiclesAreDistinctWithTurningWheels) {
  nw::World w;
  auto& root = w.create("root");
  ASSERT_GE(vehicle_variant_count(), 16);
  std::set<const nw::Mesh*> bodies;
  for (int i = 0; i < vehicle_variant_count(); ++i) {
    const VehicleInfo& info = vehicle_info(i);
    VehicleModel m = build_vehicle_model(w, root, i);
    // At least four, as a long vehicle may have more axles. The four corner names checked below
    // must exist in either case.
    ASSERT_GE(m.wheels.size(), 4u) << info.name;
    std::set<std::string> names;
    for (auto* wheel : m.wheels) {
      expect_wheel(wheel, info.name);
      EXPECT_EQ(wheel->parent(), m.root) << info.name;
      // The axle sits one wheel radius above the root, so the tyre just touches the ground. The
      // check for a lowest point of 0 further down covers the rest of the model, which must not
      // reach below the road.
      EXPECT_NEAR(wheel->transform().local_position().y, info.wheel_radius, 1e-4f) << info.name;
      // Names must differ within a vehicle, or a search by name could not reach each wheel.
      names.insert(wheel->name);
    }
    EXPECT_EQ(names.size(), m.wheels.size()) << info.name;
    for (const char* name : {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"})
      EXPECT_TRUE(names.count(name)) << info.name << " " << name;
    EXPECT_NEAR(world_bounds_of(*m.root).min.y, 0, 1e-3f) << info.name;
    // Heavy vehicles get a larger triangle budget, 2000 against 1500.
    EXPECT_LT(triangles_under(*m.root), info.heavy ? 2000u : 1500u) << info.name;
    bodies.insert(m.body->get<nw::Renderer>()->mesh().get());
  }
  EXPECT_EQ(bodies.size(), size_t(vehicle_variant_count()));
}

TEST(ArtModelTest, RepeatedPropsAndStripsShareTheirMeshes) {
  nw::World w;
  auto& root = w.create("root");
  StripSize strip;
  strip.length = 80;
  // Two strips of the same environment and size must give the same Props mesh, so that repeating
  // them along the road costs no further geometry.
  auto& a = build_environment(w, root, Environment::City, strip);
  auto& b = build_environment(w, root, Environment::City, strip);
  EXPECT_EQ(child(a, "Props")->get<nw::Renderer>()->mesh(), child(b, "Props")->get<nw::Renderer>()->mesh());
  // Fixes the order of the materials: slot 1 of the city's props is the building front, which must
  // match the submesh drawn with it.
  EXPECT_EQ(child(a, "Props")->get<nw::Renderer>()->shared_material(1), building_front(w, false));
  EXPECT_EQ(build_coin(w, root).get<nw::Renderer>()->mesh(), build_coin(w, root).get<nw::Renderer>()->mesh());
  // Dynamite grows with its tag.
  float last = 0;
  // The width must grow strictly from 25 to 50 to 100. As last starts at 0, the smallest one must
  // have some width as well.
  for (int tag : {25, 50, 100}) {
    const float width = dynamite_mesh(w, tag)->bounds.extents().x;
    EXPECT_GT(width, last) << tag;
    last = width;
  }
  // A digit shows its cell through its own material.
  auto& d1 = build_digit(w, root, 1);
  // Both digits start at 1, and only the first is set to 7. If they shared a material, its texture
  // offset of 7 / kDigitCells would turn up on the second one too.
  auto& d2 = build_digit(w, root, 1);
  set_digit(*d1.get<nw::Renderer>(), 7);
  EXPECT_FLOAT_EQ(d1.get<nw::Renderer>()->shared_material()->texture_offset(nw::Material::kMainTex).x,
                  7.0f / nwc::tex::kDigitCells);
  EXPECT_NE(d2.get<nw::Renderer>()->shared_material()->texture_offset(nw::Material::kMainTex).x,
            7.0f / nwc::tex::kDigitCells);
}

// The weights add up to 1, so white gives 1 and black 0, and the limits in the tests below can be
// read on that scale. Alpha is left out.
float luma(const glm::vec4& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST(ArtTextureTest, GroundsTileWithoutSeams) {
  const std::vector<std::pair<const char*, nw::TextureRef>> grounds = {
      {"grass", nwc::tex::grass()},        {"sand", nwc::tex::sand()},
      {"snow", nwc::tex::snow()},          {"pavement", nwc::tex::city_pavement()},
      {"night", nwc::tex::night_ground()}, {"road", nwc::tex::asphalt_road()}};
  for (const auto& [name, t] : grounds) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(t->has_pixels());
    EXPECT_EQ(t->wrap, nw::TextureWrap::Repeat);
    // Across the wrap the picture changes no more than it does anywhere
    // inside (a joint between paving slabs included), both ways.
    for (bool rows : {true, false}) {
      // With rows set, n counts the rows and len the pixels in each; otherwise the two change
      // places, so one piece of code checks both directions.
      const int n = rows ? t->height : t->width, len = rows ? t->width : t->height;
      // The mean change in brightness between two lines of the picture, taken pixel by pixel
      // without sign so that lighter and darker spots cannot cancel out.
      auto step = [&](int a, int b) {
        double sum = 0;
        for (int i = 0; i < len; ++i)
          sum += std::abs(rows ? luma(t->pixel(i, a)) - luma(t->pixel(i, b))
                               : luma(t->pixel(a, i)) - luma(t->pixel(b, i)));
        return sum / len;
      };
      double inside = 0;
      for (int k = 1; k < n; ++k) inside = std::max(inside, step(k - 1, k));
      // The last line meets the first when the texture repeats. If the largest step inside is
      // 0.05, the one across the joint may reach 0.065; the fixed 0.005 keeps nearly even pictures
      // from failing on tiny differences.
      EXPECT_LE(step(n - 1, 0), inside * 1.2 + 0.005) << (rows ? "rows" : "columns");
    }
  }
}

TEST(ArtTextureTest, RoadMarkingsSitOnTheLaneLines) {
  nwc::tex::RoadLayout l;  // 20 wide, four lanes of 4, shoulders of 2
  auto t = nwc::tex::asphalt_road(l);
  // Shifts x from the road's centre to its left edge before scaling, so x = -4 on the 20 wide road
  // falls at 0.3 of the picture's width. Positions must stay below the right edge, which would
  // give a column one past the last.
  auto column = [&](float x) { return int((x + l.width * 0.5f) / l.width * float(t->width)); };
  auto row = [&](float z) { return int(z / l.tile_length * float(t->height)); };
  auto is_white = [](const glm::vec4& c) { return c.r > 0.75f && c.g > 0.75f && c.b > 0.7f; };
  auto is_yellow = [](const glm::vec4& c) { return c.r > 0.7f && c.g > 0.5f && c.b < 0.35f; };
  auto is_tar = [](const glm::vec4& c) { return luma(c) < 0.35f; };
  // With the default layout this is -10 + 2 + 4 = -4.
  const float first_line = -l.width * 0.5f + l.shoulder + l.lane_width();           // between lanes 0 and 1: dashed
  EXPECT_TRUE(is_white(t->pixel(column(first_line), row(2))));                      // in a dash
  EXPECT_TRUE(is_tar(t->pixel(column(first_line), row(7.5f))));                     // in the gap after it
  EXPECT_TRUE(is_yellow(t->pixel(column(0.14f), row(7.5f))));                       // centre line, solid
  EXPECT_TRUE(is_white(t->pixel(column(l.width * 0.5f - l.shoulder), row(7.5f))));  // edge line, solid
  // The lane's middle is at x = -2. The row is the one where the dash was found, so paint
  // spreading sideways from the line would show here.
  EXPECT_TRUE(is_tar(t->pixel(column(l.lane_center(1)), row(2))));
  EXPECT_NEAR(l.lane_center(0), -6, 1e-5f);
  EXPECT_NEAR(l.lane_center(3), 6, 1e-5f);
}

TEST(ArtTextureTest, SkiesLightTheSceneModeratelyAndNightIsDark) {
  for (int e = 0; e < kEnvironmentCount; ++e) {
    SCOPED_TRACE(environment_name(Environment(e)));
    auto t = nwc::tex::sky_gradient(Environment(e));
    // The average over the whole sky picture, so a small bright sun changes it little. Day skies
    // have an upper limit as well as a lower one, to keep them from flooding the scene.
    const float mean = luma(t->average_color());
    if (Environment(e) == Environment::Night) {
      EXPECT_LT(mean, 0.12f);
    } else {
      EXPECT_GT(mean, 0.25f);
      EXPECT_LT(mean, 0.65f);
    }
    // Brighter above the horizon than below it.
    EXPECT_GT(luma(t->pixel(t->width / 2, t->height * 3 / 4)), luma(t->pixel(t->width / 2, t->height / 4)));
    // Backdrops: opaque at the bottom, open sky at the top.
    auto b = nwc::tex::sky_backdrop(Environment(e));
    // Row 0 is the bottom of the picture. The alpha values are compared exactly: a bottom edge
    // slightly see-through or a faint haze at the top would fail.
    EXPECT_EQ(b->pixel(b->width / 3, 0).a, 1.0f);
    EXPECT_EQ(b->pixel(b->width / 3, b->height - 1).a, 0.0f);
  }
}

TEST(ArtTextureTest, PressedButtonsLookDifferent) {
  // The buttons need a world for their textures and material, but no scene object has to be built.
  nw::World w;
  for (ButtonKind k : {ButtonKind::Brake, ButtonKind::Nitrous, ButtonKind::Generic}) {
    const auto faces = button_faces(w, k);
    ASSERT_EQ(faces.size(), 2u);
    ASSERT_TRUE(faces[0]->has_pixels());
    EXPECT_NE(faces[0]->pixels, faces[1]->pixels);
    // The material starts with the first face, compared by reference, so button_faces has to
    // return the same texture that the material was given.
    EXPECT_EQ(button_material(w, k)->main_texture(), faces[0]);
  }
}

}  // namespace
