/*
 * Models the garage bikes, their riders and helmets in metres from one table of styles. Small
 * helpers derive the main points (axles, fork line, swingarm pivot, exhaust end) from a table row,
 * and the frame, the rider and the published anchors all use those same points, so the parts keep
 * meeting when a number changes. The mesh getters cache what they build per world.
 * build_bike_model then puts five nodes under the parent, scales them to scene units and returns
 * the anchors scaled the same way.
 */
#include "content/meshes/bikes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "content/content_cache.h"
#include "content/materials/world_materials.h"
#include "content/meshes/mesh_builder.h"
#include "content/meshes/nodes.h"
#include "content/meshes/shapes.h"
#include "content/textures/canvas.h"
#include "content/textures/object_textures.h"

namespace nwc::meshes {
namespace {

using glm::vec3;
using glm::vec4;
using tex::rgb;

// Chooses which parts a bike gets, while the numbers in Style say where they go. The value also
// goes into the wheel mesh's cache key.
enum class Kind { Classic, Sport, Cruiser, Cafe, Superbike, Chopper };

// Lengths are in metres, with the origin on the ground midway between the axles, +z forward and +x
// to the bike's right. Grip and peg are given for the right side and mirrored for the left.
struct Style {
  Kind kind;
  const char* name;
  vec4 paint, accent;
  float wb;      // wheelbase
  float rf, rr;  // wheel radii, front and rear
  float wf, wr;  // tyre widths
  float rake;    // fork angle from vertical, degrees
  float seat_y, seat_z;
  vec3 grip;   // right grip
  vec3 peg;    // right footpeg
  float lean;  // rider's torso forward of vertical, degrees
  int spokes;
  float spoke_w;
};

// A row's position is the bike index that callers pass in. Values are matched to fields by order
// alone, so a field added to Style needs a value at the same place in each row.
const Style kStyles[kBikeCount] = {
    {Kind::Classic,
     "Classic",
     rgb(0x8c1c2a),
     rgb(0xefe3c2),
     1.40f,
     0.33f,
     0.33f,
     0.10f,
     0.12f,
     26,
     0.80f,
     -0.18f,
     {0.34f, 1.06f, 0.42f},
     {0.17f, 0.32f, -0.08f},
     14,
     18,
     0.01f},
    {Kind::Sport,
     "Sport",
     rgb(0x1e5ad2),
     rgb(0xf2f2f2),
     1.40f,
     0.31f,
     0.31f,
     0.12f,
     0.17f,
     24,
     0.84f,
     -0.22f,
     {0.30f, 0.94f, 0.46f},
     {0.17f, 0.40f, -0.22f},
     44,
     6,
     0.035f},
    {Kind::Cruiser,
     "Cruiser",
     rgb(0x17171b),
     rgb(0xb8bcc4),
     1.65f,
     0.33f,
     0.32f,
     0.13f,
     0.20f,
     32,
     0.68f,
     -0.30f,
     {0.40f, 1.08f, 0.38f},
     {0.22f, 0.36f, 0.42f},
     -6,
     5,
     0.04f},
    {Kind::Cafe,
     "Cafe Racer",
     rgb(0x1f5a3a),
     rgb(0xe8c440),
     1.38f,
     0.33f,
     0.33f,
     0.10f,
     0.12f,
     25,
     0.82f,
     -0.20f,
     {0.29f, 0.93f, 0.48f},
     {0.16f, 0.38f, -0.18f},
     34,
     18,
     0.01f},
    {Kind::Superbike,
     "Superbike",
     rgb(0xd81e1e),
     rgb(0x121214),
     1.42f,
     0.31f,
     0.31f,
     0.12f,
     0.19f,
     23,
     0.86f,
     -0.24f,
     {0.29f, 0.92f, 0.48f},
     {0.16f, 0.44f, -0.26f},
     52,
     3,
     0.05f},
    {Kind::Chopper,
     "Chopper",
     rgb(0xf07818),
     rgb(0x17171b),
     1.85f,
     0.37f,
     0.32f,
     0.08f,
     0.20f,
     40,
     0.62f,
     -0.38f,
     {0.42f, 1.30f, 0.50f},
     {0.24f, 0.36f, 0.55f},
     -10,
     24,
     0.008f},
};

const vec4 kChrome(0.82f, 0.84f, 0.87f, 1), kBlack(0.07f, 0.07f, 0.08f, 1), kDark(0.2f, 0.2f, 0.22f, 1),
    kEngine(0.42f, 0.43f, 0.45f, 1), kSeat(0.1f, 0.09f, 0.08f, 1), kLens(1.0f, 0.97f, 0.82f, 1),
    kTail(0.9f, 0.1f, 0.1f, 1);

// Clamps, so a negative index gives the first bike and one past the end gives the last.
const Style& style(int i) { return kStyles[std::clamp(i, 0, kBikeCount - 1)]; }
bool kind_is_retro(const Style& s) {
  return s.kind == Kind::Classic || s.kind == Kind::Cafe || s.kind == Kind::Chopper;
}
// Some unit vector square to d. The x axis is used unless d nearly lies along it, where the cross
// product would be close to zero and could not be normalized.
vec3 any_side(const vec3& d) {
  return glm::normalize(glm::cross(d, std::abs(d.x) < 0.9f ? vec3(1, 0, 0) : vec3(0, 1, 0)));
}

vec3 front_axle(const Style& s) { return {0, s.rf, s.wb * 0.5f}; }
vec3 rear_axle(const Style& s) { return {0, s.rr, -s.wb * 0.5f}; }
// Unit vector up the fork, tilted back by the rake: 26 degrees gives about (0, 0.90, -0.44).
vec3 fork_dir(const Style& s) {
  const float r = glm::radians(s.rake);
  return {0, std::cos(r), -std::sin(r)};
}
// Top of the fork: where the bars clamp, a little below the grips.
vec3 fork_top(const Style& s) {
  const vec3 d = fork_dir(s);
  // Dividing by d.y turns a height into a length along the slanted fork. For the Classic the clamp
  // should sit at 1.06 - 0.12 = 0.94, so the fork is (0.94 - 0.33) / 0.90 = 0.68 long and its top
  // lies at z = 0.40.
  const float len = (s.grip.y - 0.12f - s.rf) / d.y;
  return front_axle(s) + d * len;
}
// The arm reaches forward 40 percent of the wheelbase but at most 0.6, so long bikes do not push
// the pivot into the engine: 0.56 on the Classic's 1.40, and 0.6 instead of 0.74 on the Chopper's
// 1.85.
vec3 swingarm_pivot(const Style& s) { return {0, s.rr + 0.1f, -s.wb * 0.5f + std::min(0.6f, s.wb * 0.4f)}; }
// The pipes in build_frame end here, and it is also the exhaust anchor, so effects placed at the
// anchor follow any change. The Superbike's outlet is centred under the tail; the others are on
// the right side.
vec3 exhaust_end(const Style& s) {
  switch (s.kind) {
    case Kind::Superbike: return {0, s.seat_y + 0.02f, s.seat_z - 0.62f};
    case Kind::Cruiser:
    case Kind::Chopper: return {0.2f, 0.3f, -s.wb * 0.5f - 0.25f};
    default: return {0.17f, 0.42f, -s.wb * 0.5f - 0.12f};
  }
}

// Open-ended: frame tubes run into other parts, so their ends never show.
void tube(MeshBuilder& b, const vec3& a, const vec3& c, float r, int seg = 6) { b.cylinder(a, c, r, r, seg, false); }

// Both sides of the bike (x mirrored).
template <class F>
void mirrored(F f) {
  // f gets +1 for the right side and -1 for the left, and multiplies its x offsets by that sign.
  f(1.0f);
  f(-1.0f);
}

// Adds every fixed part of the bike to one mesh. The colour is state of the builder: a part takes
// the last one set, so moving a block means taking its set_color call along. The points computed
// first are shared by the parts below, which is how the tubes come to meet.
void build_frame(MeshBuilder& b, const Style& s) {
  const vec3 fa = front_axle(s), ra = rear_axle(s), top = fork_top(s), fd = fork_dir(s), piv = swingarm_pivot(s);
  const bool faired = s.kind == Kind::Sport || s.kind == Kind::Superbike;
  // Fork legs, lowers, triple clamp, steering head.
  b.set_color(s.kind == Kind::Superbike ? rgb(0xd8a830) : kChrome);
  mirrored([&](float x) { tube(b, fa + vec3(x * 0.085f, 0, 0), top + vec3(x * 0.085f, 0, 0), 0.024f); });
  b.set_color(kDark);
  mirrored(
      [&](float x) { tube(b, fa + vec3(x * 0.085f, -0.03f, 0), fa + vec3(x * 0.085f, 0, 0) + fd * 0.25f, 0.032f); });
  b.box(top - fd * 0.02f, {0.24f, 0.04f, 0.08f});
  // The steering head is the 0.22 below the clamp, measured along the fork; the frame's down tube
  // starts from its lower end.
  const vec3 head_lo = top - fd * 0.22f;
  tube(b, head_lo, top, 0.04f);
  // Handlebar and grips.
  const vec3 gl(-s.grip.x, s.grip.y, s.grip.z), gr = s.grip;
  b.set_color(s.kind == Kind::Cruiser || s.kind == Kind::Chopper || s.kind == Kind::Classic ? kChrome : kDark);
  if (s.kind == Kind::Chopper) {
    // Ape hangers: risers up from the clamp, then across.
    mirrored([&](float x) { tube(b, top + vec3(x * 0.1f, 0, 0), vec3(x * 0.12f, s.grip.y, top.z - 0.02f), 0.014f); });
    tube(b, {-0.12f, s.grip.y, top.z - 0.02f}, {0.12f, s.grip.y, top.z - 0.02f}, 0.014f);
    mirrored([&](float x) {
      tube(b, vec3(x * 0.12f, s.grip.y, top.z - 0.02f), vec3(x * s.grip.x, s.grip.y, s.grip.z), 0.014f);
    });
  } else if (faired || s.kind == Kind::Cafe) {
    // Two separate short bars, one per side, running from below the clamp out to the low grip.
    mirrored(
        [&](float x) { tube(b, top + vec3(x * 0.09f, -0.05f, 0), vec3(x * s.grip.x, s.grip.y, s.grip.z), 0.014f); });
  } else {
    // The bar ends 0.05 inside the grip points and the grip sleeves begin at 0.06 inside, so the
    // open ends are hidden: on the Classic the bar stops at x = 0.29 and the sleeve covers 0.28 to
    // 0.39.
    tube(b, gl + vec3(0.05f, 0, 0), gr - vec3(0.05f, 0, 0), 0.013f);
    mirrored(
        [&](float x) { tube(b, top + vec3(x * 0.04f, 0, 0), vec3(x * 0.1f, s.grip.y, s.grip.z - 0.03f), 0.014f); });
  }
  b.set_color(kBlack);
  mirrored([&](float x) {
    tube(b, vec3(x * (s.grip.x - 0.06f), s.grip.y, s.grip.z), vec3(x * (s.grip.x + 0.05f), s.grip.y, s.grip.z), 0.02f);
  });
  // Frame: backbone, down tube, rails to the seat.
  const vec3 seat_front(0, s.seat_y - 0.12f, s.seat_z + 0.2f), seat_back(0, s.seat_y - 0.08f, s.seat_z - 0.4f);
  b.set_color(s.kind == Kind::Cruiser || s.kind == Kind::Chopper ? s.paint : kDark);
  tube(b, top - fd * 0.05f, seat_front, 0.035f);
  tube(b, head_lo, {0, 0.28f, 0.22f}, 0.03f);
  tube(b, {0, 0.26f, 0.22f}, piv - vec3(0, 0.12f, 0), 0.028f);
  tube(b, seat_front, piv, 0.03f);
  mirrored([&](float x) { tube(b, seat_front + vec3(x * 0.08f, 0, 0), seat_back + vec3(x * 0.08f, 0, 0), 0.02f, 5); });
  // Swingarm and shocks.
  b.set_color(kDark);
  mirrored([&](float x) {
    // The arm ends 0.035 outside the tyre's side, so it clears wide tyres too: x = 0.095 with the
    // Classic's 0.12 tyre, 0.135 with the Cruiser's 0.20. As the tube is 0.025 thick in radius,
    // 0.01 of air remains.
    const vec3 p0 = piv + vec3(x * 0.1f, 0, 0), p1 = ra + vec3(x * (s.wr * 0.5f + 0.035f), 0, 0);
    tube(b, p0, p1, 0.025f, 6);
  });
  b.set_color(kind_is_retro(s) ? kChrome : rgb(0xd8a830));
  mirrored(
      [&](float x) { tube(b, ra + vec3(x * 0.12f, 0.05f, 0.12f), seat_back + vec3(x * 0.1f, 0, 0.06f), 0.02f, 5); });
  // Engine block, cylinders and cases.
  const vec3 eng(0, 0.44f, 0.02f);
  b.set_color(kEngine);
  b.box(eng, {0.3f, 0.3f, 0.44f});
  b.set_color(kDark);
  b.box(eng + vec3(0, -0.12f, -0.05f), {0.34f, 0.12f, 0.5f});
  if (s.kind == Kind::Cruiser || s.kind == Kind::Chopper) {
    // V-twin: two finned barrels.
    b.set_color(kChrome);
    // The angle is measured from vertical, positive toward the front, so one barrel leans back and
    // the other forward.
    for (float ang : {-28.0f, 28.0f}) {
      const vec3 d(0, std::cos(glm::radians(ang)), std::sin(glm::radians(ang)));
      const vec3 base = eng + vec3(0, 0.1f, 0);
      tube(b, base, base + d * 0.26f, 0.075f, 8);
      b.set_color(kEngine);
      tube(b, base + d * 0.26f, base + d * 0.32f, 0.085f, 8);
      // Back to chrome for the next barrel, since the cap above changed the colour.
      b.set_color(kChrome);
    }
  } else if (s.kind == Kind::Classic || s.kind == Kind::Cafe) {
    // Upright finned cylinder.
    b.set_color(kChrome);
    // Four thin plates, 0.04 apart and each 0.02 narrower than the one below, from 0.26 down to
    // 0.20; the gaps between them read as cooling fins.
    for (int i = 0; i < 4; ++i)
      b.box(eng + vec3(0, 0.17f + 0.04f * float(i), 0.02f), {0.26f - 0.02f * float(i), 0.018f, 0.24f});
  }
  // Tank.
  b.set_color(s.paint);
  // The tank is placed from the seat, so it follows when a style's seat moves.
  const float tank_y = s.seat_y + 0.06f, tank_z = s.seat_z + 0.42f;
  switch (s.kind) {
    case Kind::Sport:
    case Kind::Superbike:
      // Bottom and top heights come first, then the bottom and the top rectangle, each given as
      // centre x, centre z, width and length.
      b.tapered_box(tank_y - 0.14f, tank_y + 0.1f, {0, tank_z, 0.34f, 0.42f}, {0, tank_z - 0.04f, 0.24f, 0.3f});
      break;
    case Kind::Chopper:
      b.sphere({0, tank_y + 0.06f, tank_z + 0.1f}, {0.12f, 0.1f, 0.24f}, 10, 6);  // peanut tank
      break;
    default:
      b.sphere({0, tank_y, tank_z}, {0.17f, 0.12f, 0.3f}, 12, 7);
      b.set_color(s.accent);
      // This ellipsoid is 0.002 wider than the tank but only a third as high and shorter, so it
      // breaks through the tank's sides just as a narrow band.
      b.sphere({0, tank_y + 0.005f, tank_z + 0.02f}, {0.172f, 0.04f, 0.25f}, 12, 3);  // stripe band
      break;
  }
  // Seat and tail.
  b.set_color(kSeat);
  const float seat_len = s.kind == Kind::Cruiser || s.kind == Kind::Chopper ? 0.45f : 0.55f;
  b.tapered_box(s.seat_y - 0.08f, s.seat_y, {0, s.seat_z - 0.05f, 0.28f, seat_len},
                {0, s.seat_z - 0.05f, 0.24f, seat_len - 0.06f});
  b.set_color(s.paint);
  switch (s.kind) {
    case Kind::Cafe:
      b.tapered_box(s.seat_y - 0.08f, s.seat_y + 0.12f, {0, s.seat_z - 0.42f, 0.26f, 0.26f},
                    {0, s.seat_z - 0.45f, 0.2f, 0.16f});
      break;
    case Kind::Sport:
    case Kind::Superbike:
      b.tapered_box(s.seat_y - 0.1f, s.seat_y + 0.08f, {0, s.seat_z - 0.45f, 0.28f, 0.4f},
                    {0, s.seat_z - 0.55f, 0.16f, 0.28f});
      break;
    case Kind::Cruiser:
    case Kind::Chopper:
      // Sissy bar.
      b.set_color(kChrome);
      mirrored([&](float x) {
        tube(b, vec3(x * 0.1f, s.seat_y - 0.05f, s.seat_z - 0.3f), vec3(x * 0.08f, s.seat_y + 0.4f, s.seat_z - 0.4f),
             0.012f, 5);
      });
      tube(b, {-0.08f, s.seat_y + 0.4f, s.seat_z - 0.4f}, {0.08f, s.seat_y + 0.4f, s.seat_z - 0.4f}, 0.012f, 5);
      break;
    default: b.box({0, s.seat_y - 0.08f, s.seat_z - 0.4f}, {0.22f, 0.08f, 0.3f}); break;
  }
  // Rear fender over the tyre: flat pieces along its arc, end to end.
  b.set_color(s.kind == Kind::Classic || s.kind == Kind::Cruiser ? s.paint : kDark);
  {
    const int pieces = 4;
    // Angles count from the top of the wheel toward the back. The arc covers 90 degrees, from
    // slightly ahead of the top to 75 degrees behind it, at 0.05 outside the tyre.
    const float a0 = glm::radians(-15.0f), a1 = glm::radians(75.0f), rr = s.rr + 0.05f;
    const float step = (a1 - a0) / float(pieces);
    for (int i = 0; i < pieces; ++i) {
      // The middle of each piece: with steps of 22.5 degrees that is -3.75, 18.75, 41.25 and
      // 63.75.
      const float ang = a0 + step * (float(i) + 0.5f);  // from the top, toward the back
      const vec3 p = ra + vec3(0, std::cos(ang), -std::sin(ang)) * rr;
      const glm::mat4 keep = b.transform();
      // Turning by the same angle lays the flat piece along the arc at its middle. The saved
      // transform is put back after each piece; otherwise the turns would add up and carry over to
      // later parts.
      b.set_transform(keep * translate(p) * rotate_deg({-glm::degrees(ang), 0, 0}));
      // Flat pieces need a little more than the arc's length to meet at their ends. On the Classic
      // the arc is 0.149 per piece, the pieces need about 0.151, and the 2 percent extra makes
      // them 0.152.
      b.box(vec3(0), {s.wr + 0.05f, 0.012f, rr * step * 1.02f});
      b.set_transform(keep);
    }
  }
  // Front fender, following the fork.
  b.set_color(s.kind == Kind::Superbike || s.kind == Kind::Sport ? s.paint
              : s.kind == Kind::Chopper                          ? kChrome
                                                                 : s.paint);
  {
    const glm::mat4 keep = b.transform();
    // Sits 0.04 above the top of the tyre and tilts by half the rake, a compromise between lying
    // level and standing square to the fork.
    b.set_transform(keep * translate(fa + vec3(0, s.rf + 0.04f, 0.02f)) * rotate_deg({-s.rake * 0.5f, 0, 0}));
    b.box(vec3(0), {s.wf + 0.04f, 0.012f, 0.34f});
    b.set_transform(keep);
  }
  // Exhaust.
  const vec3 ex = exhaust_end(s);
  b.set_color(kind_is_retro(s) || s.kind == Kind::Cruiser ? kChrome : rgb(0x3a3a3e));
  if (s.kind == Kind::Superbike) {
    // The pipe runs under the engine first and then rises to the silencer below the seat's tail,
    // so it needs a path of its own.
    tube(b, eng + vec3(0, -0.1f, 0.1f), {0, 0.3f, s.seat_z - 0.05f}, 0.03f);
    tube(b, {0, 0.3f, s.seat_z - 0.05f}, ex + vec3(0, -0.05f, 0.3f), 0.03f);
    b.set_color(rgb(0x8a8c90));
    b.tapered_box(ex.y - 0.08f, ex.y + 0.04f, {0, ex.z + 0.18f, 0.18f, 0.36f}, {0, ex.z + 0.14f, 0.16f, 0.3f});
  } else {
    // With two pipes the second is a copy raised by 0.09. The exhaust anchor marks the lower one,
    // whose offset is zero.
    const int pipes = s.kind == Kind::Cruiser || s.kind == Kind::Chopper ? 2 : 1;
    for (int k = 0; k < pipes; ++k) {
      const vec3 off(0, 0.09f * float(k), 0);
      tube(b, eng + vec3(0.1f, 0.05f, 0.2f) + off, vec3(0.15f, 0.25f, -0.05f) + off, 0.025f);
      tube(b, vec3(0.15f, 0.25f, -0.05f) + off, vec3(ex.x, ex.y, ex.z + 0.5f) + off, 0.025f);
      tube(b, vec3(ex.x, ex.y, ex.z + 0.5f) + off, ex + off, s.kind == Kind::Sport ? 0.06f : 0.04f, 8);
    }
  }
  // Headlight (naked bikes) or fairing with twin lamps.
  if (faired) {
    b.set_color(s.paint);
    // The fairing is built around a point 0.2 ahead of the fork's top, so shell, screen and lamps
    // move with the rake and the grip height.
    const vec3 nose = top + vec3(0, -0.05f, 0.2f);
    b.tapered_box(nose.y - 0.3f, nose.y + 0.1f, {0, nose.z - 0.05f, 0.36f, 0.42f}, {0, nose.z - 0.08f, 0.26f, 0.3f});
    b.set_color(s.accent);
    b.tapered_box(nose.y - 0.36f, nose.y - 0.28f, {0, nose.z - 0.1f, 0.37f, 0.5f}, {0, nose.z - 0.06f, 0.37f, 0.44f});
    // Screen.
    b.set_color(rgb(0x283444));
    b.tapered_box(nose.y + 0.1f, nose.y + 0.22f, {0, nose.z - 0.08f, 0.26f, 0.26f}, {0, nose.z - 0.16f, 0.2f, 0.06f});
    b.set_color(kLens);
    mirrored([&](float x) { b.box(nose + vec3(x * 0.08f, -0.07f, 0.16f), {0.1f, 0.05f, 0.03f}); });
    // Side panels over the engine.
    b.set_color(s.paint);
    mirrored([&](float x) {
      // These panels use fixed heights, like the engine they cover, and do not follow the seat or
      // the fork.
      b.tapered_box(0.3f, 0.72f, {x * 0.15f, 0.18f, 0.08f, 0.55f}, {x * 0.16f, 0.25f, 0.06f, 0.4f});
    });
    b.set_color(s.accent);
    // The stripe spans x from 0.19 to 0.20. The panel's side lies at 0.19 both at its foot (0.15 +
    // 0.04) and at its top (0.16 + 0.03), so the stripe rests on its surface.
    mirrored([&](float x) { b.box({x * 0.195f, 0.5f, 0.18f}, {0.01f, 0.05f, 0.4f}); });
  } else {
    b.set_color(s.kind == Kind::Cafe ? kChrome : kDark);
    const vec3 lamp = top + vec3(0, -0.08f, 0.14f);
    b.cylinder(lamp - vec3(0, 0, 0.1f), lamp, 0.085f, 0.095f, 12);
    b.set_color(kLens);
    b.cylinder(lamp, lamp + vec3(0, 0, 0.015f), 0.08f, 0.075f, 12);
    if (s.kind == Kind::Classic || s.kind == Kind::Cruiser) {
      // Mirrors on stalks.
      b.set_color(kChrome);
      mirrored([&](float x) {
        // The stalk starts on the bar 0.1 inside the grip and rises 0.2 while leaning outward,
        // which keeps the mirror clear of the rider's hand.
        const vec3 base(x * (s.grip.x - 0.1f), s.grip.y, s.grip.z - 0.02f), m = base + vec3(x * 0.06f, 0.2f, -0.02f);
        tube(b, base, m, 0.008f, 4);
        b.cylinder(m - vec3(0, 0, 0.01f), m + vec3(0, 0, 0.01f), 0.05f, 0.05f, 8);
      });
    }
  }
  // Taillight and footpegs.
  b.set_color(kTail);
  // The faired bikes have a longer tail, so their lamp sits further back; at 0.56 it would be
  // inside the bodywork.
  b.box({0, s.seat_y - 0.06f, s.seat_z - (faired ? 0.7f : 0.56f)}, {0.1f, 0.04f, 0.03f});
  b.set_color(kDark);
  mirrored([&](float x) {
    tube(b, vec3(x * (s.peg.x - 0.06f), s.peg.y, s.peg.z), vec3(x * (s.peg.x + 0.04f), s.peg.y, s.peg.z), 0.015f, 5);
  });
}

// Two-bone reach from a to c with bones l1, l2, bending toward `pole`.
vec3 joint(const vec3& a, const vec3& c, float l1, float l2, const vec3& pole) {
  vec3 ac = c - a;
  float d = glm::length(ac);
  // When both ends coincide there is no direction to take, so the limb is assumed to hang straight
  // down.
  const vec3 dir = d > 1e-5f ? ac / d : vec3(0, -1, 0);
  // Keeps the distance within what the two bones can span, less a millimetre at either end, so a
  // triangle always exists. A target out of reach gives an almost straight limb.
  d = std::clamp(d, std::abs(l1 - l2) + 1e-3f, l1 + l2 - 1e-3f);
  // Law of cosines: x is how far along the line from a to c the joint lies, and h how far off it.
  // Bones of 0.30 and 0.31 over a distance of 0.5 give x = 0.244 and h = 0.175.
  const float x = (l1 * l1 - l2 * l2 + d * d) / (2 * d);
  const float h = std::sqrt(std::max(l1 * l1 - x * x, 0.0f));
  // Removes the part of the pole that runs along the limb, so the bend is square to it and the
  // first bone keeps its length. If nothing is left, because the pole points along the limb, any
  // side will do.
  vec3 p = pole - dir * glm::dot(pole, dir);
  p = glm::length(p) > 1e-5f ? glm::normalize(p) : any_side(dir);
  return a + dir * x + p * h;
}

// The rider's pose from the bike's seat, grips and pegs.
struct Pose {
  vec3 hip, shoulder, head;
  float head_pitch;
};

// Used by the rider mesh, the helmet mesh and the head anchor alike, so the three agree. At the
// Sport's lean of 44 degrees the shoulder is 0.36 above the hip and 0.35 ahead of it; the neck
// takes 35 percent of the lean and the head tilts by 25 percent, or 11 degrees, so the rider still
// looks ahead.
Pose pose(const Style& s) {
  Pose p;
  p.hip = {0, s.seat_y + 0.1f, s.seat_z - 0.05f};
  const float lean = glm::radians(s.lean);
  p.shoulder = p.hip + vec3(0, std::cos(lean), std::sin(lean)) * 0.5f;
  const float neck = glm::radians(s.lean * 0.35f);
  p.head = p.shoulder + vec3(0, std::cos(neck), std::sin(neck)) * 0.24f + vec3(0, 0, 0.02f);
  p.head_pitch = s.lean * 0.25f;
  return p;
}

// Builds the rider without the helmet, which is a mesh of its own because it has another material.
// The texture rectangle is state of the builder, like the colour: each part takes the one set
// last, so jacket, gloves, trousers and boots have to be set before their shapes.
void build_rider(MeshBuilder& b, const Style& s) {
  using tex::RiderAtlas;
  const Pose p = pose(s);
  const vec3 back(0, 0, -1);
  // Torso: wider than deep.
  b.set_uv_rect(RiderAtlas::kJacket);
  {
    const glm::mat4 keep = b.transform();
    // Moving the hip to the origin before scaling and back afterwards keeps it in place; scaling
    // alone would also shift the torso away from the seat. The 0.155 radius becomes 0.194 across
    // and 0.132 deep.
    b.set_transform(keep * translate(p.hip) * glm::scale(glm::mat4(1), vec3(1.25f, 1, 0.85f)) * translate(-p.hip));
    b.capsule(p.hip, p.shoulder, 0.155f, 10, back);
    b.set_transform(keep);
  }
  // Neck in the collar's colour.
  const vec4 collar(RiderAtlas::kJacket.x, RiderAtlas::kJacket.y + 0.85f * 0.5f, RiderAtlas::kJacket.z,
                    RiderAtlas::kJacket.w);
  b.set_uv_rect(collar);
  b.capsule(p.shoulder, p.head - vec3(0, 0.1f, 0), 0.055f, 6, back);
  mirrored([&](float x) {
    // Arms to the grips.
    b.set_uv_rect(RiderAtlas::kJacket);
    const vec3 sh = p.shoulder + vec3(x * 0.19f, -0.04f, 0);
    const vec3 hand(x * (s.grip.x - 0.01f), s.grip.y + 0.01f, s.grip.z);
    // The elbow bends outward, down and a little back. The shoulder and hand stay where the pose
    // and the grip put them; only the joint between them is solved.
    const vec3 elbow = joint(sh, hand, 0.3f, 0.31f, vec3(x * 0.8f, -0.6f, -0.4f));
    b.capsule(sh, elbow, 0.058f, 6, back);
    // The forearm's axis stops 0.04 short of the hand, leaving the end to the glove.
    b.capsule(elbow, hand - glm::normalize(hand - elbow) * 0.04f, 0.048f, 6, back);
    b.set_uv_rect(RiderAtlas::kGloves);
    b.sphere(hand, vec3(0.05f, 0.045f, 0.06f), 7, 4);
    // Legs to the pegs.
    b.set_uv_rect(RiderAtlas::kTrousers);
    const vec3 hip = p.hip + vec3(x * 0.11f, -0.02f, 0);
    // The ankle lies 0.07 above the peg, which leaves room for the boot that slopes down and
    // forward from it.
    const vec3 ankle(x * (s.peg.x + 0.02f), s.peg.y + 0.07f, s.peg.z - 0.03f);
    // The pole points mainly forward, with some upward and outward, so the knees come up beside
    // the tank and do not fold backward.
    const vec3 knee = joint(hip, ankle, 0.45f, 0.44f, vec3(x * 0.35f, 0.4f, 1));
    b.capsule(hip, knee, 0.085f, 7, back);
    b.capsule(knee, ankle, 0.062f, 6, back);
    b.set_uv_rect(RiderAtlas::kBoots);
    b.capsule(ankle, ankle + vec3(0, -0.05f, 0.2f), 0.055f, 6, back);
  });
  // Back to the whole texture, so the last boot's rectangle does not stay set on the builder.
  b.set_uv_rect({0, 0, 1, 1});
}

// Models the helmet around its own centre and lets the transform move it to the rider's head and
// tilt it. The transform is left in place, so this expects a builder that gets nothing else
// afterwards, as in bike_helmet_mesh.
void build_helmet(MeshBuilder& b, const Style& s) {
  const Pose p = pose(s);
  b.set_transform(translate(p.head) * rotate_deg({p.head_pitch, 0, 0}));
  b.sphere(vec3(0), {0.135f, 0.145f, 0.155f}, 12, 8);
  // Chin bar, mapped onto a plain patch of the shell.
  b.set_uv_rect({0.08f, 0.36f, 0.1f, 0.38f});
  b.sphere({0, -0.07f, 0.06f}, {0.11f, 0.07f, 0.1f}, 8, 4);
}

}  // namespace

// Positions are in metres and unscaled; build_bike_model multiplies its own copy by the scene
// scale.
BikeAnchors bike_anchors(int i) {
  const Style& s = style(i);
  BikeAnchors a;
  a.front_axle = front_axle(s);
  a.rear_axle = rear_axle(s);
  a.head = pose(s).head;
  // Just above the line between the grips and slightly behind it, so the dashboard follows the
  // handlebar of each style.
  a.dashboard = {0, s.grip.y + 0.04f, s.grip.z - 0.02f};
  a.exhaust = exhaust_end(s);
  a.wheelbase = s.wb;
  return a;
}

BikeLook bike_look(int i) {
  const Style& s = style(i);
  return {s.name, s.paint, s.accent};
}

nw::MeshRef bike_frame_mesh(nw::World& w, int i) {
  // Clamped before the key is made, so an index out of range shares the entry of the bike it falls
  // back to and does not store a second copy.
  i = std::clamp(i, 0, kBikeCount - 1);
  return cache(w).mesh("bike frame " + std::to_string(i), [&] {
    MeshBuilder b(std::string("bike ") + style(i).name);
    build_frame(b, style(i));
    return b.build();
  });
}

nw::MeshRef bike_rider_mesh(nw::World& w, int i) {
  i = std::clamp(i, 0, kBikeCount - 1);
  return cache(w).mesh("bike rider " + std::to_string(i), [&] {
    MeshBuilder b("rider");
    build_rider(b, style(i));
    return b.build();
  });
}

nw::MeshRef bike_helmet_mesh(nw::World& w, int i) {
  i = std::clamp(i, 0, kBikeCount - 1);
  return cache(w).mesh("bike helmet " + std::to_string(i), [&] {
    MeshBuilder b("helmet");
    build_helmet(b, style(i));
    return b.build();
  });
}

// Wheels are cached by shape, not by bike index. The key has to hold whatever the shape varies by:
// the kind is in it because tyre height and rim colour depend on it, while the segment count is
// the same for all and can stay out.
nw::MeshRef bike_wheel_mesh(nw::World& w, int i, bool front) {
  const Style& s = style(i);
  WheelShape shape;
  shape.radius = front ? s.rf : s.rr;
  shape.width = front ? s.wf : s.wr;
  // Sporty bikes get flatter tyres: the Sport's rear is 0.17 wide and 0.102 high, where the
  // Classic's 0.12 gives 0.09.
  shape.tyre_height = shape.width * (s.kind == Kind::Sport || s.kind == Kind::Superbike ? 0.6f : 0.75f);
  shape.spokes = s.spokes;
  shape.spoke_width = s.spoke_w;
  shape.disc_brake = front;
  shape.segments = 14;
  if (s.kind == Kind::Superbike) shape.rim = rgb(0xd8a830);
  if (s.kind == Kind::Sport) shape.rim = rgb(0x2a2a2e);
  char key[96];
  std::snprintf(key, sizeof key, "bike wheel %.3f %.3f %d %.3f %d %d", double(shape.radius), double(shape.width),
                shape.spokes, double(shape.spoke_width), int(front), int(s.kind));
  return cache(w).mesh(key, [&] { return wheel_mesh(shape); });
}

// Adds the five parts directly under the parent, with no root node of their own. Frame and wheels
// draw with the caller's paint material, rider and helmet with the world's shared ones. u is the
// number of scene units per metre.
BikeModel build_bike_model(nw::World& w, nw::SceneObject& parent, int garage_index, float u,
                           const nw::MaterialRef& paint) {
  const int i = std::clamp(garage_index, 0, kBikeCount - 1);
  const BikeAnchors a = bike_anchors(i);
  auto part = [&](const char* name, nw::MeshRef mesh, nw::MaterialRef mat, const vec3& at) {
    // A node's own scale enlarges its mesh but not its position, so the position is multiplied by
    // u here and the scale is set separately.
    nw::SceneObject& o = add_mesh_node(w, parent, name, std::move(mesh), {std::move(mat)}, at * u);
    o.transform().set_local_scale(vec3(u));
    return &o;
  };
  BikeModel m;
  m.frame = part("Frame", bike_frame_mesh(w, i), paint, vec3(0));
  m.rider = part("Rider", bike_rider_mesh(w, i), materials::rider_material(w), vec3(0));
  m.helmet = part("Helmet", bike_helmet_mesh(w, i), materials::helmet_material(w), vec3(0));
  // The wheels are placed at their axles, so turning a wheel node about x spins it in place; the
  // other parts are modelled in the bike's space and stay at the origin.
  m.front_wheel = part("Front Wheel", bike_wheel_mesh(w, i, true), paint, a.front_axle);
  m.rear_wheel = part("Rear Wheel", bike_wheel_mesh(w, i, false), paint, a.rear_axle);
  m.anchors = a;
  // The anchors are brought to the same units as the nodes: with u = 2 the Classic's wheelbase of
  // 1.40 becomes 2.80. An anchor added to BikeAnchors has to be added to this list, or it would
  // stay in metres.
  for (vec3* p :
       {&m.anchors.front_axle, &m.anchors.rear_axle, &m.anchors.head, &m.anchors.dashboard, &m.anchors.exhaust})
    *p *= u;
  m.anchors.wheelbase *= u;
  return m;
}

}  // namespace nwc::meshes
