// The content's meshes and textures: meshes well formed and facing outward,
// models with the parts the ride moves, sizes that fit the road, shared
// meshes, and textures that tile and carry their markings where the road
// expects them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/content_cache.h"
#include "content/materials/world_materials.h"
#include "content/meshes/bikes.h"
#include "content/meshes/dashboard.h"
#include "content/meshes/effects.h"
#include "content/meshes/environments.h"
#include "content/meshes/mesh_builder.h"
#include "content/meshes/nodes.h"
#include "content/meshes/pickups.h"
#include "content/meshes/props.h"
#include "content/meshes/road.h"
#include "content/meshes/shapes.h"
#include "content/meshes/vehicles.h"
#include "content/ride_tuning.h"
#include "content/textures/ground_textures.h"
#include "content/textures/hud_textures.h"
#include "content/textures/object_textures.h"
#include "content/textures/ride_textures.h"
#include "content/textures/sky_textures.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace {

using namespace nwc::meshes;
using namespace nwc::materials;
using glm::vec3;
using nwc::Environment;
using nwc::environment_name;
using nwc::kEnvironmentCount;

// Joins the world bounds of the renderers found under root, so a model made of several nodes is
// measured as one. Callers take max minus min for the size, or min.y to see what rests on the
// ground.
nw::Aabb world_bounds_of(nw::SceneObject& root) {
  std::vector<nw::Renderer*> rs;
  root.get_all_in_children(rs, true);
  nw::Aabb b;
  for (auto* r : rs) b.grow(r->world_bounds());
  return b;
}

// Three indices make one triangle. A mesh drawn by two nodes is counted twice, so the sum is what
// gets drawn, not what is stored; a bike's two wheels both weigh on its budget.
size_t triangles_under(nw::SceneObject& root) {
  std::vector<nw::Renderer*> rs;
  root.get_all_in_children(rs, true);
  size_t n = 0;
  for (auto* r : rs) n += r->mesh()->indices.size() / 3;
  return n;
}

// Gives null for a name that isn't there, so a test can report the missing part. Callers that use
// the result at once depend on the part existing.
nw::SceneObject* child(nw::SceneObject& o, const char* name) {
  nw::Transform* t = o.transform().find(name);
  return t ? &t->object() : nullptr;
}

// A wheel turns in place: centred on its node, round about x.
void expect_wheel(nw::SceneObject* wheel, const std::string& who) {
  // A failed ASSERT returns from this helper alone; the test that called it carries on with its
  // next line.
  ASSERT_NE(wheel, nullptr) << who;
  auto* r = wheel->get<nw::Renderer>();
  ASSERT_NE(r, nullptr) << who;
  // The mesh's own bounds, not the world bounds: a node placed to make up for an off-centre mesh
  // would still be caught. On a 12-sided wheel the flats lie at cos 15° = 0.966 of the corner
  // radius, about 3.4 percent in, against the 3.5 percent allowed below.
  const nw::Aabb b = r->mesh()->bounds;
  // The node's origin is the point the wheel turns about, so a mesh centred elsewhere would swing
  // round the axle instead of spinning on it.
  EXPECT_LT(glm::length(b.center()), 1e-3f) << who;
  // Round to within the polygon's flats (12 or more sides).
  EXPECT_NEAR(b.extents().y, b.extents().z, 0.035f * b.extents().y) << who;
  // Without a parent the wheel would stay behind when its vehicle moves.
  EXPECT_NE(wheel->parent(), nullptr) << who;
}

// One object drawing `mesh` under `parent`, vertex-lit.
nw::SceneObject& part(nw::World& w, nw::SceneObject& parent, const char* name, nw::MeshRef mesh,
                      nw::MaterialRef mat = nullptr, const vec3& at = vec3(0)) {
  // A null mat falls back to vertex_lit(w). One material is passed, which suits a mesh with a
  // single submesh; EveryModelIsWellFormedAndPlausiblySized checks that the materials cover the
  // submeshes.
  return add_mesh_node(w, parent, name, std::move(mesh), {mat ? mat : vertex_lit(w)}, at);
}

// A traffic model as the ride puts it together: the body and its wheels.
struct Vehicle {
  // The node that draws the body and is also the parent of the wheels. Both members point at
  // objects made in the World, so a Vehicle must not be used after its World is gone.
  nw::SceneObject* root = nullptr;
  std::vector<nw::SceneObject*> wheels;
};
// Adds one "Wheel" node under the body for each position the variant lists. The positions are
// local to the body, so moving root carries the wheels along.
Vehicle vehicle(nw::World& w, nw::SceneObject& parent, int variant) {
  Vehicle v;
  v.root = &part(w, parent, vehicle_info(variant).name, vehicle_body_mesh(w, variant));
  for (const vec3& p : vehicle_wheel_positions(variant))
    v.wheels.push_back(&part(w, *v.root, "Wheel", vehicle_wheel_mesh(w, variant), nullptr, p));
  return v;
}

// Each primitive is built alone and must come through mesh_problem with an empty message; then its
// winding is checked triangle by triangle against the middle of the solid. That second check holds
// for convex shapes, so a new case has to be convex too.
TEST(ContentMeshTest, PrimitivesAreClosedOutwardFacingSolids) {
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
         // The outline turns the same way at all five corners, which keeps the prism convex as the
         // check against the centre needs.
         b.prism({{-1, -0.5f}, {1, -0.5f}, {1, 0.2f}, {0.3f, 0.6f}, {-1, 0.5f}}, 0.5f, -0.5f);
       }},
      {"cylinder",
       [](MeshBuilder& b) {
         b.cylinder({0, -1, 0}, {0, 1, 0}, 0.5f, 0.5f, 12);
       }},
      {"cone",
       [](MeshBuilder& b) {
         // An end radius of zero brings one ring together in a point. Sides still made of two
         // triangles there would include one with no area, and the strict comparison below would
         // fail on it.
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
      {"beam",
       [](MeshBuilder& b) {
         b.beam({0, 0, 0}, {1, 2, 0.5f}, 0.2f);
       }},
      {"mirrored box",
       [](MeshBuilder& b) {
         // Scaling x by -1 swaps left and right and with that turns the winding round. The box
         // passes if the builder makes up for it; otherwise its faces would look inward.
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
    // The mean of the vertices lies inside a convex solid, so it can serve as the point that
    // outward faces look away from.
    for (const vec3& p : m->positions) centre += p / float(m->positions.size());
    // Every face looks away from the middle of the (convex) solid.
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      const vec3 a = m->positions[m->indices[t]], p = m->positions[m->indices[t + 1]],
                 q = m->positions[m->indices[t + 2]];
      // Worked example: a = (0,0,0), p = (0,1,0), q = (1,0,0) gives (1,0,0) x (0,1,0) = (0,0,1).
      // Seen from +z those corners run clockwise, so clockwise triangles are the front faces here.
      // Swapping the operands would turn the whole test round.
      const vec3 outward = glm::cross(q - a, p - a);  // front faces' outward normal
      // Compares the normal with the line from the solid's centre to the triangle's. Strictly
      // greater than zero, so a triangle without area fails as well as one facing inward.
      ASSERT_GT(glm::dot(outward, (a + p + q) / 3.0f - centre), 0) << "triangle " << t / 3;
    }
  }
}

// Builds the models side by side in one world, noting a range of sizes for each, then puts them
// through the same checks in one loop. A new model needs one more entry in built and no checks of
// its own.
TEST(ContentMeshTest, EveryModelIsWellFormedAndPlausiblySized) {
  nw::World w;
  auto& root = w.create("root");
  struct Built {
    std::string what;
    nw::SceneObject* root;
    // Both ends are allowed. Flat surfaces such as the road have a minimum height of 0.
    vec3 min_size, max_size;  // of the world bounds, metres
  };
  std::vector<Built> built;
  for (int i = 0; i < kBikeCount; ++i) {
    auto& holder = w.create("bike", &root);
    build_bike_model(w, holder, i, 1, vertex_lit(w));
    built.push_back({"bike " + std::to_string(i), &holder, {0.5f, 1.2f, 1.9f}, {1.3f, 1.8f, 2.7f}});
  }
  for (int i = 0; i < vehicle_variant_count(); ++i) {
    // Traffic is held to its own stated size rather than to fixed numbers. A vehicle listed as 2
    // wide may measure 1.8 to 2.5, which leaves room for parts that stick out at the sides; length
    // is held tighter, to 0.9 to 1.1 times.
    const vec3 s = vehicle_info(i).size;
    built.push_back(
        {vehicle_info(i).name, vehicle(w, root, i).root, s * vec3(0.9f, 0.85f, 0.9f), s * vec3(1.25f, 1.15f, 1.1f)});
  }
  built.push_back({"coin", &part(w, root, "coin", coin_mesh(w), coin(w)), {0.8f, 0.8f, 0.05f}, {1, 1, 0.15f}});
  built.push_back({"magnet", &part(w, root, "magnet", magnet_mesh(w)), {0.5f, 0.6f, 0.1f}, {1, 1.2f, 0.4f}});
  built.push_back(
      {"nitrous", &part(w, root, "nitrous", nitrous_bottle_mesh(w)), {0.2f, 0.8f, 0.2f}, {0.6f, 1.3f, 0.6f}});
  for (int tag : {25, 50, 100})
    built.push_back({"dynamite " + std::to_string(tag),
                     &part(w, root, "dynamite", dynamite_mesh(w, tag)),
                     {0.1f, 0.5f, 0.1f},
                     {0.6f, 1, 0.6f}});
  built.push_back({"fuel can", &part(w, root, "fuel", fuel_can_mesh(w)), {0.3f, 0.4f, 0.1f}, {0.7f, 0.8f, 0.4f}});
  // The three shells hang under an empty holder, so they are measured together as one blast.
  auto& blast = w.create("explosion", &root);
  for (int shell = 0; shell < 3; ++shell) part(w, blast, "shell", explosion_shell_mesh(w, shell), vertex_additive(w));
  built.push_back({"explosion", &blast, {1.5f, 1.5f, 1.5f}, {3.5f, 3.5f, 3.5f}});
  built.push_back({"smoke", &part(w, root, "smoke", brake_smoke_mesh(w), smoke(w)), {0.5f, 0.5f, 1}, {3, 3, 4}});
  built.push_back({"flame",
                   &part(w, root, "flame", nitrous_flame_mesh(w), vertex_additive(w)),
                   {0.1f, 0.1f, 0.8f},
                   {0.4f, 0.4f, 1.2f}});
  for (int k = 0; k < kTreeKindCount; ++k)
    built.push_back(
        {"tree " + std::to_string(k), &part(w, root, "tree", tree_mesh(w, TreeKind(k))), {1, 5, 1}, {6, 11, 6}});
  for (int k = 0; k < 3; ++k)
    built.push_back({"rock " + std::to_string(k),
                     &part(w, root, "rock", rock_mesh(w, k, k == 1)),
                     {0.7f, 0.4f, 0.7f},
                     {3.5f, 2.5f, 3}});
  built.push_back({"cactus", &part(w, root, "cactus", cactus_mesh(w)), {1, 4, 0.4f}, {3, 6, 1}});
  auto& lamp = part(w, root, "lamp", street_lamp_mesh(w));
  // The glow is a child of the lamp and so counts towards the lamp's size.
  part(w, lamp, "glow", lamp_halo_mesh(w), glow_additive(w), kStreetLampHead);
  built.push_back({"lamp", &lamp, {1.5f, 7, 0.3f}, {5, 10.5f, 4}});
  built.push_back(
      {"building", &part(w, root, "building", building_mesh(w, 2), building_front(w, true)), {9, 12, 9}, {20, 60, 18}});
  // The strip's length of 60 comes back below as a least depth of 59.9; the upper limit of 70
  // leaves room for things that reach past its ends.
  StripSize strip;
  strip.length = 60;
  strip.ground_width = 100;
  for (int e = 0; e < kEnvironmentCount; ++e) {
    built.push_back({environment_name(Environment(e)),
                     &build_environment(w, root, Environment(e), strip),
                     {219, 0, 59.9f},
                     {221, 80, 70}});
    // The backdrop is asked for with 800 and 150 and must measure about 1600 across and 150 high:
    // the first number is a radius, the second a height.
    built.push_back({std::string("backdrop ") + environment_name(Environment(e)),
                     &build_sky_backdrop(w, root, Environment(e), 800, 150),
                     {1590, 149, 1590},
                     {1610, 151, 1610}});
  }
  // The road block's own surfaces, props and backdrop, in scene units.
  built.push_back(
      {"road", &part(w, root, "road", road_surface_mesh(w, 18, 250, 40)), {35.9f, 0, 249.9f}, {36.1f, 0.01f, 250.1f}});
  // Widths count from the middle of the road: an outer edge at 97 gives 194 across, just as 18
  // gives the road 36. Heights of 0 to 0.01 mean the surface must be flat.
  built.push_back(
      {"verge", &part(w, root, "verge", verge_mesh(w, 17, 97, 250)), {193.9f, 0, 249.9f}, {194.1f, 0.01f, 250.1f}});
  built.push_back(
      {"water", &part(w, root, "water", water_mesh(w, 40, 250)), {39.9f, 0, 249.9f}, {40.1f, 0.01f, 250.1f}});
  built.push_back(
      {"rails", &part(w, root, "rails", guard_rails_mesh(w, 250, 19.5f)), {39, 1.3f, 249.9f}, {40, 1.4f, 250.1f}});
  built.push_back(
      {"lamps", &part(w, root, "lamps", street_lamps_mesh(w, 250, 21.5f, 14, 4)), {40, 13.9f, 180}, {46, 14.1f, 250}});
  built.push_back({"billboard",
                   &part(w, root, "billboard", billboard_mesh(w, glm::vec4(1))),
                   {17.9f, 18, 3.9f},
                   {18.1f, 18.2f, 4.1f}});
  built.push_back(
      {"mountains", &part(w, root, "mountains", mountain_ring_mesh(w, 850)), {1690, 60, 1690}, {1710, 180, 1710}});
  built.push_back({"clouds", &part(w, root, "clouds", cloud_ring_mesh(w, 800)), {1590, 149, 1590}, {1610, 151, 1610}});
  // Dials and needles are parented to the cowl, so the size below is that of the complete
  // dashboard with both instruments.
  auto& dash = part(w, root, "dashboard", dash_cowl_mesh(w));
  for (bool revs : {false, true}) {
    part(w, dash, "dial", dial_mesh(w, revs));
    part(w, dash, "needle", needle_mesh(w, revs));
  }
  built.push_back({"dashboard", &dash, {1.3f, 0.3f, 0.5f}, {1.5f, 0.7f, 0.8f}});

  for (const Built& b : built) {
    SCOPED_TRACE(b.what);
    std::vector<nw::Renderer*> rs;
    b.root->get_all_in_children(rs, true);
    // With no renderers the loop below would check nothing and the bounds would hold no size, so
    // the test stops here.
    ASSERT_FALSE(rs.empty());
    for (auto* r : rs) {
      ASSERT_TRUE(r->mesh());
      EXPECT_EQ(mesh_problem(*r->mesh()), "") << r->object().name;
      // A submesh needs a material slot of its own to be drawn with; more slots than submeshes are
      // accepted.
      EXPECT_GE(r->material_count(), r->mesh()->submesh_count()) << r->object().name;
      for (const auto& m : r->shared_materials()) EXPECT_TRUE(m) << r->object().name;
    }
    const vec3 size = world_bounds_of(*b.root).max - world_bounds_of(*b.root).min;
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(size[k], b.min_size[k]) << "axis " << k;
      EXPECT_LE(size[k], b.max_size[k]) << "axis " << k;
    }
  }
}

// Builds each bike at scale 1 and checks its parts, wheels, anchors and budget, then compares the
// bikes with each other. Afterwards it tries an index past the end, a larger scale and the two
// texture sets.
TEST(ContentModelTest, BikesAreSixDistinctRidersOnSpinningWheels) {
  nw::World w;
  auto& root = w.create("root");
  // Sets drop repeats, so their sizes show whether the bikes differ: two bikes sharing a frame
  // mesh or a paint would leave fewer entries than kBikeCount.
  std::set<const nw::Mesh*> frames;
  std::set<std::vector<float>> paints;
  for (int i = 0; i < kBikeCount; ++i) {
    const std::string who = "bike " + std::to_string(i);
    auto& holder = w.create(who, &root);
    BikeModel m = build_bike_model(w, holder, i, 1, vertex_lit(w));
    for (const char* name : {"Frame", "Rider", "Helmet", "Front Wheel", "Rear Wheel"})
      EXPECT_NE(child(holder, name), nullptr) << who << " " << name;
    expect_wheel(m.front_wheel, who);
    expect_wheel(m.rear_wheel, who);
    // Forward is +z, so the front wheel has the larger z and the exhaust, further down, a negative
    // one.
    EXPECT_GT(m.front_wheel->transform().local_position().z, m.rear_wheel->transform().local_position().z) << who;
    // Tyres on the ground: the axle's height is the wheel's radius.
    EXPECT_NEAR(m.front_wheel->transform().local_position().y,
                m.front_wheel->get<nw::Renderer>()->mesh()->bounds.extents().y, 1e-3f);
    EXPECT_NEAR(glm::distance(m.anchors.front_axle, m.anchors.rear_axle), m.anchors.wheelbase, 0.05f) << who;
    // The rider's helmet above the seat, the dashboard ahead of it.
    EXPECT_GT(m.anchors.head.y, 1.2f) << who;
    EXPECT_GT(m.anchors.dashboard.z, m.anchors.head.z) << who;
    EXPECT_LT(m.anchors.exhaust.z, 0) << who;
    EXPECT_LT(triangles_under(holder), 3000u) << who;
    // The camera switches the rider's look on these two shared materials.
    EXPECT_EQ(m.helmet->get<nw::Renderer>()->shared_material(), helmet_material(w)) << who;
    EXPECT_EQ(m.rider->get<nw::Renderer>()->shared_material(), rider_material(w)) << who;
    frames.insert(m.frame->get<nw::Renderer>()->mesh().get());
    const glm::vec4 p = bike_look(i).paint;
    // Alpha is left out: two paints that differ in nothing else count as the same.
    paints.insert({p.r, p.g, p.b});
  }
  EXPECT_EQ(frames.size(), size_t(kBikeCount));
  EXPECT_EQ(paints.size(), size_t(kBikeCount));

  // A clamped index, a second copy sharing meshes, and a scaled one.
  auto& big_holder = w.create("big", &root);
  auto& small_holder = w.create("small", &root);
  // Index 9 lies past the last bike and must give the same model as index 5.
  BikeModel again = build_bike_model(w, big_holder, 9, 2.5f, vertex_lit(w));
  BikeModel last = build_bike_model(w, small_holder, 5, 1, vertex_lit(w));
  // The same mesh object serves scales 2.5 and 1, so the scale has to sit on the nodes and not in
  // the vertices.
  EXPECT_EQ(again.frame->get<nw::Renderer>()->mesh(), last.frame->get<nw::Renderer>()->mesh());
  const vec3 big = world_bounds_of(big_holder).max - world_bounds_of(big_holder).min;
  const vec3 small = world_bounds_of(small_holder).max - world_bounds_of(small_holder).min;
  EXPECT_NEAR(big.z, small.z * 2.5f, 1e-3f);
  // The anchors are scaled along with the model: a head at 1.4 comes back at 3.5.
  EXPECT_NEAR(again.anchors.head.y, last.anchors.head.y * 2.5f, 1e-4f);

  // The texture sets: helmet then rider, flat and headset different.
  const auto flat = helmet_and_rider(w, false), headset = helmet_and_rider(w, true);
  ASSERT_EQ(flat.size(), 2u);
  ASSERT_EQ(headset.size(), 2u);
  // A fresh world's materials start with the flat screen's textures. The checks after this compare
  // pixels, so two separate textures holding the same picture would fail.
  EXPECT_EQ(helmet_material(w)->main_texture(), flat[0]);
  EXPECT_EQ(rider_material(w)->main_texture(), flat[1]);
  EXPECT_NE(flat[0]->pixels, headset[0]->pixels);
  EXPECT_NE(flat[1]->pixels, headset[1]->pixels);
}

TEST(ContentModelTest, TrafficVehiclesAreDistinctWithTurningWheels) {
  nw::World w;
  auto& root = w.create("root");
  ASSERT_GE(vehicle_variant_count(), 16);
  std::set<const nw::Mesh*> bodies;
  for (int i = 0; i < vehicle_variant_count(); ++i) {
    const VehicleInfo& info = vehicle_info(i);
    Vehicle m = vehicle(w, root, i);
    ASSERT_GE(m.wheels.size(), 4u) << info.name;
    std::set<std::pair<float, float>> places;
    for (auto* wheel : m.wheels) {
      expect_wheel(wheel, info.name);
      EXPECT_EQ(wheel->parent(), m.root) << info.name;
      // With the axle exactly one radius up, the tyre touches y = 0. The check on the model's
      // lowest point then also catches bodywork that dips below the road.
      EXPECT_NEAR(wheel->transform().local_position().y, info.wheel_radius, 1e-4f) << info.name;
      places.insert({wheel->transform().local_position().x, wheel->transform().local_position().z});
    }
    EXPECT_EQ(places.size(), m.wheels.size()) << info.name;  // no two wheels in one place
    EXPECT_NEAR(world_bounds_of(*m.root).min.y, 0, 1e-3f) << info.name;
    EXPECT_LT(triangles_under(*m.root), info.heavy ? 2000u : 1500u) << info.name;
    bodies.insert(m.root->get<nw::Renderer>()->mesh().get());
  }
  EXPECT_EQ(bodies.size(), size_t(vehicle_variant_count()));
  // Every traffic template looks like one of them, heavy ones like heavy ones.
  for (const auto& v : nwc::tuning::kVehicles) {
    EXPECT_GE(v.model, 0) << v.name;
    EXPECT_LT(v.model, vehicle_variant_count()) << v.name;
    // The heavy flag is kept both in the tuning table and in the model's info, so changing one
    // means changing the other.
    EXPECT_EQ(vehicle_info(v.model).heavy, v.heavy) << v.name;
  }
}

TEST(ContentModelTest, RepeatedPropsAndStripsShareTheirMeshes) {
  nw::World w;
  auto& root = w.create("root");
  StripSize strip;
  strip.length = 80;
  auto& a = build_environment(w, root, Environment::City, strip);
  auto& b = build_environment(w, root, Environment::City, strip);
  // Two strips of the same environment and size must hold one and the same mesh object, not two
  // equal copies.
  EXPECT_EQ(child(a, "Props")->get<nw::Renderer>()->mesh(), child(b, "Props")->get<nw::Renderer>()->mesh());
  EXPECT_EQ(child(a, "Props")->get<nw::Renderer>()->shared_material(1), building_front(w, false));
  EXPECT_EQ(coin_mesh(w), coin_mesh(w));
  // Scaled copies are made once per world too.
  EXPECT_EQ(scaled_mesh(w, coin_mesh(w), vec3(2)), scaled_mesh(w, coin_mesh(w), vec3(2)));
  // The scale is part of what a shared copy is found by: 2 and 2 give one mesh, 2 and 3 give two.
  EXPECT_NE(scaled_mesh(w, coin_mesh(w), vec3(2)), scaled_mesh(w, coin_mesh(w), vec3(3)));
  // Dynamite grows with its tag.
  float last = 0;
  for (int tag : {25, 50, 100}) {
    const float width = dynamite_mesh(w, tag)->bounds.extents().x;
    EXPECT_GT(width, last) << tag;
    last = width;
  }
}

// Perceived brightness, green weighing most. The weights add up to 1, so white gives 1 and black
// 0.
float luma(const glm::vec4& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST(ContentTextureTest, GroundsTileWithoutSeams) {
  const std::vector<std::pair<const char*, nw::TextureRef>> grounds = {
      {"grass", nwc::tex::grass()},        {"sand", nwc::tex::sand()},
      {"snow", nwc::tex::snow()},          {"pavement", nwc::tex::city_pavement()},
      {"night", nwc::tex::night_ground()}, {"verge", nwc::tex::verge_grass()}};
  for (const auto& ground : grounds) {
    const nw::TextureRef& t = ground.second;  // a plain reference: clang 14 lambdas cannot capture bindings
    SCOPED_TRACE(ground.first);
    ASSERT_TRUE(t->has_pixels());
    EXPECT_EQ(t->wrap, nw::TextureWrap::Repeat);
    // Across the wrap the picture changes no more than it does anywhere
    // inside (a joint between paving slabs included), both ways.
    for (bool rows : {true, false}) {
      // With rows set, n counts the rows and len the pixels along one; otherwise the two change
      // places. A texture 256 wide and 128 high has 128 rows of 256 pixels, then 256 columns of
      // 128.
      const int n = rows ? t->height : t->width, len = rows ? t->width : t->height;
      // The mean difference in brightness between two whole lines, either rows or columns.
      auto step = [&](int a, int b) {
        double sum = 0;
        for (int i = 0; i < len; ++i)
          sum += std::abs(rows ? luma(t->pixel(i, a)) - luma(t->pixel(i, b))
                               : luma(t->pixel(a, i)) - luma(t->pixel(b, i)));
        return sum / len;
      };
      double inside = 0;
      for (int k = 1; k < n; ++k) inside = std::max(inside, step(k - 1, k));
      // The step from the last line back to the first is measured against the largest step inside.
      // If that is 0.05, the wrap may reach 0.05 * 1.2 + 0.005 = 0.065. The fixed part gives
      // nearly plain textures some room, since their inner steps are close to zero.
      EXPECT_LE(step(n - 1, 0), inside * 1.2 + 0.005) << (rows ? "rows" : "columns");
    }
  }
}

TEST(ContentTextureTest, RoadMarkingsSitOnTheLaneLines) {
  namespace tuning = nwc::tuning;
  auto t = nwc::tex::road_asphalt();  // u kerb to kerb, v one dash cycle
  const float half = tuning::kRoadHalfWidth;
  // Maps road x to a pixel column: -half gives 0 and the middle gives width / 2. At x = half the
  // result would be width, one past the last column, so samples must stay inside the kerbs.
  auto column = [&](float x) { return int((x + half) / (2 * half) * float(t->width)); };
  auto row = [&](float v) { return int(v * float(t->height)); };
  auto is_white = [](const glm::vec4& c) { return c.r > 0.75f && c.g > 0.75f && c.b > 0.7f; };
  auto is_yellow = [](const glm::vec4& c) { return c.r > 0.7f && c.g > 0.5f && c.b < 0.35f; };
  // The three tests can't overlap: the darkest colour that passes as yellow has a luma above 0.5,
  // and white needs far more blue than yellow allows.
  auto is_tar = [](const glm::vec4& c) { return luma(c) < 0.35f; };
  // The dashed line runs midway between two neighbouring lane centres; lanes at 2 and 6, say,
  // would put it at 4.
  const float between = (tuning::kLaneX[2] + tuning::kLaneX[3]) * 0.5f;  // two lanes of one side: dashed
  EXPECT_TRUE(is_white(t->pixel(column(between), row(0.25f))));          // in a dash
  EXPECT_TRUE(is_tar(t->pixel(column(between), row(0.75f))));            // in the gap after it
  // Sampled at 0.75, where the dashes have their gap, so a centre line dashed in step with them
  // would be found missing.
  EXPECT_TRUE(is_yellow(t->pixel(column(0.35f), row(0.75f))));           // centre line, solid
  EXPECT_TRUE(is_yellow(t->pixel(column(-0.35f), row(0.25f))));
  EXPECT_TRUE(is_white(t->pixel(column(half - 1), row(0.75f))));  // edge lines, solid
  EXPECT_TRUE(is_white(t->pixel(column(1 - half), row(0.25f))));
  // Lane centres are sampled in a row where the dashes are painted, so a marking that strayed into
  // a lane would show.
  for (float lane : tuning::kLaneX) EXPECT_TRUE(is_tar(t->pixel(column(lane), row(0.25f)))) << lane;
}

TEST(ContentTextureTest, SkiesLightTheSceneModeratelyAndNightIsDark) {
  for (int e = 0; e < kEnvironmentCount; ++e) {
    SCOPED_TRACE(environment_name(Environment(e)));
    // Row 0 is the bottom of the picture and the horizon is taken to lie half way up; the samples
    // at a quarter and three quarters of the height fall on either side of it.
    auto t = nwc::tex::sky_gradient(Environment(e));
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
    EXPECT_EQ(b->pixel(b->width / 3, 0).a, 1.0f);
    EXPECT_EQ(b->pixel(b->width / 3, b->height - 1).a, 0.0f);
  }
}

TEST(ContentTextureTest, PressedButtonsLookDifferent) {
  for (auto face : {nwc::tex::brake_button, nwc::tex::nitrous_button, nwc::tex::generic_button}) {
    const auto released = face(false), pressed = face(true);
    ASSERT_TRUE(released->has_pixels());
    // Compares the pictures themselves; a face that ignored its pressed flag would give equal
    // pixels.
    EXPECT_NE(released->pixels, pressed->pixels);
  }
}

}  // namespace
