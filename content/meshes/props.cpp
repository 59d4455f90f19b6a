/*
 * Builds roadside scenery and stores it in the world's cache under keys made from the parameters.
 * Organic shapes start as smooth spheres, have their vertices shifted by a position hash, and in
 * most cases are then rebuilt with flat faces. Parameters are clamped or rounded into the key, so
 * requests that end up with the same key share one mesh. Variation comes from fixed seeds, which
 * keeps a given key's shape the same on every run.
 */
#include "content/meshes/props.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "content/content_cache.h"
#include "content/meshes/mesh_builder.h"
#include "content/meshes/palette.h"
#include "content/meshes/shapes.h"
#include "content/textures/canvas.h"

namespace nwc::meshes {
namespace {

using glm::vec3;
using glm::vec4;
using tex::hash01;
using tex::rgb;

// Separate from the constants of the same names in the palette, which this code reaches through
// palette::.
const vec4 kBark = rgb(0x5a3e28), kLeaf = rgb(0x3f7a2e), kLeafLight = rgb(0x5f9a3a), kPine = rgb(0x24502e),
           kSnow = rgb(0xf2f6fa);

// Moves each vertex in or out by a hash of where it is, so copies of a
// vertex on a seam move together.
void lumpy(nw::Mesh& m, const vec3& centre, float amount, uint32_t seed) {
  for (auto& p : m.positions) {
    // Rounding to 1/64 of a unit before hashing lets seam copies that differ by float error still
    // get the same value.
    const glm::ivec3 q = glm::ivec3(glm::round(p * 64.0f));
    const float n = hash01(q.x * 31 + q.z * 7, q.y, seed) - 0.5f;
    // Scales the distance from centre, so an amount of 0.35 gives factors of about 0.825 to 1.175.
    // Only positions change: normals and bounds still describe the old shape until the caller
    // rebuilds or recomputes them.
    p = centre + (p - centre) * (1 + n * amount);
  }
}

nw::MeshRef flat(MeshBuilder& b) { return faceted(*b.build()); }

void crown(MeshBuilder& b, const vec3& c, const vec3& radii, const vec4& color, uint32_t seed) {
  // The ball gets its own builder so that lumpy() moves its vertices alone and not the trunk or
  // crowns already in b.
  MeshBuilder part("crown");
  part.set_color(color);
  part.sphere(c, radii, 8, 5);
  nw::MeshRef m = part.build();
  lumpy(*m, c, 0.35f, seed);
  const vec4 keep = b.color();
  b.set_color(vec4(1));  // append tints by the current colour
  b.append(*m);
  b.set_color(keep);
}

void building_faces(MeshBuilder& b, const vec3& size) {
  const float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
  // The window grid repeats every 12 (four bays) across and 24 (eight floors) up.
  auto wall = [&](const vec3& a, const vec3& c, const vec3& n) {
    const float wide = glm::length(c - a);
    // A wall 18 wide and 36 high gets u = 1.5 and v = 1.5, that is six bays and twelve floors of 3
    // units each.
    const float u1 = wide / 12.0f, v1 = h / 24.0f;
    const uint32_t i0 = b.vertex(a, n, {0, 0}), i1 = b.vertex(c, n, {u1, 0});
    const uint32_t i2 = b.vertex(c + vec3(0, h, 0), n, {u1, v1}), i3 = b.vertex(a + vec3(0, h, 0), n, {0, v1});
    b.quad(i0, i1, i2, i3);
  };
  // Facing walls run in opposite directions from a to c, so all four quads have the same winding
  // seen from outside. Swapping the ends of one would turn it inside out.
  wall({-hx, 0, -hz}, {hx, 0, -hz}, {0, 0, -1});
  wall({hx, 0, hz}, {-hx, 0, hz}, {0, 0, 1});
  wall({hx, 0, -hz}, {hx, 0, hz}, {1, 0, 0});
  wall({-hx, 0, hz}, {-hx, 0, -hz}, {-1, 0, 0});
  // Roof and parapet in a plain patch of wall.
  b.set_uv_rect({0.005f, 0.005f, 0.02f, 0.02f});
  b.box({0, h + 0.3f, 0}, {size.x + 0.4f, 0.6f, size.z + 0.4f});
  // Puts the full rectangle back so the plain patch doesn't carry over to later shapes.
  b.set_uv_rect({0, 0, 1, 1});
}

}  // namespace

nw::MeshRef tree_mesh(nw::World& w, TreeKind kind) {
  return cache(w).mesh("tree " + std::to_string(int(kind)), [kind] {
    MeshBuilder b("tree");
    switch (kind) {
      case TreeKind::Broadleaf:
        b.set_color(kBark);
        b.cylinder({0, 0, 0}, {0, 3.4f, 0}, 0.28f, 0.16f, 6);
        crown(b, {0, 4.4f, 0}, {2.2f, 1.9f, 2.2f}, kLeaf, 401);
        crown(b, {0.9f, 5.4f, 0.4f}, {1.5f, 1.4f, 1.5f}, kLeafLight, 403);
        crown(b, {-0.8f, 5.6f, -0.5f}, {1.4f, 1.3f, 1.4f}, kLeaf * 0.9f, 405);
        break;
      case TreeKind::Pine:
      case TreeKind::SnowPine: {
        const bool snow = kind == TreeKind::SnowPine;
        b.set_color(kBark);
        b.cylinder({0, 0, 0}, {0, 1.8f, 0}, 0.22f, 0.18f, 6);
        // Base height, radius and height of the three tiers. Each starts below the tip of the
        // previous one: the first spans 1.4 to 4.4 and the second begins at 3.2.
        const float ys[3] = {1.4f, 3.2f, 4.9f}, rs[3] = {2.1f, 1.7f, 1.2f}, hs[3] = {3.0f, 2.7f, 3.1f};
        for (int i = 0; i < 3; ++i) {
          b.set_color(vec4(glm::vec3(kPine) * (1.0f - 0.06f * float(i)), 1));
          b.cylinder({0, ys[i], 0}, {0, ys[i] + hs[i], 0}, rs[i], 0, 8);
          if (snow) {
            // Snow on the upper part of each tier.
            b.set_color(kSnow);
            // The cap starts 45% of the way up the tier. On the first that is y = 2.75, where the
            // cone's radius is 2.1 * 0.55 = 1.155; the added 0.05 makes 1.205 and keeps the snow
            // just outside the green.
            const float t = 0.45f;
            b.cylinder({0, ys[i] + hs[i] * t, 0}, {0, ys[i] + hs[i] + 0.05f, 0}, rs[i] * (1 - t) + 0.05f, 0, 8);
          }
        }
        break;
      }
      case TreeKind::Birch:
        b.set_color(rgb(0xe8e6dc));
        b.cylinder({0, 0, 0}, {0, 5.5f, 0}, 0.16f, 0.1f, 6);
        b.set_color(rgb(0x222222));
        // The marks move inward by 0.01 each step to follow the narrowing trunk.
        for (int i = 0; i < 5; ++i) b.box({0, 0.8f + 0.9f * float(i), 0.13f - 0.01f * float(i)}, {0.18f, 0.06f, 0.06f});
        crown(b, {0, 6.0f, 0}, {1.3f, 3.0f, 1.3f}, rgb(0x7aa840), 407);
        break;
    }
    nw::MeshRef m = flat(b);
    m->name = "tree";
    // Multiplying a colour by a factor, as with kLeaf * 0.9f, scales its alpha too, so alpha is
    // set back to 1 here.
    for (auto& c : m->colors) c.a = 1;
    return m;
  });
}

nw::MeshRef rock_mesh(nw::World& w, int variant, bool snowy) {
  // Clamped before the key is made, so 7 and 2 share a mesh and the index into radii stays within
  // 0 to 2.
  variant = std::clamp(variant, 0, 2);
  return cache(w).mesh("rock " + std::to_string(variant) + (snowy ? " snowy" : ""), [variant, snowy] {
    static const vec3 radii[3] = {{1.0f, 0.65f, 0.8f}, {0.7f, 0.9f, 0.75f}, {1.3f, 0.5f, 1.0f}};
    MeshBuilder b("rock");
    b.set_color(rgb(0x86827a));
    b.sphere({0, radii[variant].y * 0.55f, 0}, radii[variant], 7, 5);
    nw::MeshRef m = b.build();
    // Must use the same centre as the sphere above, or the lumps would also push the rock to one
    // side.
    lumpy(*m, {0, radii[variant].y * 0.55f, 0}, 0.45f, 411u + uint32_t(variant));
    // Colours are chosen after the vertices have moved, so the snow line follows the final
    // heights. For variant 0 snow starts above 0.65 * 0.8 = 0.52. The tone is hashed from
    // position, so seam copies at the same place match.
    for (size_t i = 0; i < m->positions.size(); ++i) {
      const vec3& p = m->positions[i];
      const float tone = 0.85f + 0.25f * hash01(int(p.x * 10), int(p.z * 10) + int(p.y * 10) * 31, 413);
      m->colors[i] = snowy && p.y > radii[variant].y * 0.8f ? kSnow : rgb(0x86827a) * tone;
      m->colors[i].a = 1;
    }
    nw::MeshRef out = faceted(*m);
    out->name = "rock";
    return out;
  });
}

nw::MeshRef cactus_mesh(nw::World& w) {
  return cache(w).mesh("cactus", [] {
    MeshBuilder b("cactus");
    b.set_color(rgb(0x4a7a3a));
    b.capsule({0, 0.3f, 0}, {0, 4.6f, 0}, 0.32f, 8);
    b.set_color(rgb(0x44703a));
    // Each arm is two capsules sharing their elbow point, so the rounded ends fill the corner.
    b.capsule({0.3f, 1.9f, 0}, {1.0f, 2.0f, 0}, 0.2f, 6);
    b.capsule({1.0f, 2.0f, 0}, {1.0f, 3.3f, 0}, 0.2f, 6);
    b.capsule({-0.3f, 2.6f, 0}, {-0.85f, 2.7f, 0}, 0.18f, 6);
    b.capsule({-0.85f, 2.7f, 0}, {-0.85f, 3.8f, 0}, 0.18f, 6);
    return b.build();
  });
}

nw::MeshRef bush_mesh(nw::World& w, bool dry) {
  return cache(w).mesh(dry ? "bush dry" : "bush", [dry] {
    MeshBuilder b("bush");
    const vec4 c = dry ? rgb(0x8a7a4a) : rgb(0x3a6a28);
    crown(b, {0, 0.5f, 0}, {0.8f, 0.6f, 0.8f}, c, 421);
    crown(b, {0.5f, 0.4f, 0.2f}, {0.5f, 0.45f, 0.5f}, c * 1.1f, 423);
    nw::MeshRef m = flat(b);
    // The c * 1.1f above also raised alpha to 1.1.
    for (auto& col : m->colors) col.a = 1;
    return m;
  });
}

nw::MeshRef snowbank_mesh(nw::World& w) {
  return cache(w).mesh("snowbank", [] {
    MeshBuilder b("snowbank");
    b.set_color(rgb(0xe6eef6));
    b.sphere({0, -0.3f, 0}, {1.3f, 0.9f, 3.2f}, 10, 6);
    nw::MeshRef m = b.build();
    // Scaling is about the origin and not the sphere's centre, so a vertex at y = 0 stays at
    // ground level.
    lumpy(*m, vec3(0), 0.12f, 431);
    // The vertices have moved since build(), and this mesh isn't rebuilt by faceted(), so its
    // bounds are refreshed here.
    m->recompute_bounds();
    return m;
  });
}

// The top rises to -3 + 8 = 5. At ground level the outline reaches about 13 in x and 18.5 in z,
// less than the full radii of 14 and 20.
nw::MeshRef dune_mesh(nw::World& w) {
  return cache(w).mesh("dune", [] {
    MeshBuilder b("dune");
    b.set_color(rgb(0xe2b87c));
    // Mostly below ground: only the gentle top shows.
    b.sphere({0, -3.0f, 0}, {14.0f, 8.0f, 20.0f}, 16, 8);
    return b.build();
  });
}

nw::MeshRef street_lamp_mesh(nw::World& w) {
  return cache(w).mesh("street lamp", [] {
    MeshBuilder b("street lamp");
    b.set_color(rgb(0x3a3e44));
    b.cylinder({0, 0, 0}, {0, 0.5f, 0}, 0.18f, 0.14f, 8);
    b.cylinder({0, 0.5f, 0}, {0, 8.0f, 0}, 0.09f, 0.07f, 8);
    // The arm reaches toward -x, and street_lamps_mesh counts on that when it turns the lamps.
    b.tube_path({{0, 7.6f, 0}, {-0.4f, 8.0f, 0}, {-1.6f, 8.05f, 0}}, 0.05f, 6);
    b.box({-1.6f, 7.95f, 0}, {0.7f, 0.16f, 0.3f});
    b.set_color(rgb(0xfff0c0));
    b.box({-1.6f, 7.86f, 0}, {0.6f, 0.03f, 0.24f});
    return b.build();
  });
}

nw::MeshRef lamp_halo_mesh(nw::World& w) {
  return cache(w).mesh("lamp halo", [] {
    MeshBuilder b("lamp halo");
    b.set_color(rgb(0xffd890));
    b.panel({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {3.5f, 3.5f});
    // A second panel with its normal and side vector reversed, so the halo can be seen from behind
    // when back faces are culled.
    b.panel({0, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {3.5f, 3.5f});
    return b.build();
  });
}

nw::MeshRef fence_mesh(nw::World& w, float length) {
  char key[48];
  std::snprintf(key, sizeof key, "fence %.3f", double(length));
  return cache(w).mesh(key, [length] {
    MeshBuilder b("fence");
    const vec4 wood = rgb(0x8a6a48);
    b.set_color(wood);
    // Length 10 gives int(3.33) + 1 = 4 posts, at z = -5, -1.67, 1.67 and 5. The minimum of 2
    // keeps posts - 1 from being zero in the division below.
    const int posts = std::max(2, int(length / 3.0f) + 1);
    for (int i = 0; i < posts; ++i)
      b.box({0, 0.6f, -length * 0.5f + length * float(i) / float(posts - 1)}, {0.12f, 1.2f, 0.12f});
    b.set_color(wood * 1.1f);
    for (float y : {0.55f, 1.0f}) b.box({0, y, 0}, {0.05f, 0.1f, length});
    return b.build();
  });
}

glm::vec3 building_size(int variant) {
  // Depends on variant alone, so a caller gets the same size that building_mesh uses. Multiplying
  // two hashes makes low buildings more common than tall ones.
  const float w = 10 + 8 * hash01(variant, 1, 441),
              h = 12 + 36 * hash01(variant, 2, 441) * hash01(variant, 3, 441) + 6 * hash01(variant, 4, 441);
  const float d = 10 + 6 * hash01(variant, 5, 441);
  // Height is rounded to whole floors of 3, for example 31.4 to 30, so the window grid isn't cut
  // partway through a floor.
  return {w, std::round(h / 3.0f) * 3.0f, d};
}

nw::MeshRef building_mesh(nw::World& w, int variant) {
  return cache(w).mesh("building " + std::to_string(variant), [variant] {
    static const vec4 tints[6] = {rgb(0xe8dcc4), rgb(0xc4c8cc), rgb(0xc87860),
                                  rgb(0xa8b8c8), rgb(0xf0ecdc), rgb(0xd8c098)};
    MeshBuilder b("building");
    // The remainder of a negative number is negative in C++, so 6 is added and the remainder taken
    // again: variant -1 gives 5, a valid index.
    b.set_color(tints[((variant % 6) + 6) % 6]);
    building_faces(b, building_size(variant));
    return b.build();
  });
}

// ------------------------------------------------------------ along the road

nw::MeshRef guard_rails_mesh(nw::World& w, float length, float x) {
  char key[64];
  std::snprintf(key, sizeof key, "guard rails %.3f %.3f", double(length), double(x));
  // The callback captures by reference, so it has to run before this function returns.
  return cache(w).mesh(key, [&] {
    MeshBuilder b("guard rails");
    for (float side : {-1.0f, 1.0f}) {
      b.set_color(palette::kSteel);
      b.box({side * x, 1.1f, 0}, {0.25f, 0.55f, length});
      b.set_color(palette::kDark);
      for (float z = -length * 0.5f + 5; z < length * 0.5f; z += 10)
        b.box({side * (x + 0.2f), 0.6f, z}, {0.25f, 1.2f, 0.25f});
    }
    return b.build();
  });
}

nw::MeshRef street_lamps_mesh(nw::World& w, float length, float x, float height, int count) {
  char key[80];
  std::snprintf(key, sizeof key, "street lamps %.3f %.3f %.3f %d", double(length), double(x), double(height), count);
  return cache(w).mesh(key, [&] {
    // Fetched from the cache while this mesh is itself being built, so mesh() is entered a second
    // time before the outer call is done.
    const nw::MeshRef lamp = street_lamp_mesh(w);
    // The scale comes from the lamp's real top, so changes to its model still give the requested
    // height: a top of 8.1 and a height of 12.15 give 1.5.
    const float s = height / lamp->bounds.max.y, step = length / float(count);
    MeshBuilder b("street lamps");
    for (int i = 0; i < count; ++i) {
      // Alternate sides, each arm reaching over the road.
      const float side = i % 2 == 0 ? -1.0f : 1.0f, z = -length * 0.5f + step * (float(i) + 0.5f);
      // Read from right to left: scale, turn, then move into place. Lamps at +x already point
      // their arm at the road, and those at -x are turned by 180 degrees.
      b.set_transform(translate({side * x, 0, z}) * rotate_deg({0, side > 0 ? 0.0f : 180.0f, 0}) *
                      glm::scale(glm::mat4(1), vec3(s)));
      b.append(*lamp);
    }
    return b.build();
  });
}

nw::MeshRef billboard_mesh(nw::World& w, const glm::vec4& board) {
  char key[80];
  // Colours that agree to three decimals in r, g and b share one mesh.
  std::snprintf(key, sizeof key, "billboard %.3f %.3f %.3f", double(board.r), double(board.g), double(board.b));
  return cache(w).mesh(key, [&] {
    MeshBuilder b("billboard");
    b.set_color(palette::kSteel);
    for (float side : {-1.0f, 1.0f}) b.box({side * 6, 6, 0}, {0.6f, 12, 0.6f});
    b.set_color(board);
    b.box({0, 14, 0}, {18, 7, 0.5f});
    b.set_color(palette::kWhite);
    b.box({0, 14, -0.26f}, {16, 5.5f, 0.05f});  // the poster, facing the road ahead
    b.set_color(palette::kConcrete);
    b.box({0, 17.8f, 0}, {8, 0.6f, 4});  // plinth for the show bike
    return b.build();
  });
}

}  // namespace nwc::meshes
