/*
 * Holds the table of traffic variants and builds their body and wheel meshes in metres. A variant
 * number is clamped to a table row, the row's shape selects a body builder, and the result goes
 * through the world's mesh cache under a key. The builders share one convention: set_color applies
 * to every part added after it, so moving a part across a set_color call changes its colour. Wheel
 * positions and the wheel mesh are derived separately from the same row, and must agree on radius
 * and tyre width.
 */
#include "content/meshes/vehicles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/content_cache.h"
#include "content/meshes/mesh_builder.h"
#include "content/meshes/shapes.h"
#include "content/textures/canvas.h"

namespace nwc::meshes {
namespace {

using glm::vec3;
using glm::vec4;
using tex::rgb;
using S = VehicleShape;

// A row's position is its variant number, and the model column of the ride tuning's vehicle table
// refers to it (6 is the taxi, 16 the city bus). Add new rows at the end: inserting or reordering
// would make those entries show other vehicles.
const VehicleInfo kVehicles[] = {
    {"Hatchback Red", S::Hatchback, rgb(0xc62828), {1.75f, 1.48f, 3.9f}, 0.31f, false},
    {"Hatchback Blue", S::Hatchback, rgb(0x1f5fbf), {1.75f, 1.48f, 3.9f}, 0.31f, false},
    {"Hatchback White", S::Hatchback, rgb(0xe8e8e4), {1.75f, 1.48f, 3.9f}, 0.31f, false},
    {"Sedan Silver", S::Sedan, rgb(0xa9adb3), {1.8f, 1.45f, 4.6f}, 0.32f, false},
    {"Sedan Black", S::Sedan, rgb(0x1c1d21), {1.8f, 1.45f, 4.6f}, 0.32f, false},
    {"Sedan Green", S::Sedan, rgb(0x2e6b45), {1.8f, 1.45f, 4.6f}, 0.32f, false},
    {"Taxi", S::Taxi, rgb(0xf2c010), {1.8f, 1.45f, 4.6f}, 0.32f, false},
    {"Patrol Car", S::Patrol, rgb(0xf0f0f0), {1.8f, 1.45f, 4.7f}, 0.32f, false},
    {"SUV Navy", S::Suv, rgb(0x1e2f5a), {1.9f, 1.75f, 4.7f}, 0.38f, false},
    {"SUV Sand", S::Suv, rgb(0xc8b48a), {1.9f, 1.75f, 4.7f}, 0.38f, false},
    {"Pickup Orange", S::Pickup, rgb(0xe06a1a), {1.9f, 1.8f, 5.3f}, 0.38f, false},
    {"Pickup Teal", S::Pickup, rgb(0x1c8080), {1.9f, 1.8f, 5.3f}, 0.38f, false},
    {"Sports Car Yellow", S::SportsCar, rgb(0xf5d000), {1.9f, 1.2f, 4.4f}, 0.33f, false},
    {"Sports Car Purple", S::SportsCar, rgb(0x6a2a9a), {1.9f, 1.2f, 4.4f}, 0.33f, false},
    {"Van White", S::Van, rgb(0xf2f2f0), {1.95f, 2.2f, 5.0f}, 0.34f, false},
    {"Delivery Van", S::Van, rgb(0xc02a1e), {1.95f, 2.3f, 5.4f}, 0.34f, false},
    {"City Bus", S::CityBus, rgb(0x2a6ad0), {2.5f, 3.1f, 12.0f}, 0.5f, true},
    {"School Bus", S::SchoolBus, rgb(0xf5b800), {2.45f, 3.0f, 11.0f}, 0.5f, true},
    {"Box Truck", S::BoxTruck, rgb(0xd02020), {2.5f, 3.6f, 9.5f}, 0.5f, true},
    {"Tanker", S::Tanker, rgb(0x1e4fa0), {2.5f, 3.4f, 11.0f}, 0.5f, true},
};
// The count follows the table, so adding a row needs no other change here. The clamps below rely
// on there being at least one row.
constexpr int kCount = int(sizeof(kVehicles) / sizeof(kVehicles[0]));

const vec4 kGlass = rgb(0x1d2a38), kTrim = rgb(0x1a1a1c), kLight = rgb(0xfff4d0), kTailRed = rgb(0xd01818),
           kChrome = rgb(0xc8ccd2), kPlate = rgb(0xf2f2ea), kAmber = rgb(0xf09010);

bool truck_like(S s) { return s == S::BoxTruck || s == S::Tanker; }

// A face of a solid: its corners (in order) shrunk toward their middle and
// lifted off the surface, as a window or a panel.
void inset_panel(MeshBuilder& b, std::vector<vec3> pts, const vec3& outward, float shrink, float lift) {
  // The corner average is the fixed point of the shrink, so pts must not be empty.
  vec3 mid(0);
  for (const auto& p : pts) mid += p / float(pts.size());
  // Callers may pass a direction of any length, but not zero, because it is normalised here.
  const vec3 n = glm::normalize(outward);
  // Each corner keeps 1 - shrink of its distance from the middle: at 0.12, a corner 1 m away ends
  // up 0.88 m away. The lift keeps the panel from lying in the same plane as the surface below.
  for (auto& p : pts) p = mid + (p - mid) * (1 - shrink) + n * lift;
  b.polygon(pts, n);
}

// Lamps, plates, grille and bumpers at both ends of a body spanning
// z = -hl..hl, width w, lamps at height y.
void ends(MeshBuilder& b, float w, float hl, float y_lamp, float y_bumper, bool big) {
  const float lw = big ? 0.28f : 0.22f;
  b.set_color(kLight);
  for (float x : {-1.0f, 1.0f}) b.box({x * (w * 0.5f - lw * 0.7f), y_lamp, hl + 0.005f}, {lw, 0.1f, 0.04f});
  b.set_color(kTailRed);
  for (float x : {-1.0f, 1.0f})
    b.box({x * (w * 0.5f - lw * 0.7f), y_lamp, -hl - 0.005f}, {lw, big ? 0.2f : 0.12f, 0.04f});
  b.set_color(kTrim);
  b.box({0, y_bumper, hl + 0.03f}, {w * 0.98f, 0.16f, 0.1f});
  b.box({0, y_bumper, -hl - 0.03f}, {w * 0.98f, 0.16f, 0.1f});
  b.box({0, y_lamp - 0.02f, hl + 0.01f}, {w * 0.42f, 0.14f, 0.04f});  // grille
  b.set_color(kPlate);
  // The front plate sits on the bumper's outer face, which reaches 0.08 past the body. The rear
  // plate instead goes above its bumper, against the body itself.
  b.box({0, y_bumper + 0.01f, hl + 0.085f}, {0.5f, 0.12f, 0.02f});
  b.box({0, y_bumper + 0.16f, -hl - 0.02f}, {0.5f, 0.12f, 0.02f});
}

// Cars: a lower body (extruded side profile), a cabin as a tapered box with
// glass panels on its faces and a roof.
struct CarShape {
  float belt;                // fraction of the height where the glass starts
  float cabin_b0, cabin_b1;  // cabin bottom: z from the back, z from the front (distances from the ends)
  float cabin_t0, cabin_t1;  // cabin top
  float nose_drop;           // bonnet lower than the belt at the front
  float tail_drop;
};

// The cabin figures are metres from the ends, so changing a car's length stretches the bonnet and
// boot lines but keeps the overhangs. The length must exceed cabin_t0 + cabin_t1, or the roof
// turns inside out. The default row serves sedan, taxi and patrol car: at length 4.6 the cabin
// base runs from z = -1.45 to 1.0 and the roof from -1.0 to 0.25.
CarShape car_shape(S s) {
  switch (s) {
    case S::Hatchback: return {0.6f, 0.15f, 1.15f, 0.4f, 1.95f, 0.12f, 0.02f};
    case S::Suv: return {0.58f, 0.15f, 1.2f, 0.25f, 1.8f, 0.08f, 0.02f};
    case S::SportsCar: return {0.6f, 0.9f, 1.55f, 1.45f, 2.35f, 0.18f, 0.04f};
    case S::Pickup: return {0.58f, 2.25f, 1.2f, 2.4f, 1.75f, 0.06f, 0.0f};
    default: return {0.6f, 0.85f, 1.3f, 1.3f, 2.05f, 0.12f, 0.06f};
  }
}

void car_body(MeshBuilder& b, const VehicleInfo& v) {
  const float W = v.size.x, H = v.size.y, L = v.size.z, hl = L * 0.5f;
  const CarShape c = car_shape(v.shape);
  // The underside is set from the wheel, a little below the axle, so bigger wheels lift the body.
  // A sedan gets y0 = 0.176 and a belt at 0.87.
  const float y0 = v.wheel_radius * 0.55f, belt = H * c.belt;
  // Lower body.
  b.set_color(v.paint);
  // The outline is (z, y) pairs, running along the bottom from the tail and back over the top,
  // extruded between the two x values. The extra points cut the corners so the nose and tail are
  // not square.
  b.prism({{-hl, y0 + 0.12f},
           {-hl + 0.12f, y0},
           {hl - 0.12f, y0},
           {hl, y0 + 0.14f},
           {hl, belt - c.nose_drop - 0.08f},
           {hl - 0.35f, belt - c.nose_drop * 0.3f},
           {-hl + 0.25f, belt - c.tail_drop},
           {-hl, belt - c.tail_drop - 0.1f}},
          -W * 0.49f, W * 0.49f);
  // Cabin and its glass.
  const float zb0 = -hl + c.cabin_b0, zb1 = hl - c.cabin_b1, zt0 = -hl + c.cabin_t0, zt1 = hl - c.cabin_t1;
  // The cabin stops 0.05 below H because the roof slab added later is 0.05 thick and brings the
  // total to exactly H.
  const float roof = H - 0.05f, wb = W * 0.9f, wt = W * 0.76f;
  // Corners 0 to 3 go round the bottom (rear -x, rear +x, front +x, front -x), and 4 to 7 lie
  // above them in the same order. The faces and side windows below index by this order, so it
  // can't be changed alone.
  const vec3 k[8] = {{-wb / 2, belt, zb0}, {wb / 2, belt, zb0}, {wb / 2, belt, zb1}, {-wb / 2, belt, zb1},
                     {-wt / 2, roof, zt0}, {wt / 2, roof, zt0}, {wt / 2, roof, zt1}, {-wt / 2, roof, zt1}};
  b.hexahedron(k);
  b.set_color(kGlass);
  // Halfway between two opposite corners is a point inside the cabin, so the step from it to a
  // face's centre points outward. That spares each face a hand-written direction.
  const vec3 mid = (k[0] + k[6]) * 0.5f;
  auto face = [&](int a, int bb, int cc, int d, float shrink) {
    const vec3 centre = (k[a] + k[bb] + k[cc] + k[d]) * 0.25f;
    inset_panel(b, {k[a], k[bb], k[cc], k[d]}, centre - mid, shrink, 0.008f);
  };
  face(2, 3, 7, 6, 0.12f);  // windscreen
  face(0, 1, 5, 4, 0.14f);  // rear window
  // Side windows, split by the B pillar.
  for (int side = 0; side < 2; ++side) {
    // b is bottom and t is top, 0 is the rear and 1 the front. Side 0 is the -x side and uses
    // corners 0, 3, 4 and 7; side 1 uses 1, 2, 5 and 6.
    const int b0 = side ? 1 : 0, b1 = side ? 2 : 3, t0 = side ? 5 : 4, t1 = side ? 6 : 7;
    const vec3 out(side ? 1.0f : -1.0f, 0, 0);
    auto lerp = [](const vec3& p, const vec3& q, float t) { return p + (q - p) * t; };
    const vec3 bm = lerp(k[b0], k[b1], 0.5f), tm = lerp(k[t0], k[t1], 0.5f);
    // No pillar is modelled: the two panes share the edge from bm to tm, and shrinking each toward
    // its own middle leaves a strip of painted cabin between them.
    inset_panel(b, {k[b0], bm, tm, k[t0]}, out, 0.12f, 0.008f);
    inset_panel(b, {bm, k[b1], k[t1], tm}, out, 0.12f, 0.008f);
  }
  // Roof.
  b.set_color(v.paint);
  b.box({0, roof + 0.025f, (zt0 + zt1) * 0.5f}, {wt + 0.04f, 0.05f, zt1 - zt0 + 0.06f});
  // Dark sills, bumpers, lamps, mirrors.
  b.set_color(kTrim);
  for (float x : {-1.0f, 1.0f}) b.box({x * W * 0.49f, y0 + 0.08f, 0}, {0.03f, 0.14f, L * 0.6f});
  // Lamp height comes from the lowered nose, not the belt, so lamps stay on the front face. On a
  // sedan they are centred at 0.57 and top out at 0.62, under the nose edge at 0.67.
  ends(b, W, hl, belt - c.nose_drop - 0.18f, y0 + 0.1f, false);
  b.set_color(v.paint);
  for (float x : {-1.0f, 1.0f}) b.box({x * (wb / 2 + 0.08f), belt + 0.1f, zb1 - 0.1f}, {0.14f, 0.1f, 0.08f});
  if (v.shape == S::Pickup) {
    // The bed: floor, sides and tailgate behind the cab.
    const float bz1 = zb0 - 0.05f, bz0 = -hl + 0.02f, top = belt + 0.08f;
    b.set_color(kTrim);
    b.box({0, belt - 0.02f, (bz0 + bz1) * 0.5f}, {W * 0.9f, 0.04f, bz1 - bz0});
    b.set_color(v.paint);
    // The walls run from 0.05 below the belt to 0.13 above it, so they overlap the body with no
    // gap at the floor. On the 5.3 m pickup the bed spans z = -2.63 to -0.45, ending just behind
    // the cab.
    for (float x : {-1.0f, 1.0f})
      b.box({x * W * 0.47f, (belt + top) * 0.5f, (bz0 + bz1) * 0.5f}, {0.06f, top - belt + 0.1f, bz1 - bz0});
    b.box({0, (belt + top) * 0.5f, bz0 + 0.03f}, {W * 0.94f, top - belt + 0.1f, 0.06f});
  }
  if (v.shape == S::Taxi) {
    b.set_color(kPlate);
    b.box({0, roof + 0.15f, (zt0 + zt1) * 0.5f}, {0.6f, 0.18f, 0.25f});
    b.set_color(kTrim);
    // Four dark blocks, each half as wide as their 0.15 spacing, make the chequer. They are 0.01
    // deeper than the sign, so they show on its front and back.
    for (int i = 0; i < 4; ++i)
      b.box({-0.225f + 0.15f * float(i), roof + 0.12f, (zt0 + zt1) * 0.5f}, {0.075f, 0.06f, 0.26f});
  }
  if (v.shape == S::Patrol) {
    b.set_color(rgb(0x1a2a6a));
    for (float x : {-1.0f, 1.0f}) b.box({x * W * 0.495f, belt - 0.25f, 0}, {0.02f, 0.18f, L * 0.8f});
    b.box({0, belt - c.nose_drop * 0.3f + 0.01f, hl - 0.6f}, {W * 0.8f, 0.02f, 0.9f});
    b.set_color(kTrim);
    // The bar rests on the roof slab, whose top is at roof + 0.05. The red and blue lamps sink
    // slightly into the bar and leave 0.15 between them.
    b.box({0, roof + 0.09f, (zt0 + zt1) * 0.5f + 0.1f}, {1.1f, 0.08f, 0.22f});
    b.set_color(rgb(0xe02020));
    b.box({-0.3f, roof + 0.15f, (zt0 + zt1) * 0.5f + 0.1f}, {0.45f, 0.08f, 0.2f});
    b.set_color(rgb(0x2050f0));
    b.box({0.3f, roof + 0.15f, (zt0 + zt1) * 0.5f + 0.1f}, {0.45f, 0.08f, 0.2f});
  }
  if (v.shape == S::SportsCar) {
    b.set_color(kTrim);
    b.box({0, belt + 0.12f, -hl + 0.15f}, {W * 0.8f, 0.04f, 0.25f});  // spoiler
    // The legs start just inside the body and end just inside the blade, which ties the spoiler to
    // the tail.
    for (float x : {-0.6f, 0.6f}) b.box({x, belt + 0.05f, -hl + 0.15f}, {0.05f, 0.12f, 0.1f});
  }
}

void van_body(MeshBuilder& b, const VehicleInfo& v) {
  const float W = v.size.x, H = v.size.y, L = v.size.z, hl = L * 0.5f;
  const float y0 = v.wheel_radius * 0.6f, hood = 1.05f;
  // The slanted edge from (hl - 0.5, hood + 0.18) to (hl - 1.25, H) is repeated as the
  // windscreen's corners below. Change both together, or the glass leaves the surface.
  const std::vector<glm::vec2> prof = {{-hl, y0},       {hl, y0}, {hl, hood}, {hl - 0.5f, hood + 0.18f},
                                       {hl - 1.25f, H}, {-hl, H}};
  b.set_color(v.paint);
  b.prism(prof, -W * 0.49f, W * 0.49f);
  // Windscreen on the sloped face and the cab's side windows.
  b.set_color(kGlass);
  const float wx = W * 0.49f;
  // The direction is the slope's own perpendicular: the edge goes back 0.75 while rising H - hood
  // - 0.18, so swapping the two gives y = 0.75 and z = the rise. For a 2.2 m van that is (0, 0.75,
  // 0.97).
  inset_panel(
      b, {{-wx, hood + 0.18f, hl - 0.5f}, {wx, hood + 0.18f, hl - 0.5f}, {wx, H, hl - 1.25f}, {-wx, H, hl - 1.25f}},
      {0, 1.25f - 0.5f, H - hood - 0.18f}, 0.1f, 0.008f);
  for (float x : {-1.0f, 1.0f})
    inset_panel(b,
                {{x * wx, hood + 0.22f, hl - 0.55f},
                 {x * wx, hood + 0.22f, hl - 1.6f},
                 {x * wx, H - 0.12f, hl - 1.6f},
                 {x * wx, H - 0.12f, hl - 1.3f}},
                {x, 0, 0}, 0.08f, 0.008f);
  b.set_color(kTrim);
  for (float x : {-1.0f, 1.0f}) {
    b.box({x * wx, y0 + 0.1f, 0}, {0.03f, 0.16f, L * 0.7f});
    b.box({x * (wx + 0.01f), (y0 + H) * 0.5f, hl - 1.7f}, {0.01f, H - y0 - 0.3f, 0.02f});  // door seam
    b.box({x * (wx + 0.08f), hood + 0.35f, hl - 0.6f}, {0.1f, 0.2f, 0.06f});               // mirrors
  }
  b.box({0, (y0 + H) * 0.5f, -hl - 0.005f}, {0.02f, H - y0 - 0.2f, 0.01f});  // rear door split
  // The side stripe is chosen by the first letter of the name, which among the van rows picks out
  // only "Delivery Van". Renaming a van can add or remove it.
  if (v.name[0] == 'D') {
    b.set_color(rgb(0xf2f2f0));
    for (float x : {-1.0f, 1.0f}) b.box({x * (wx + 0.006f), H * 0.6f, -0.6f}, {0.01f, 0.3f, L * 0.55f});
  }
  ends(b, W, hl, hood - 0.2f, y0 + 0.1f, false);
}

// Long glazed box: city bus, and the school bus with its bonnet.
void bus_body(MeshBuilder& b, const VehicleInfo& v) {
  const float W = v.size.x, H = v.size.y, L = v.size.z, hl = L * 0.5f;
  const bool school = v.shape == S::SchoolBus;
  // The school bus's cabin ends 1.4 m early to make room for the bonnet. At 11 m long, hl is 5.5
  // and body_front 4.1, so parts of the cabin front must use body_front, while lamps and bumpers
  // use hl.
  const float y0 = 0.35f, body_front = school ? hl - 1.4f : hl;
  const float wx = W * 0.5f;
  b.set_color(v.paint);
  b.prism({{-hl, y0},
           {body_front, y0},
           {body_front, H - 0.18f},
           {body_front - 0.18f, H},
           {-hl + 0.18f, H},
           {-hl, H - 0.18f}},
          -wx, wx);
  if (school) {
    // The bonnet starts 0.1 m inside the cabin, so no seam opens between the two solids.
    b.prism({{body_front - 0.1f, y0}, {hl, y0 + 0.1f}, {hl, 1.35f}, {hl - 0.3f, 1.55f}, {body_front - 0.1f, 1.6f}},
            -wx * 0.8f, wx * 0.8f);
  }
  // Window band with pillars.
  b.set_color(kGlass);
  const float wy0 = school ? 1.55f : 1.25f, wy1 = H - 0.45f;
  // One long pane per side, from 0.5 m ahead of the tail to 0.3 m behind the cabin front. On the
  // 12 m bus that is z = -5.5 to 5.7, or 11.2 m.
  for (float x : {-1.0f, 1.0f})
    b.box({x * (wx + 0.005f), (wy0 + wy1) * 0.5f, (-hl + 0.5f + body_front - 0.3f) * 0.5f},
          {0.01f, wy1 - wy0, body_front - 0.3f + hl - 0.5f});
  b.set_color(v.paint);
  // Painted strips laid over the glass divide it into windows; they sit 0.007 further out than the
  // pane, so they cover it. The 12 m bus gets eight per side, from z = -4.6 to 4.15, and the 11 m
  // one gets six.
  for (float z = -hl + 1.4f; z < body_front - 0.8f; z += 1.25f)
    for (float x : {-1.0f, 1.0f}) b.box({x * (wx + 0.012f), (wy0 + wy1) * 0.5f, z}, {0.01f, wy1 - wy0 + 0.02f, 0.12f});
  // Windscreen, rear window, destination sign.
  b.set_color(kGlass);
  b.box({0, (wy0 - 0.3f + H - 0.35f) * 0.5f, body_front + 0.005f}, {W * 0.86f, H - 0.35f - wy0 + 0.3f, 0.01f});
  b.box({0, (wy0 + wy1) * 0.5f, -hl - 0.005f}, {W * 0.7f, wy1 - wy0, 0.01f});
  b.set_color(kTrim);
  // Windscreen, sign board and amber lettering sit at 0.005, 0.012 and 0.018 in front of the body,
  // so each layer shows over the one before.
  b.box({0, H - 0.22f, body_front + 0.012f}, {W * 0.6f, 0.22f, 0.01f});
  b.set_color(kAmber);
  b.box({0, H - 0.22f, body_front + 0.018f}, {W * 0.5f, 0.1f, 0.01f});
  if (school) {
    b.set_color(kTrim);
    for (float y : {wy0 - 0.12f, 0.9f})
      for (float x : {-1.0f, 1.0f})
        b.box({x * (wx + 0.008f), y, (-hl + body_front) * 0.5f}, {0.01f, 0.06f, body_front + hl - 0.2f});
    b.set_color(rgb(0xd02020));
    for (float x : {-0.7f, 0.7f}) b.box({x, H - 0.15f, body_front + 0.02f}, {0.2f, 0.12f, 0.03f});
  } else {
    b.set_color(rgb(0xf2f2f0));
    for (float x : {-1.0f, 1.0f}) b.box({x * (wx + 0.006f), 0.85f, 0}, {0.01f, 0.35f, L - 0.2f});
    b.set_color(kTrim);
    b.box({0, H + 0.12f, -hl + 2.0f}, {W * 0.7f, 0.24f, 2.2f});  // roof unit
    // Doors on the kerb side.
    b.set_color(kGlass);
    // The doors go on the +x side only, and stand further out than both the window band and its
    // pillars so that neither cuts through them.
    for (float z : {hl - 1.2f, -0.5f}) b.box({wx + 0.02f, (y0 + wy1) * 0.5f + 0.1f, z}, {0.01f, wy1 - y0 - 0.3f, 1.1f});
  }
  // The school bus passes a narrower width because its nose is the bonnet, 0.8 of the body's
  // width. The same value places the rear lamps and bumper.
  ends(b, school ? W * 0.8f : W, hl, school ? 1.05f : 0.9f, 0.4f, true);
}

// Cab in front, cargo box or tank behind.
void truck_body(MeshBuilder& b, const VehicleInfo& v) {
  const float W = v.size.x, H = v.size.y, L = v.size.z, hl = L * 0.5f;
  // Cab dimensions are constants, so a longer truck only gains load space behind cab_back.
  const float cab_len = 2.2f, cab_h = 2.9f, y0 = 0.55f, wx = W * 0.5f;
  const float cab_back = hl - cab_len;
  // Chassis rails.
  b.set_color(kTrim);
  b.box({0, y0 + 0.1f, 0}, {W * 0.7f, 0.3f, L - 0.2f});
  // Cab.
  b.set_color(v.paint);
  b.prism({{cab_back, y0}, {hl, y0}, {hl, cab_h - 0.9f}, {hl - 0.25f, cab_h}, {cab_back, cab_h}}, -wx * 0.98f,
          wx * 0.98f);
  b.set_color(kGlass);
  // These corners repeat the cab profile's slanted top edge, and the direction is perpendicular to
  // it: 0.25 back for 0.9 up. They must move with the profile.
  inset_panel(b,
              {{-wx * 0.98f, cab_h - 0.9f, hl},
               {wx * 0.98f, cab_h - 0.9f, hl},
               {wx * 0.98f, cab_h, hl - 0.25f},
               {-wx * 0.98f, cab_h, hl - 0.25f}},
              {0, 0.25f, 0.9f}, 0.08f, 0.01f);
  for (float x : {-1.0f, 1.0f})
    inset_panel(b,
                {{x * wx * 0.98f, cab_h - 0.95f, hl - 0.1f},
                 {x * wx * 0.98f, cab_h - 0.95f, hl - 1.0f},
                 {x * wx * 0.98f, cab_h - 0.1f, hl - 1.0f},
                 {x * wx * 0.98f, cab_h - 0.1f, hl - 0.3f}},
                {x, 0, 0}, 0.08f, 0.01f);
  b.set_color(kChrome);
  b.box({0, y0 + 0.6f, hl + 0.02f}, {W * 0.6f, 0.6f, 0.04f});                                             // grille
  for (float x : {-1.0f, 1.0f}) b.box({x * (wx + 0.15f), cab_h - 0.6f, hl - 0.5f}, {0.06f, 0.4f, 0.1f});  // mirrors
  if (v.shape == S::BoxTruck) {
    b.set_color(rgb(0xeeeeea));
    // The box runs from the tail to 0.15 m behind the cab: at 9.5 m long, z = -4.75 to 2.4. It
    // starts at height y0 + 0.3 and reaches H.
    b.box({0, (y0 + 0.3f + H) * 0.5f, (-hl + cab_back - 0.15f) * 0.5f}, {W, H - y0 - 0.3f, cab_back - 0.15f + hl});
    b.set_color(v.paint);
    for (float x : {-1.0f, 1.0f})
      b.box({x * (wx + 0.006f), H * 0.55f, (-hl + cab_back) * 0.5f}, {0.01f, 0.5f, cab_back + hl - 1.0f});
    b.set_color(kTrim);
    b.box({0, (y0 + H) * 0.5f, -hl - 0.01f}, {0.03f, H - y0 - 0.5f, 0.02f});
  } else {
    // The tank: a long drum with domed ends.
    b.set_color(kChrome);
    const float r = 1.05f, cy = y0 + 0.35f + r, z0 = -hl + 0.1f, z1 = cab_back - 0.25f;
    // Each pair is a distance along the axis and a radius there. Both ends close to radius 0 and
    // swell to r over 0.35 m, so the tank must be longer than 0.7 m for the points to stay in
    // order. The 11 m tanker gets 8.45 m.
    b.lathe({0, cy, z0}, {0, cy, z1},
            {{0, 0}, {0.15f, r * 0.7f}, {0.35f, r}, {z1 - z0 - 0.35f, r}, {z1 - z0 - 0.15f, r * 0.7f}, {z1 - z0, 0}},
            16, true);
    b.set_color(kTrim);
    // Three bands circle the tank, at its middle and 1.5 m from each end, with a radius 0.02
    // larger so they stand out of the drum.
    for (float z : {z0 + 1.5f, (z0 + z1) * 0.5f, z1 - 1.5f})
      b.cylinder({0, cy, z - 0.05f}, {0, cy, z + 0.05f}, r + 0.02f, r + 0.02f, 16, false);
    b.box({0, cy + r + 0.08f, (z0 + z1) * 0.5f}, {0.5f, 0.16f, 2.0f});  // walkway
  }
  ends(b, W, hl, y0 + 0.55f, y0 + 0.1f, true);
}

std::vector<vec3> wheel_positions(const VehicleInfo& v) {
  const float r = v.wheel_radius, hl = v.size.z * 0.5f;
  // x is chosen so the tyre's outer face stands 0.03 m outside the body: a sedan's tyre is 0.208
  // wide, which puts its centre at 0.826. The 0.65 factor must match the width in
  // vehicle_wheel_mesh.
  const float tyre_w = r * 0.65f, x = v.size.x * 0.5f - tyre_w * 0.5f + 0.03f;
  std::vector<float> axles;
  switch (v.shape) {
    case S::CityBus: axles = {hl - 2.6f, -hl + 3.0f}; break;
    case S::SchoolBus: axles = {hl - 2.0f, -hl + 2.8f}; break;
    case S::BoxTruck:
    // On the 9.5 m box truck these come to z = 3.55, -2.15 and -3.35.
    case S::Tanker: axles = {hl - 1.2f, -hl + 2.6f, -hl + 1.4f}; break;  // front, middle, rear
    default: axles = {hl - 0.82f, -hl + 0.78f}; break;
  }
  std::vector<vec3> out;
  for (float z : axles)
    for (float s : {-1.0f, 1.0f}) out.push_back({s * x, r, z});
  return out;
}

}  // namespace

int vehicle_variant_count() { return kCount; }

// Out-of-range numbers land on the nearest end: -1 gives the first row, 99 the last. The reference
// points into the constant table, so callers may keep it.
const VehicleInfo& vehicle_info(int i) { return kVehicles[std::clamp(i, 0, kCount - 1)]; }

std::vector<vec3> vehicle_wheel_positions(int variant) { return wheel_positions(vehicle_info(variant)); }

nw::MeshRef vehicle_body_mesh(nw::World& w, int variant) {
  // Clamping before the key is made lets an out-of-range variant share the cached mesh of the row
  // it falls back to.
  const int i = std::clamp(variant, 0, kCount - 1);
  return cache(w).mesh("vehicle body " + std::to_string(i), [&] {
    const VehicleInfo& v = kVehicles[i];
    MeshBuilder b(v.name);
    switch (v.shape) {
      case S::Van: van_body(b, v); break;
      case S::CityBus:
      case S::SchoolBus: bus_body(b, v); break;
      case S::BoxTruck:
      case S::Tanker: truck_body(b, v); break;
      // Every shape without its own case is drawn as a car, so a new shape needs a case here
      // unless car_body suits it.
      default: car_body(b, v); break;
    }
    return b.build();
  });
}

nw::MeshRef vehicle_wheel_mesh(nw::World& w, int variant) {
  const VehicleInfo& v = vehicle_info(variant);
  WheelShape s;
  s.radius = v.wheel_radius;
  s.width = v.wheel_radius * 0.65f;
  s.tyre_height = v.wheel_radius * (v.heavy ? 0.32f : 0.38f);
  s.segments = 12;
  // Dark rims for sports cars come first, then a greyer tone for trucks and other heavy vehicles,
  // then a lighter one for the rest.
  s.rim = v.shape == S::SportsCar ? rgb(0x303034) : truck_like(v.shape) || v.heavy ? rgb(0xb0b4b8) : rgb(0xc0c4ca);
  char key[64];
  // The key holds only the radius and the sports car flag, so variants with equal wheels share a
  // mesh: all three hatchbacks use "vehicle wheel 0.310 0". Tyre height and rim colour also depend
  // on heavy, which is not in the key. That works while heavy rows alone use radius 0.5; a light
  // row with that radius would need heavy added to the key.
  std::snprintf(key, sizeof key, "vehicle wheel %.3f %d", double(v.wheel_radius), int(v.shape == S::SportsCar));
  return cache(w).mesh(key, [&] { return wheel_mesh(s); });
}

}  // namespace nwc::meshes
