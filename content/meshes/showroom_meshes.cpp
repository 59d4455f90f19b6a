/*
 * Assembles the menu scene's room, furniture and lamps from coloured boxes and upright cylinders.
 * Most functions fill one Solid, which gathers its parts in a single MeshBuilder, and return the
 * one mesh it builds; the two plain quads use the builder directly. Nothing is cached here, so
 * every call makes a new mesh. Many parts overlap or stand slightly proud of their neighbours, so
 * that their faces do not share a plane and flicker.
 */
#include "content/meshes/showroom_meshes.h"

#include <cmath>

#include "content/meshes/mesh_builder.h"
#include "engine/math/math.h"

namespace nwc::meshes {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with alpha 1, so 0xff8000 becomes about (1, 0.5, 0).
// The bytes are only divided by 255, with no gamma conversion.
glm::vec4 hex(int h) {
  return {float((h >> 16) & 255) / 255.0f, float((h >> 8) & 255) / 255.0f, float(h & 255) / 255.0f, 1};
}

const glm::vec4 kWall = hex(0x39414c), kWallLow = hex(0x2b3139), kTrim = hex(0x1c2026), kBeam = hex(0x4a525e);
const glm::vec4 kSteel = hex(0x8a939e), kDark = hex(0x1b1e23), kRubber = hex(0x17181b), kRed = hex(0xb3261e);
const glm::vec4 kWood = hex(0x8a6440), kAccent = hex(0xf98c1f);

// The primitives in one colour each, placed in the model's own space.
struct Solid {
  MeshBuilder b;
  explicit Solid(const char* name) : b(name) {}
  // The yaw is in degrees. Transform and colour stay set in the builder after the call, so each
  // primitive sets both itself and does not depend on what was added before.
  void box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color, float yaw = 0) {
    b.set_transform(place(centre, {0, yaw, 0}));
    b.set_color(color);
    b.box(glm::vec3(0), size);
  }
  // An upright cylinder: centre, radius and height.
  void drum(const glm::vec3& centre, float r, float h, const glm::vec4& color, int segments) {
    // Clears the placement left by an earlier box; without this the cylinder would be shifted and
    // turned with it.
    b.set_transform(glm::mat4(1));
    b.set_color(color);
    b.cylinder(centre - glm::vec3(0, h / 2, 0), centre + glm::vec3(0, h / 2, 0), r, r, segments);
  }
  nw::MeshRef build() { return b.build(); }
};

}  // namespace

// The inner faces of the walls lie on the shape's limits and their thickness goes outward. The
// door must lie within x_min to x_max and below the ceiling, or some wall pieces get negative
// sizes.
nw::MeshRef showroom_shell(const ShowroomShape& s) {
  Solid m("showroom shell");
  const float t = 1;  // wall thickness
  const float w = s.x_max - s.x_min, d = s.z_max - s.z_min, cx = (s.x_min + s.x_max) / 2, cz = (s.z_min + s.z_max) / 2;
  // Side walls, a darker band along the bottom.
  for (float x : {s.x_min - t / 2, s.x_max + t / 2}) {
    // Longer than the room by one thickness at each end, so the corners are closed.
    m.box({x, s.height / 2, cz}, {t, s.height, d + 2 * t}, kWall);
    // The sign of x tells which way is inward, so the room must straddle x = 0. On the left wall
    // at -40.5 the band is centred at -39.9 and stands 0.25 into the room.
    m.box({x + (x < 0 ? t : -t) * 0.6f, 1.5f, cz}, {0.3f, 3, d}, kWallLow);
  }
  // Back wall around the door: left of it, right of it, above it.
  const float zb = s.z_max + t / 2;
  // With the default shape the left piece is 9 wide, the right one 55, and the piece above the
  // door 16 wide and 6 high.
  m.box({(s.x_min + s.door_x_min) / 2, s.height / 2, zb}, {s.door_x_min - s.x_min, s.height, t}, kWall);
  m.box({(s.door_x_max + s.x_max) / 2, s.height / 2, zb}, {s.x_max - s.door_x_max, s.height, t}, kWall);
  m.box({(s.door_x_min + s.door_x_max) / 2, (s.door_height + s.height) / 2, zb},
        {s.door_x_max - s.door_x_min, s.height - s.door_height, t}, kWall);
  // The door frame in the accent colour, and the rolled-up shutter's box.
  const float fw = 0.6f, dz = s.z_max - 0.1f;
  // The posts stand inside the opening, which narrows the default 16 to 14.8 between them.
  m.box({s.door_x_min + fw / 2, s.door_height / 2, dz}, {fw, s.door_height, 0.6f}, kAccent);
  m.box({s.door_x_max - fw / 2, s.door_height / 2, dz}, {fw, s.door_height, 0.6f}, kAccent);
  m.box({(s.door_x_min + s.door_x_max) / 2, s.door_height + 0.8f, dz - 0.4f},
        {s.door_x_max - s.door_x_min + 1, 1.6f, 1.6f}, kBeam);
  m.box({cx, 1.5f, s.z_max - 0.3f}, {w, 3, 0.3f}, kWallLow);
  // Front wall (behind the cameras) and the ceiling with its beams.
  m.box({cx, s.height / 2, s.z_min - t / 2}, {w + 2 * t, s.height, t}, kWall);
  m.box({cx, s.height + t / 2, cz}, {w + 2 * t, t, d + 2 * t}, kTrim);
  // Beams hang 1.2 below the ceiling. From -24 to 44 they fall at z = -16, -4, 8, 20 and 32; the
  // next would be at 44, on the back wall, and is left out.
  for (float z = s.z_min + 8; z < s.z_max; z += 12) m.box({cx, s.height - 0.6f, z}, {w, 1.2f, 1.0f}, kBeam);
  m.box({cx, 0.15f, s.z_min + 0.2f}, {w, 0.3f, 0.4f}, kTrim);
  return m.build();
}

nw::MeshRef flat_quad(const glm::vec2& size, const glm::vec2& repeats) {
  MeshBuilder b("flat quad");
  // The huge cell size keeps the quad undivided, unlike the road's grids, so anything computed per
  // vertex is only known at its corners.
  b.grid({0, 0, 0}, size, repeats, 1e9f);
  return b.build();
}

nw::MeshRef upright_quad(const glm::vec2& size) {
  MeshBuilder b("upright quad");
  b.panel({0, size.y / 2, 0}, {0, 0, -1}, {1, 0, 0}, size);
  return b.build();
}

nw::MeshRef turntable(float r) {
  Solid m("turntable");
  // The rim ends at y = 0.1 and the deck at 0.12. The twelve bars laid on the deck cross its full
  // diameter, so steps of 15 degrees over half a turn give 24 evenly spaced rays.
  m.drum({0, 0.05f, 0}, r + 0.4f, 0.1f, kSteel, 48);
  m.drum({0, 0.1f, 0}, r, 0.04f, kDark, 48);
  // Radial grooves on the deck.
  for (int i = 0; i < 12; ++i) m.box({0, 0.125f, 0}, {0.08f, 0.01f, 2 * r * 0.92f}, hex(0x2a2e34), float(i) * 15.0f);
  return m.build();
}

nw::MeshRef turntable_ring(float r) {
  Solid m("turntable ring");
  const int n = 64;
  const float rr = r + 0.55f;
  for (int i = 0; i < n; ++i) {
    const float a = nw::kTau * (float(i) + 0.5f) / float(n);
    // Turning by the same angle that places the box lays its long side along the circle. The extra
    // 8 percent of length makes neighbours overlap, which hides the wedge-shaped gaps between
    // straight pieces.
    m.box({std::sin(a) * rr, 0.06f, std::cos(a) * rr}, {nw::kTau * rr / float(n) * 1.08f, 0.1f, 0.25f}, glm::vec4(1),
          glm::degrees(a));
  }
  return m.build();
}

nw::MeshRef shelf_unit(float width) {
  Solid m("shelf unit");
  const float depth = 2.5f, height = 10;
  for (float x : {-width / 2 + 0.2f, width / 2 - 0.2f}) m.box({x, height / 2, 0}, {0.4f, height, depth}, kSteel);
  const glm::vec4 box_colors[] = {hex(0xc9a36a), hex(0x2f6fb0), hex(0xb3261e), hex(0x3d8c4a), hex(0xe0b52c)};
  // Counts on across the shelves instead of restarting, so the rows differ in sizes and colours.
  int k = 0;
  for (float y : {0.4f, 3.4f, 6.4f, 9.4f}) {
    m.box({0, y, 0}, {width, 0.25f, depth}, kSteel);
    // The top board stays empty.
    if (y > 9) break;
    // Boxes and cans along each shelf.
    float x = -width / 2 + 0.8f;
    while (x < width / 2 - 1.5f) {
      const float bw = 1.2f + 0.6f * float(k % 3);
      // Boxes come out 1.2, 2.7 or 2.2 high, as every fourth item is a can. The tallest ends 2.82
      // above its board's centre, just under the next board's underside at 2.875, so taller boxes
      // would poke through.
      const float bh = 1.2f + 0.5f * float((k * 7) % 4);
      if (k % 4 == 3) m.drum({x + 0.5f, y + 0.12f + 0.9f, 0}, 0.5f, 1.8f, box_colors[k % 5], 12);
      else m.box({x + bw / 2, y + 0.12f + bh / 2, 0.1f}, {bw, bh, depth * 0.7f}, box_colors[k % 5]);
      x += bw + 0.35f;
      ++k;
    }
  }
  return m.build();
}

nw::MeshRef tyre_stack(int tyres) {
  Solid m("tyre stack");
  for (int i = 0; i < tyres; ++i) {
    const float y = 0.45f + 0.9f * float(i);
    // The sideways shift cycles through -0.12, 0.12 and 0, which gives an untidy stack that is the
    // same every time.
    const float dx = 0.12f * float((i * 5) % 3 - 1);
    m.drum({dx, y, 0}, 1.6f, 0.85f, kRubber, 20);
    // The hole is only a dark disc, 0.01 proud of the tyre at each end so that it shows.
    m.drum({dx, y, 0}, 0.95f, 0.87f, hex(0x2a2b2f), 16);
  }
  return m.build();
}

nw::MeshRef tool_chest() {
  Solid m("tool chest");
  m.box({0, 2.6f, 0}, {6, 4.4f, 2.6f}, kRed);
  // The drawer lines are thin bars that stand 0.05 out of the front face at z = -1.3.
  for (int i = 0; i < 5; ++i) m.box({0, 1.0f + 0.8f * float(i), -1.32f}, {5.4f, 0.08f, 0.06f}, kDark);
  m.box({0, 4.95f, 0}, {6.2f, 0.3f, 2.8f}, kSteel);
  for (float x : {-2.6f, 2.6f})
    for (float z : {-1.0f, 1.0f}) m.box({x, 0.2f, z}, {0.4f, 0.4f, 0.4f}, kRubber);
  return m.build();
}

nw::MeshRef workbench() {
  Solid m("workbench");
  m.box({0, 3.6f, 0}, {10, 0.4f, 3}, kWood);
  for (float x : {-4.6f, 4.6f})
    for (float z : {-1.2f, 1.2f}) m.box({x, 1.7f, z}, {0.35f, 3.4f, 0.35f}, kSteel);
  m.box({0, 0.8f, 0}, {9.5f, 0.2f, 2.6f}, kSteel);
  // The bench top ends at y = 3.8, and each item on it is centred half its height above that.
  m.box({-3.5f, 4.2f, -0.6f}, {1.2f, 0.8f, 1.0f}, hex(0x3c4a5a));  // the vice
  m.box({1.0f, 3.95f, 0.2f}, {2.2f, 0.3f, 0.4f}, kRed);            // a toolbox
  m.box({3.2f, 3.9f, -0.4f}, {0.2f, 0.2f, 1.6f}, kSteel);          // a wrench
  return m.build();
}

nw::MeshRef oil_drums() {
  Solid m("oil drums");
  const glm::vec4 colors[] = {hex(0x2f6fb0), hex(0xe0b52c), hex(0x2f6fb0)};
  const glm::vec2 at[] = {{0, 0}, {2.3f, 0.4f}, {1.1f, 2.1f}};
  for (int i = 0; i < 3; ++i) {
    m.drum({at[i].x, 2.0f, at[i].y}, 1.1f, 4.0f, colors[i], 18);
    for (float y : {1.2f, 2.8f}) m.drum({at[i].x, y, at[i].y}, 1.15f, 0.15f, kDark, 18);
  }
  return m.build();
}

nw::MeshRef display_plinth(float r) {
  Solid m("display plinth");
  m.drum({0, 0.35f, 0}, r + 0.6f, 0.7f, kDark, 40);
  m.drum({0, 0.8f, 0}, r, 0.2f, hex(0x34383f), 40);
  // The accent disc is wider than the upper step and narrower than the base, so only a ring 0.25
  // wide shows around the step.
  m.drum({0, 0.71f, 0}, r + 0.25f, 0.06f, kAccent, 40);
  return m.build();
}

// The rods reach 2 above the origin, while the box hangs below it.
nw::MeshRef lamp_housing(float length) {
  Solid m("lamp housing");
  m.box({0, -0.35f, 0}, {1.8f, 0.7f, length + 0.4f}, kTrim);
  for (float z : {-length / 3, length / 3}) m.box({0, 1.0f, z}, {0.08f, 2.0f, 0.08f}, kSteel);
  return m.build();
}

nw::MeshRef lamp_face(float length) {
  Solid m("lamp face");
  // Sinks 0.01 into the housing's underside at -0.7 and shows 0.05 below it. It is a separate mesh
  // because it takes another material; both need the same origin and length to line up.
  m.box({0, -0.72f, 0}, {1.4f, 0.06f, length}, glm::vec4(1));
  return m.build();
}

nw::MeshRef shop_counter(float width) {
  Solid m("shop counter");
  m.box({0, 1.4f, 0}, {width, 2.8f, 3}, hex(0x23272e));
  m.box({0, 2.9f, 0}, {width + 0.4f, 0.2f, 3.4f}, kSteel);
  m.box({0, 1.4f, -1.52f}, {width, 0.15f, 0.05f}, kAccent);
  return m.build();
}

nw::MeshRef shop_pedestal() {
  Solid m("shop pedestal");
  m.drum({0, 1.9f, 0}, 1.6f, 3.8f, hex(0x2b3038), 32);
  m.drum({0, 3.9f, 0}, 1.9f, 0.2f, hex(0x4a505a), 32);
  return m.build();
}

nw::MeshRef mark_slot(const glm::vec4& color) {
  Solid m("mark slot");
  // Centred on the origin and one unit in size, so a node's scale is directly the box's size.
  m.box({0, 0, 0}, {1, 1, 1}, color);
  return m.build();
}

}  // namespace nwc::meshes
