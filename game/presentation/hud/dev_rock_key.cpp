/*
 * Chains two tweens by callback name: when the forward rock of gb completes, normalPosition turns
 * it back to zero.
 */
#include "game/presentation/hud/dev_rock_key.h"

#include "engine/input/input.h"
#include "engine/tween/tween.h"

void test::update() {
  if (!nw::Input::current().key_down(nw::Key::Up)) return;
  // The completion target is this object because normalPosition lives here, while the tween runs
  // on gb.
  nw::tween::rotate_to(gb, {{"rotation", glm::vec3(kRockAngle, 0, 0)},
                            {"time", kRockTime},
                            {"oncomplete", "normalPosition"},
                            {"oncompletetarget", object()}});
}

void test::normalPosition() {
  // Nothing answers "StateChange"; the callback is sent without needing a receiver.
  nw::tween::rotate_to(gb, {{"rotation", glm::vec3(0, 0, 0)}, {"time", kRockTime}, {"oncomplete", "StateChange"}});
}
