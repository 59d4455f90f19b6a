/*
 * Models a motorcycle and its rider from simple solids, driven by a bike's spec and a table of
 * riding poses. bike_meshes picks the pose, then body and rider each fill their own builder and
 * also write the points that other code attaches to: exhaust, dashboard and head. The flame is
 * placed at the exhaust point, so the body has to be built before it. Wheels, dials and needles
 * are modelled around their own origins so they can turn, while the flame and smoke are modelled
 * in the bike's space.
 */
#include "content/meshes/bike_meshes.h"

#include <cmath>

#include "content/meshes/mesh_builder.h"
#include "content/meshes/palette.h"
#include "content/meshes/vehicle_meshes.h"
#include "engine/math/math.h"

namespace nwc::meshes {
namespace pl = palette;

namespace {

// Where the rider sits and holds on, per style (heights above the axle line,
// distances along z from the middle of the wheelbase).
struct Pose {
  float seat_z, seat_h;  // seat
  float bar_z, bar_h;    // handlebar grips
  float bar_half;        // half the bar width
  float head_z, head_h;  // steering head (top of the fork)
  // Negative values lean back, as for the cruiser.
  float lean;            // rider torso, degrees forward of upright
  float foot_z, foot_h;  // foot pegs
};
// Rows are picked by the spec's style number, and body and rider test the same numbers for their
// special parts (2 for the chrome V-twin, 3 for the number board, 4 for the panniers). Reordering
// rows means changing those tests too.
constexpr Pose kPoses[] = {
    {-0.45f, 1.35f, 1.05f, 1.5f, 0.6f, 1.25f, 1.7f, 42, -0.1f, 0.35f},    // sport
    {-0.40f, 1.30f, 0.95f, 1.85f, 0.8f, 1.2f, 1.6f, 18, 0.05f, 0.2f},     // naked
    {-0.65f, 0.95f, 1.15f, 2.1f, 0.9f, 1.6f, 1.5f, -4, 1.35f, 0.25f},     // cruiser
    {-0.30f, 1.60f, 1.0f, 2.1f, 0.9f, 1.2f, 1.85f, 14, 0.1f, 0.3f},       // scrambler
    {-0.40f, 1.35f, 1.0f, 1.9f, 0.75f, 1.25f, 1.7f, 8, 0.05f, 0.25f},     // tourer
    {-0.55f, 1.30f, 1.15f, 1.45f, 0.6f, 1.35f, 1.65f, 46, -0.15f, 0.4f},  // hyper
};

// A box stretched from a to b with the given cross-section (x kept across the bike).
void slab(MeshBuilder& m, const glm::vec3& a, const glm::vec3& b, float w, float d, const glm::vec4& c) {
  const glm::vec3 v = b - a;
  const float len = glm::length(v);
  // Coinciding ends have no direction, and dividing by their distance would give NaNs.
  if (len < 1e-4f) return;
  const glm::vec3 dir = v / len;
  // Crossing with the x axis gives an up vector square to both the slab and x, so the width w
  // stays across the bike at any lean. A slab that itself runs along x makes the cross product
  // vanish, and then plain y serves.
  glm::vec3 up = glm::cross(dir, glm::vec3(1, 0, 0));
  if (glm::length(up) < 0.1f) up = glm::vec3(0, 1, 0);
  m.box((a + b) * 0.5f, {w, d, len}, c, nw::look_rotation(dir, glm::normalize(up)));
}

// Adds the fixed parts to the builder. Heights in the pose table count from the axle line, so the
// wheel radius r is added to each of them; bigger wheels lift the whole bike. Also sets
// out.exhaust and out.dashboard.
void body(MeshBuilder& m, const tuning::BikeSpec& s, const Pose& p, float r, BikeMeshes& out) {
  // The origin lies midway between the axles, so the front axle is at z = hz and the rear one at
  // -hz.
  const float wb = s.wheelbase, hz = wb * 0.5f;
  const glm::vec4 P = s.paint, T = s.trim;
  const float seat_y = r + p.seat_h, head_y = r + p.head_h, bar_y = r + p.bar_h;
  const glm::vec3 steer(0, head_y, p.head_z);
  // Swingarm, frame and engine.
  for (float side : {-0.3f, 0.3f}) m.beam({side, r, -hz}, {side, r + 0.5f, 0.05f}, 0.22f, pl::kDark);
  m.beam(steer, {0, r + 0.15f, 0.35f}, 0.3f, pl::kDark);
  m.beam(steer, {0, seat_y - 0.25f, p.seat_z + 0.2f}, 0.3f, s.style == 2 ? pl::kChrome : pl::kDark);
  m.box({0, r + 0.45f, 0.15f}, {0.95f, 0.95f, 1.25f}, pl::kEngine);
  m.box({0, r + 0.1f, 0.15f}, {0.7f, 0.3f, 1.0f}, pl::kDark);  // sump
  if (s.style == 2) {                                          // a V-twin in chrome
    m.cylinder({0, r + 1.0f, 0.5f}, 0.32f, 0.9f, MeshAxis::Y, pl::kChrome, 10, nw::angle_axis(30, {1, 0, 0}));
    m.cylinder({0, r + 1.0f, -0.2f}, 0.32f, 0.9f, MeshAxis::Y, pl::kChrome, 10, nw::angle_axis(-30, {1, 0, 0}));
  }
  // Fork and bars.
  for (float side : {-0.33f, 0.33f}) m.beam({side, r, hz}, {side * 0.9f, head_y, p.head_z}, 0.17f, pl::kChrome);
  m.beam({-p.bar_half, bar_y, p.bar_z}, {p.bar_half, bar_y, p.bar_z}, 0.12f, pl::kDark);
  m.beam(steer, {0, bar_y, p.bar_z}, 0.14f, pl::kDark);
  for (float side : {-1.0f, 1.0f}) m.box({side * p.bar_half, bar_y, p.bar_z}, {0.3f, 0.16f, 0.16f}, pl::kLeather);
  // Tank and seat.
  const float tank0 = p.seat_z + 0.35f, tank1 = p.head_z - 0.1f;
  // The outline is a side view: each pair is z, then y, and the number after the list is the width
  // across the bike.
  m.prism({0, 0, 0},
          {{tank0, seat_y - 0.15f},
           {tank1, head_y - 0.35f},
           {tank1 - 0.1f, head_y + 0.05f},
           {(tank0 + tank1) * 0.5f, seat_y + 0.45f},
           {tank0, seat_y + 0.2f}},
          0.85f, P);
  m.box({0, seat_y, p.seat_z - 0.15f}, {0.78f, 0.22f, 1.25f}, pl::kLeather);
  // Fenders.
  m.prism({0, 0, 0},
          {{hz - r * 0.9f, r + r * 1.05f},
           {hz + r * 0.9f, r + r * 0.95f},
           {hz + r * 0.8f, r + r * 1.2f},
           {hz - r * 0.7f, r + r * 1.25f}},
          0.5f, s.style == 3 ? T : P);
  // Tail: a rising sport tail, or a flat rear fender.
  if (s.style == 0 || s.style == 5) {
    m.prism({0, 0, 0},
            {{p.seat_z - 0.6f, seat_y - 0.35f},
             {p.seat_z + 0.1f, seat_y - 0.1f},
             {-hz - 0.3f, seat_y + 0.45f},
             {-hz - 0.55f, seat_y + 0.35f}},
            0.7f, P);
    m.box({0, seat_y + 0.38f, -hz - 0.5f}, {0.5f, 0.12f, 0.08f}, pl::kTailLight);
  } else {
    m.prism({0, 0, 0},
            {{-hz + r * 0.3f, r + r * 1.2f},
             {-hz - r * 0.9f, r + r * 0.8f},
             {-hz - r, r + r * 0.6f},
             {-hz + r * 0.4f, r + r * 1.05f}},
            s.style == 2 ? 0.75f : 0.5f, P);
    m.box({0, r + r * 1.05f, -hz - r * 0.85f}, {0.4f, 0.14f, 0.1f}, pl::kTailLight);
  }
  // Front: a fairing and screen, or a round headlight.
  if (s.style == 0 || s.style == 5 || s.style == 4) {
    // The fairing hangs from the steering head in z, but its lower edge is tied to the axle
    // height, so a higher head stretches it instead of lifting it off the engine.
    const float fz = p.head_z;
    m.prism({0, 0, 0},
            {{fz + 0.5f, r + 0.45f},
             {fz + 0.65f, r + 1.15f},
             {fz + 0.2f, head_y + 0.3f},
             {fz - 0.55f, head_y},
             {fz - 0.7f, r + 0.4f}},
            s.style == 4 ? 1.3f : 1.05f, P);
    for (float side : {-1.0f, 1.0f}) m.box({side * 0.5f, r + 0.7f, fz}, {0.08f, 0.5f, 1.0f}, T);  // side stripes
    m.box({0, r + 1.2f, fz + 0.6f}, {0.55f, 0.22f, 0.12f}, pl::kHeadlight);
    // How far the screen rises above the fairing; the tourer's is more than twice as tall as the
    // others.
    const float screen = s.style == 4 ? 1.0f : 0.45f;
    m.prism({0, 0, 0},
            {{fz + 0.25f, head_y + 0.25f},
             {fz + 0.05f, head_y + 0.35f},
             {fz - 0.45f, head_y + 0.3f + screen},
             {fz - 0.35f, head_y + 0.2f + screen}},
            s.style == 4 ? 1.0f : 0.7f, pl::kGlass);
  } else {
    m.cylinder({0, head_y - 0.15f, p.head_z + 0.3f}, 0.3f, 0.35f, MeshAxis::Z, pl::kChrome, 12);
    m.cylinder({0, head_y - 0.15f, p.head_z + 0.48f}, 0.25f, 0.04f, MeshAxis::Z, pl::kHeadlight, 12);
  }
  if (s.style == 3) m.box({0, r + 1.05f, hz + 0.35f}, {0.6f, 0.5f, 0.06f}, pl::kWhite);  // number board
  if (s.style == 4) {                                                                    // panniers and a top box
    for (float side : {-1.0f, 1.0f}) m.box({side * 0.72f, r + 0.75f, -hz + 0.35f}, {0.45f, 0.9f, 1.2f}, T);
    m.box({0, seat_y + 0.55f, -hz - 0.05f}, {0.9f, 0.7f, 0.8f}, T);
  }
  // At 1.08 the band is slightly wider than the 1.05 fairing it crosses, or it would be buried
  // inside.
  if (s.style == 5)  // gold accents along the fairing
    m.box({0, head_y - 0.55f, p.head_z}, {1.08f, 0.1f, 1.3f}, T);
  // Exhaust along the right side to a muffler at the back.
  const bool high = s.style == 3;
  const glm::vec3 ex0(0.45f, r + 0.25f, 0.3f);
  // The scrambler's pipe climbs to just under the seat, while the others stay low beside the
  // engine.
  const glm::vec3 ex1(0.5f, high ? seat_y - 0.1f : r + 0.45f, -hz + 0.2f);
  m.beam(ex0, ex1, 0.18f, pl::kChrome);
  const glm::vec3 muffler_end = ex1 + glm::vec3(0, high ? 0.15f : 0.1f, -0.9f);
  m.beam(ex1, muffler_end, 0.34f, s.style == 5 ? T : pl::kChrome);
  // The outlet sits just behind the muffler's end, so the flame that starts here does not begin
  // inside the metal.
  out.exhaust = muffler_end + glm::vec3(0, 0, -0.05f);
  out.dashboard = {0, bar_y + 0.12f, p.bar_z - 0.05f};
}

// Builds the rider as a chain: the hip follows from the seat, the shoulder from the hip and the
// lean, the head from the shoulder. Hands and feet are pinned to the grips and pegs, and elbows
// and knees are put in between. Changing a pose row therefore moves the whole figure with it.
void rider(MeshBuilder& m, const tuning::BikeSpec& s, const Pose& p, float r, BikeMeshes& out) {
  const float a = glm::radians(p.lean);
  const glm::vec3 hip(0, r + p.seat_h + 0.3f, p.seat_z - 0.1f);
  // The torso is 1.45 long. At the sport lean of 42 degrees the shoulder ends up about 1.08 above
  // the hip and 0.97 in front of it.
  const glm::vec3 shoulder = hip + glm::vec3(0, 1.45f * std::cos(a), 1.45f * std::sin(a));
  // The last term moves the head further forward the more the rider leans, so the neck follows the
  // back.
  const glm::vec3 head = shoulder + glm::vec3(0, 0.6f, 0.1f + 0.25f * std::sin(a));
  const glm::vec4 suit = s.style == 2 ? pl::kLeather : pl::shade(s.trim, 0.35f);
  slab(m, hip, shoulder, 1.0f, 0.6f, suit);
  m.box(hip, {0.95f, 0.5f, 0.6f}, suit);
  // Helmet with a dark visor toward the front.
  m.sphere(head, {0.42f, 0.44f, 0.46f}, s.helmet, 8, 12);
  m.box(head + glm::vec3(0, 0.02f, 0.3f), {0.55f, 0.22f, 0.2f}, pl::kVisor);
  const float bar_y = r + p.bar_h;
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 sh = shoulder + glm::vec3(side * 0.45f, -0.1f, 0);
    const glm::vec3 hand(side * (p.bar_half - 0.1f), bar_y + 0.05f, p.bar_z);
    // The elbow is the middle of the arm pushed outward and down. Limbs have no fixed length here:
    // they stretch to whatever distance the pose leaves between shoulder and grip.
    const glm::vec3 elbow = (sh + hand) * 0.5f + glm::vec3(side * 0.18f, -0.18f, 0);
    m.beam(sh, elbow, 0.3f, suit);
    m.beam(elbow, hand, 0.27f, suit);
    m.box(hand, {0.26f, 0.24f, 0.26f}, pl::kGlove);
    const glm::vec3 h2 = hip + glm::vec3(side * 0.3f, 0, 0);
    const glm::vec3 foot(side * 0.5f, r + p.foot_h, p.foot_z);
    // The cruiser's pegs are far forward, so its knee goes a fixed 0.9 ahead of the hip: from
    // -0.75 to 0.15, with the foot at 1.35. For the others the knee is pushed 0.75 ahead of the
    // middle between hip and foot; the sport rider's lands at -0.325 + 0.75 = 0.425.
    const glm::vec3 knee = s.style == 2 ? glm::vec3(side * 0.5f, hip.y + 0.15f, hip.z + 0.9f)
                                        : glm::vec3(side * 0.55f, hip.y + 0.05f, (hip.z + foot.z) * 0.5f + 0.75f);
    m.beam(h2, knee, 0.42f, suit);
    m.beam(knee, foot, 0.36f, suit);
    m.box(foot + glm::vec3(0, 0, 0.15f), {0.3f, 0.3f, 0.55f}, pl::kLeather);
  }
  out.head = head;
}

nw::MeshRef flame(const glm::vec3& at) {
  MeshBuilder m("nitrous flame");
  // The negative length points the cone toward -z, away behind the bike. The second cone is
  // shorter and thinner, and as the material is additive its blue brightens the core of the orange
  // one.
  m.cone(at, 0.3f, -2.4f, MeshAxis::Z, {1.0f, 0.45f, 0.08f, 1}, 10);
  m.cone(at + glm::vec3(0, 0, -0.05f), 0.18f, -1.5f, MeshAxis::Z, {0.45f, 0.65f, 1.0f, 1}, 8);
  return m.build();
}

// The puffs are listed as x, y, z and radius. They start half a unit behind the rear axle and grow
// and rise as they trail away, while alpha falls from 0.55 by 0.1 per puff to 0.25, so the smoke
// thins out.
nw::MeshRef smoke(float wb) {
  MeshBuilder m("brake smoke");
  const float z = -wb * 0.5f;
  const glm::vec4 puffs[] = {{0, 0.5f, z - 0.5f, 0.55f},
                             {0.35f, 0.8f, z - 1.6f, 0.8f},
                             {-0.3f, 1.1f, z - 2.9f, 1.05f},
                             {0.15f, 1.5f, z - 4.3f, 1.3f}};
  float alpha = 0.55f;
  for (const glm::vec4& p : puffs) {
    m.sphere({p.x, p.y, p.z}, glm::vec3(p.w), {0.78f, 0.78f, 0.8f, alpha}, 5, 8);
    alpha -= 0.1f;
  }
  return m.build();
}

// Dial faces lie in the x-y plane facing +z; the rider sees local +y as down,
// so angle 135 degrees (-x, +y) is 7:30 and growing angles turn clockwise.
nw::MeshRef dial(float radius, int ticks, float tick_step, const glm::vec4& face) {
  MeshBuilder m("dial");
  m.cylinder({0, 0, -0.03f}, radius, 0.04f, MeshAxis::Z, face, 20);
  // The chrome disc is 0.04 larger and sits further back, so it shows as a rim around the face.
  m.cylinder({0, 0, -0.05f}, radius + 0.04f, 0.03f, MeshAxis::Z, pl::kChrome, 20);
  for (int i = 0; i < ticks; ++i) {
    // The speedometer's 14 ticks at 20 degrees sweep from 135 to 395 degrees; the rev dial's 7
    // ticks at 10 degrees sweep from 135 to 195.
    const float ang = glm::radians(135.0f + tick_step * float(i));
    const glm::vec3 d(std::cos(ang), std::sin(ang), 0);
    // Ticks span 72 to 92 percent of the radius, which on the 0.3 speedometer is 0.216 to 0.276.
    // The needle's 0.26 tip thus reaches into the ring of ticks.
    m.beam(d * radius * 0.72f + glm::vec3(0, 0, -0.005f), d * radius * 0.92f + glm::vec3(0, 0, -0.005f), 0.03f,
           i % 2 == 0 ? pl::kWhite : pl::shade(pl::kWhite, 0.6f));
  }
  return m.build();
}

nw::MeshRef needle(float length, const glm::vec4& color) {
  MeshBuilder m("needle");
  // The needle is modelled already pointing at the first tick, so a rotation of zero reads zero.
  // The angle has to match the dial's starting angle.
  const float ang = glm::radians(135.0f);
  const glm::vec3 d(std::cos(ang), std::sin(ang), 0);
  // The needle floats 0.02 in front of the face so the two never share a plane, and a tail of 15
  // percent of its length sticks out behind the pivot.
  m.beam(glm::vec3(0, 0, 0.02f) - d * length * 0.15f, glm::vec3(0, 0, 0.02f) + d * length, 0.03f, color);
  m.cylinder({0, 0, 0.02f}, 0.04f, 0.04f, MeshAxis::Z, pl::kDark, 8);
  return m.build();
}

}  // namespace

BikeMeshes bike_meshes(const tuning::BikeSpec& s) {
  // The row index wraps by the size of the table, so a style of 6 takes the first row and the read
  // stays inside the table for any style from zero up.
  const Pose& p = kPoses[s.style % int(std::size(kPoses))];
  const float r = s.wheel_radius;
  BikeMeshes out;
  out.wheel_radius = r;
  MeshBuilder b(std::string("bike ") + s.name);
  body(b, s, p, r, out);
  out.body = b.build();
  MeshBuilder rb(std::string("rider ") + s.name);
  rider(rb, s, p, r, out);
  out.rider = rb.build();
  // Cruiser and scrambler get twelve thin chrome spokes' worth of wheel; the other styles get five
  // in the trim colour.
  const bool spoked = s.style == 2 || s.style == 3;
  out.front_wheel = wheel(r, 0.42f, spoked ? pl::kChrome : s.trim, spoked ? 12 : 5);
  out.rear_wheel = wheel(r, s.style == 2 ? 0.65f : 0.55f, spoked ? pl::kChrome : s.trim, spoked ? 12 : 5);
  // Uses the outlet that body stored in out.exhaust, so it has to come after that call; earlier,
  // the flame would sit at the origin.
  out.flame = flame(out.exhaust);
  out.smoke = smoke(s.wheelbase);
  // Modelled around the dashboard's own origin, not in the bike's space, so it has to be placed at
  // out.dashboard.
  MeshBuilder cowl("dashboard");
  cowl.box({0, -0.12f, 0.05f}, {1.35f, 0.16f, 0.55f}, pl::kDark);
  cowl.box({0, -0.05f, 0.25f}, {1.35f, 0.3f, 0.12f}, pl::kDark);
  out.dash_cowl = cowl.build();
  out.dial = dial(0.3f, 14, 20, {0.05f, 0.05f, 0.06f, 1});
  out.rev_dial = dial(0.2f, 7, 10, {0.08f, 0.08f, 0.1f, 1});
  out.needle = needle(0.26f, {0.95f, 0.15f, 0.1f, 1});
  out.rev_needle = needle(0.17f, {1.0f, 0.6f, 0.1f, 1});
  return out;
}

}  // namespace nwc::meshes
