/*
 * Builds the bike's instrument meshes from a few cylinders, boxes and beams. The public functions
 * ask the world's content cache for a mesh by name and pass a builder, which runs the dial or
 * needle helper with that instrument's sizes. Dials and needles share one local plane and one zero
 * angle, 135 degrees, so turning a needle about z sweeps it over the ticks.
 */
#include "content/meshes/dashboard.h"

#include <cmath>

#include "content/content_cache.h"
#include "content/meshes/mesh_builder.h"
#include "content/meshes/palette.h"

namespace nwc::meshes {
namespace pl = palette;
namespace {

nw::MeshRef dial(float radius, int ticks, float tick_step, const glm::vec4& face) {
  MeshBuilder m("dial");
  m.set_color(face);
  m.cylinder({0, 0, -0.01f}, {0, 0, -0.05f}, radius, radius, 20);
  m.set_color(pl::kChrome);
  m.cylinder({0, 0, -0.035f}, {0, 0, -0.065f}, radius + 0.04f, radius + 0.04f, 20);
  for (int i = 0; i < ticks; ++i) {
    // The first tick lies at the needle's rest angle; the speed dial's 14 ticks, 20 degrees apart,
    // end at 135 + 13 * 20 = 395.
    const float ang = glm::radians(135.0f + tick_step * float(i));
    const glm::vec3 d(std::cos(ang), std::sin(ang), 0);
    m.set_color(i % 2 == 0 ? pl::kWhite : pl::shade(pl::kWhite, 0.6f));
    // Centred at z = -0.005, just in front of the face at -0.01, so the face does not hide the
    // ticks.
    m.beam(d * radius * 0.72f + glm::vec3(0, 0, -0.005f), d * radius * 0.92f + glm::vec3(0, 0, -0.005f), 0.03f);
  }
  return m.build();
}

nw::MeshRef needle(float length, const glm::vec4& color) {
  MeshBuilder m("needle");
  const float ang = glm::radians(135.0f);
  const glm::vec3 d(std::cos(ang), std::sin(ang), 0);
  m.set_color(color);
  // Lifted to z = 0.02 to pass over the ticks, with a tail of 15% of the length behind the pivot.
  m.beam(glm::vec3(0, 0, 0.02f) - d * length * 0.15f, glm::vec3(0, 0, 0.02f) + d * length, 0.03f);
  m.set_color(pl::kDark);
  m.cylinder({0, 0, 0}, {0, 0, 0.04f}, 0.04f, 0.04f, 8);
  return m.build();
}

}  // namespace

nw::MeshRef dash_cowl_mesh(nw::World& w) {
  return cache(w).mesh("dashboard cowl", [] {
    MeshBuilder m("dashboard");
    m.set_color(pl::kDark);
    m.box({0, -0.12f, 0.05f}, {1.35f, 0.16f, 0.55f});
    m.box({0, -0.05f, 0.25f}, {1.35f, 0.3f, 0.12f});
    return m.build();
  });
}

nw::MeshRef dial_mesh(nw::World& w, bool revs) {
  return cache(w).mesh(revs ? "dial revs" : "dial speed", [revs] {
    return revs ? dial(0.2f, 7, 10, {0.08f, 0.08f, 0.1f, 1}) : dial(0.3f, 14, 20, {0.05f, 0.05f, 0.06f, 1});
  });
}

nw::MeshRef needle_mesh(nw::World& w, bool revs) {
  return cache(w).mesh(revs ? "needle revs" : "needle speed", [revs] {
    return revs ? needle(0.17f, {1.0f, 0.6f, 0.1f, 1}) : needle(0.26f, {0.95f, 0.15f, 0.1f, 1});
  });
}

}  // namespace nwc::meshes
