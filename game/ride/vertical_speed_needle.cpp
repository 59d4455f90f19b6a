/*
 * Sets the needle's z angle straight from the body's y velocity, unscaled and unclamped.
 */
#include "game/ride/vertical_speed_needle.h"

#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"

void rigidSpeed::update() {
  auto* n = needle.get();
  auto* rb = object().get<nw::Rigidbody>();
  if (!n || !rb) return;
  n->set_rotation(nw::euler({0, 0, rb->velocity().y}));
}
