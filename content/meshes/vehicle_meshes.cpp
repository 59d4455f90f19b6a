/*
 * Builds simple traffic vehicles out of boxes, prisms, beams and cylinders, sized from a spec's
 * width, height and length. vehicle_body picks one builder by kind, that builder appends coloured
 * parts to a shared MeshBuilder and calls ends for lamps and bumpers, and the mesh is built once
 * it returns. Wheels stay out of the body: their centres are placed at a height equal to
 * vehicle_wheel_radius, so a wheel mesh must be made with that same radius to touch the ground.
 */
#include "content/meshes/vehicle_meshes.h"

#include <cmath>
#include <cstring>

#include "content/meshes/mesh_builder.h"
#include "content/meshes/palette.h"
#include "engine/math/math.h"

namespace nwc::meshes {
namespace pl = palette;
using tuning::VehicleKind;
using tuning::VehicleSpec;

nw::MeshRef wheel(float radius, float width, const glm::vec4& rim_color, int spokes) {
  MeshBuilder b("wheel");
  b.cylinder({0, 0, 0}, radius, width, MeshAxis::X, pl::kTyre, 18);
  // Rim and hub are wider than the tyre (1.06 and 1.14 times), so each stands out past the part
  // around it instead of sharing its end face.
  b.cylinder({0, 0, 0}, radius * 0.62f, width * 1.06f, MeshAxis::X, rim_color, 14);
  b.cylinder({0, 0, 0}, radius * 0.2f, width * 1.14f, MeshAxis::X, pl::kDark, 8);
  // Spokes stand out of the rim on both sides, so the spin reads from either.
  for (int i = 0; i < spokes; ++i) {
    // Spokes are spread evenly round the circle, 72 degrees apart for five. With zero spokes the
    // loop never runs, so there is no division by zero.
    const float a = 6.2831853f * float(i) / float(spokes);
    const glm::vec3 d(0, std::cos(a), std::sin(a));
    // Each spoke starts inside the hub (0.15 against 0.2 of the radius) and stops just short of
    // the rim's edge (0.6 against 0.62), so neither end shows a gap.
    b.beam(d * radius * 0.15f, d * radius * 0.6f, radius * 0.12f, pl::kDark);
  }
  return b.build();
}

float vehicle_wheel_radius(const VehicleSpec& v) {
  switch (v.kind) {
    case VehicleKind::Bus:
    case VehicleKind::BoxTruck:
    case VehicleKind::Tanker: return 1.5f;
    case VehicleKind::Van:
    case VehicleKind::Minibus:
    case VehicleKind::Pickup:
    case VehicleKind::Suv: return 1.25f;
    default: return 1.1f;
  }
}

std::vector<glm::vec3> vehicle_wheel_positions(const VehicleSpec& v) {
  const float r = vehicle_wheel_radius(v);
  // Wheel centres sit half a unit in from the body's side: a width of 5.2 gives x = 2.1.
  const float x = v.size.x * 0.5f - 0.5f;
  const float L = v.size.z;
  std::vector<float> axles;
  switch (v.kind) {
    case VehicleKind::Bus: axles = {L * 0.5f - 4.0f, -L * 0.5f + 6.5f}; break;
    case VehicleKind::BoxTruck:
    // Axles are fixed distances from the nose or tail, so a longer body only stretches the
    // wheelbase. At length 28 they fall at z = 11.4, -8 and -11.
    case VehicleKind::Tanker: axles = {L * 0.5f - 2.6f, -L * 0.5f + 6.0f, -L * 0.5f + 3.0f}; break;
    default: axles = {L * 0.5f - 2.2f, -L * 0.5f + 2.2f}; break;
  }
  std::vector<glm::vec3> out;
  // The result goes axle by axle from the front, with the -x wheel before the +x one.
  for (float z : axles)
    for (float side : {-1.0f, 1.0f}) out.push_back({side * x, r, z});
  return out;
}

namespace {

// Lights and bumpers at both ends of a body whose ends are at +-L/2.
void ends(MeshBuilder& b, float W, float L, float y, bool big) {
  const float lw = big ? 1.0f : 0.8f;
  for (float side : {-1.0f, 1.0f}) {
    // A lamp's centre is 0.7 of its width in from the side, which leaves a margin of 0.2 widths.
    // With W = 5.2 and big lamps, the +x lamp spans x = 1.4 to 2.4.
    b.box({side * (W * 0.5f - lw * 0.7f), y, L * 0.5f + 0.02f}, {lw, 0.45f, 0.12f}, pl::kHeadlight);
    b.box({side * (W * 0.5f - lw * 0.7f), y, -L * 0.5f - 0.02f}, {lw, 0.45f, 0.12f}, pl::kTailLight);
  }
  b.box({0, 0.75f, L * 0.5f + 0.1f}, {W * 0.98f, 0.45f, 0.3f}, pl::kDark);
  b.box({0, 0.75f, -L * 0.5f - 0.1f}, {W * 0.98f, 0.45f, 0.3f}, pl::kDark);
  b.box({0, 1.05f, -L * 0.5f - 0.18f}, {1.4f, 0.45f, 0.05f}, pl::kWhite);  // number plate
}

// Side windows as dark panels standing just proud of the body.
void side_windows(MeshBuilder& b, float W, float y0, float y1, float z0, float z1) {
  // Sizes are plain differences, so callers must pass y0 < y1 and z0 < z1. The panel's outer face
  // ends 0.05 outside the body, and its inner face is sunk 0.01 into it.
  for (float side : {-1.0f, 1.0f})
    b.box({side * (W * 0.5f + 0.02f), (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {0.06f, y1 - y0, z1 - z0}, pl::kGlass);
}

void car(MeshBuilder& b, const VehicleSpec& v) {
  const float W = v.size.x, H = v.size.y, L = v.size.z;
  const glm::vec4 P = v.paint;
  // The belt is the height where paint gives way to glass; the cabin, lamps and wing are all
  // placed from it.
  const float belt = v.kind == VehicleKind::Suv ? H * 0.55f : H * 0.52f;
  const float h = L * 0.5f;
  // Lower body: flat sides, a sloped bonnet end and a rounded tail.
  b.prism({0, 0, 0},
          {{-h, 0.55f}, {h, 0.55f}, {h, belt - 0.35f}, {h - 0.9f, belt}, {-h + 0.4f, belt}, {-h, belt - 0.3f}}, W, P);
  // Cabin: where it starts and ends depends on the body style.
  float c0 = -L * 0.3f, c1 = L * 0.18f, r0 = -L * 0.22f, r1 = L * 0.02f;  // sedan
  // c0 and c1 are the cabin's rear and front at the belt, r0 and r1 the same at the roof. Keep c0
  // < r0 < r1 < c1, or the glass leans outward. A sedan of length 11 gets -3.3, -2.42, 0.22 and
  // 1.98, so its windscreen slopes over 1.76 units.
  switch (v.kind) {
    case VehicleKind::Hatch: c0 = -h + 0.3f, c1 = L * 0.16f, r0 = -h + 0.6f, r1 = -L * 0.02f; break;
    case VehicleKind::Coupe: c0 = -L * 0.34f, c1 = L * 0.14f, r0 = -L * 0.2f, r1 = -L * 0.04f; break;
    case VehicleKind::Suv: c0 = -h + 0.25f, c1 = L * 0.2f, r0 = -h + 0.35f, r1 = L * 0.08f; break;
    default: break;
  }
  // The whole cabin is one block of glass; the roof and rear pillars added next are what make it
  // read as separate windows.
  b.prism({0, 0, 0}, {{c0, belt}, {c1, belt}, {r1, H - 0.12f}, {r0, H - 0.12f}}, W * 0.86f, pl::kGlass);
  // The slab is centred 0.08 below H and is 0.16 thick, so its top lands exactly on H and it
  // swallows the top of the glass at H - 0.12.
  b.box({0, H - 0.08f, (r0 + r1) * 0.5f}, {W * 0.86f, 0.16f, r1 - r0 + 0.2f}, P);                 // roof
  b.beam({W * 0.43f, belt, (c0 + r0) * 0.5f}, {W * 0.43f, H - 0.1f, (c0 + r0) * 0.5f}, 0.2f, P);  // rear pillars
  b.beam({-W * 0.43f, belt, (c0 + r0) * 0.5f}, {-W * 0.43f, H - 0.1f, (c0 + r0) * 0.5f}, 0.2f, P);
  ends(b, W, L, belt - 0.45f, false);
  // These extras hang on the exact name, not on the kind, so renaming the spec's entry drops them.
  if (std::strcmp(v.name, "Taxi") == 0) {
    b.box({0, H + 0.25f, (r0 + r1) * 0.5f}, {1.6f, 0.5f, 0.7f}, pl::kWhite);
    // The band is slightly wider and deeper than the sign, so it shows on all four sides.
    b.box({0, H + 0.25f, (r0 + r1) * 0.5f}, {1.65f, 0.2f, 0.75f}, pl::kDark);
  }
  if (std::strcmp(v.name, "Sports Car") == 0) {
    b.box({0, belt + 0.45f, -h + 0.4f}, {W * 0.9f, 0.12f, 0.8f}, pl::kDark);  // rear wing
    for (float side : {-1.0f, 1.0f}) b.box({side * W * 0.35f, belt + 0.2f, -h + 0.4f}, {0.15f, 0.4f, 0.3f}, pl::kDark);
  }
}

void pickup(MeshBuilder& b, const VehicleSpec& v) {
  const float W = v.size.x, H = v.size.y, L = v.size.z, h = L * 0.5f;
  const glm::vec4 P = v.paint;
  // The belt is a fixed height here, not a share of H, so H must stay well above 2.5 for the cab
  // to have any glass.
  const float belt = 2.4f;
  b.prism({0, 0, 0}, {{-h, 0.6f}, {h, 0.6f}, {h, belt - 0.3f}, {h - 0.8f, belt}, {-h, belt}}, W, P);
  const float cab0 = -L * 0.08f, cab1 = L * 0.2f;
  b.prism({0, 0, 0}, {{cab0, belt}, {cab1, belt}, {cab1 - 0.9f, H - 0.1f}, {cab0 + 0.1f, H - 0.1f}}, W * 0.9f,
          pl::kGlass);
  // Centre and length follow the glass top, with 0.2 of overhang at each end. At length 12.5 the
  // glass top runs from -0.9 to 1.6 and the roof from -1.1 to 1.8.
  b.box({0, H - 0.08f, (cab0 + cab1 - 0.8f) * 0.5f}, {W * 0.9f, 0.16f, cab1 - cab0 - 0.6f}, P);
  // The open bed: a dark floor inside raised side walls.
  b.box({0, belt + 0.02f, (-h + cab0) * 0.5f}, {W * 0.84f, 0.06f, cab0 + h - 0.4f}, pl::kDark);
  for (float side : {-1.0f, 1.0f})
    b.box({side * W * 0.47f, belt + 0.4f, (-h + cab0) * 0.5f}, {0.2f, 0.8f, cab0 + h}, P);
  b.box({0, belt + 0.4f, -h + 0.1f}, {W, 0.8f, 0.2f}, P);
  ends(b, W, L, belt - 0.5f, false);
}

void van(MeshBuilder& b, const VehicleSpec& v) {
  const float W = v.size.x, H = v.size.y, L = v.size.z, h = L * 0.5f;
  const glm::vec4 P = v.paint;
  const float nose = v.kind == VehicleKind::Minibus ? 1.6f : 2.4f;
  // The profile is listed as (z, y) pairs and extruded across the width. The front rises upright
  // to 2.2, slopes back over the nose length, then steepens to the roof.
  b.prism({0, 0, 0}, {{-h, 0.6f}, {h, 0.6f}, {h, 2.2f}, {h - nose, H * 0.72f}, {h - nose - 0.6f, H}, {-h, H}}, W, P);
  // Windscreen over the sloped front.
  b.prism({0, 0, 0},
          {{h - 0.35f, 2.35f}, {h - 0.05f, 2.3f}, {h - nose + 0.1f, H * 0.72f + 0.05f}, {h - nose - 0.3f, H * 0.72f}},
          W * 0.88f, pl::kGlass);
  if (v.kind == VehicleKind::Minibus) {
    side_windows(b, W, H * 0.5f, H * 0.85f, -h + 0.8f, h - nose - 0.4f);
    b.box({0, H * 0.42f, 0}, {W + 0.04f, 0.35f, L * 0.98f}, pl::kWhite);  // stripe
  } else {
    side_windows(b, W, H * 0.5f, H * 0.82f, h - nose - 2.4f, h - nose - 0.4f);   // cab doors only
    b.box({0, H * 0.45f, -L * 0.12f}, {W + 0.04f, 1.2f, L * 0.5f}, pl::kWhite);  // livery panel
    // This stripe is 0.02 wider than the panel under it, so it lies outside the panel rather than
    // in the same plane.
    b.box({0, H * 0.45f, -L * 0.12f}, {W + 0.06f, 0.35f, L * 0.44f}, pl::shade(v.paint, 0.6f));
  }
  ends(b, W, L, 1.5f, false);
}

void bus(MeshBuilder& b, const VehicleSpec& v) {
  const float W = v.size.x, H = v.size.y, L = v.size.z, h = L * 0.5f;
  const glm::vec4 P = v.paint;
  b.prism({0, 0, 0}, {{-h, 0.7f}, {h, 0.7f}, {h, H - 0.6f}, {h - 0.6f, H}, {-h + 0.4f, H}, {-h, H - 0.4f}}, W, P);
  side_windows(b, W, H * 0.45f, H * 0.82f, -h + 1.2f, h - 1.2f);
  b.box({0, H * 0.6f, h + 0.03f}, {W * 0.9f, H * 0.55f, 0.06f}, pl::kGlass);    // windscreen
  b.box({0, H * 0.9f, h + 0.05f}, {W * 0.6f, 0.6f, 0.06f}, pl::kIndicator);     // destination sign
  b.box({0, H * 0.62f, -h - 0.03f}, {W * 0.8f, H * 0.25f, 0.06f}, pl::kGlass);  // rear window
  b.box({0, H * 0.3f, 0}, {W + 0.05f, 0.4f, L * 0.99f}, pl::kWhite);            // stripe
  // Most of the unit is sunk into the roof; only the top 0.2 shows above H.
  b.box({0, H - 0.05f, -L * 0.1f}, {W * 0.6f, 0.5f, L * 0.3f}, pl::kSteel);     // roof unit
  for (float side : {-1.0f, 1.0f})                                              // mirrors
    b.beam({side * W * 0.5f, H * 0.7f, h - 0.2f}, {side * (W * 0.5f + 0.3f), H * 0.6f, h + 0.3f}, 0.15f, pl::kDark);
  ends(b, W, L, 1.4f, true);
}

void truck(MeshBuilder& b, const VehicleSpec& v) {
  const float W = v.size.x, H = v.size.y, L = v.size.z, h = L * 0.5f;
  // The cab keeps its size whatever the spec says; only the load behind it takes up extra length
  // and height.
  const float cab = 6.0f, cab_h = 6.2f;
  // Cab: painted, a big windscreen and a roof spoiler.
  b.prism({0, 0, 0}, {{h - cab, 1.0f}, {h, 1.0f}, {h, cab_h - 0.8f}, {h - 0.5f, cab_h}, {h - cab, cab_h}}, W, v.paint);
  b.box({0, cab_h * 0.68f, h + 0.03f}, {W * 0.86f, cab_h * 0.3f, 0.06f}, pl::kGlass);
  side_windows(b, W, cab_h * 0.55f, cab_h * 0.85f, h - 2.6f, h - 0.5f);
  b.box({0, 0.75f, -0.5f}, {W * 0.6f, 0.8f, L - 1.0f}, pl::kDark);  // chassis rails
  if (v.kind == VehicleKind::Tanker) {
    // Centring the tank one radius below H puts its top at H. At length 30 it runs from z = -14.5
    // to 8.9, just short of the cab's back at 9.
    b.cylinder({0, H - W * 0.49f, -cab * 0.5f + 0.2f}, W * 0.49f, L - cab - 0.6f, MeshAxis::Z, v.paint, 20);
    b.box({0, H - 0.05f, -cab * 0.5f}, {1.0f, 0.2f, L - cab - 2}, pl::kSteel);  // catwalk
    b.box({0, 1.6f, -cab * 0.5f}, {W * 0.7f, 0.7f, L - cab - 1.5f}, pl::kSteel);
  } else {
    // The box starts at the tail and stops half a unit behind the cab: at length 28 it spans -14
    // to 7.5, with the cab's back at 8.
    const float box_len = L - cab - 0.5f;
    b.box({0, (1.4f + H) * 0.5f, -h + box_len * 0.5f}, {W, H - 1.4f, box_len}, pl::kWhite);
    b.box({0, (1.4f + H) * 0.5f, -h + box_len * 0.5f}, {W + 0.04f, (H - 1.4f) * 0.45f, box_len * 0.8f}, v.paint);
  }
  for (float side : {-1.0f, 1.0f}) {
    b.beam({side * W * 0.5f, cab_h * 0.75f, h - 0.4f}, {side * (W * 0.5f + 0.3f), cab_h * 0.65f, h + 0.1f}, 0.15f,
           pl::kDark);
    b.cylinder({side * (W * 0.5f - 0.3f), cab_h + 0.4f, h - cab + 0.4f}, 0.18f, 2.0f, MeshAxis::Y, pl::kChrome,
               8);  // stacks
  }
  ends(b, W, L, 1.6f, true);
}

}  // namespace

// Runs the one builder that matches the kind, then turns the collected parts into a new mesh on
// each call. The name must not be null, since it is joined into the mesh name and compared as a
// string for cars. There is no default case, so a kind added without one would yield a body with
// no parts.
nw::MeshRef vehicle_body(const VehicleSpec& v) {
  MeshBuilder b(std::string("vehicle ") + v.name);
  switch (v.kind) {
    case VehicleKind::Sedan:
    case VehicleKind::Hatch:
    case VehicleKind::Coupe:
    case VehicleKind::Suv: car(b, v); break;
    case VehicleKind::Pickup: pickup(b, v); break;
    case VehicleKind::Van:
    case VehicleKind::Minibus: van(b, v); break;
    case VehicleKind::Bus: bus(b, v); break;
    case VehicleKind::BoxTruck:
    case VehicleKind::Tanker: truck(b, v); break;
  }
  return b.build();
}

}  // namespace nwc::meshes
