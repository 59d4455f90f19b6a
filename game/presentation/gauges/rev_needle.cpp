/*
 * Sets this node's local rotation from the shared CurrentBikeSpeed every frame. The rider found in
 * start supplies only the gear, so the needle turns without one and gearst then keeps its last
 * value.
 */
#include "game/presentation/gauges/rev_needle.h"

#include "engine/math/math.h"
#include "engine/math/number_text.h"
#include "game/ride/rider.h"

void NeedleRotation::reflect(nw::ClassBuilder<NeedleRotation>& b) {
  b.field("rpm", &NeedleRotation::rpm)
      .field("maxAngle", &NeedleRotation::maxAngle)
      .field("maxVel", &NeedleRotation::maxVel)
      .field("newrot", &NeedleRotation::newrot)
      .field("gearst", &NeedleRotation::gearst)
      .field("rot0", &NeedleRotation::rot0)
      .field("playerhandler", &NeedleRotation::playerhandler)
      .op("SetNeedle", &NeedleRotation::SetNeedle);
}

void NeedleRotation::start() {
  rot0 = transform().local_rotation();
  playerhandler = object().get_in_parent<playerBIKEControl>();
}

void NeedleRotation::update() { SetNeedle(playerBIKEControl::CurrentBikeSpeed); }

void NeedleRotation::SetNeedle(float) {
  // Dropping the fraction makes the needle move in steps: with the defaults, 25.9 becomes 25 and
  // 40 * 25 / 1000 gives 1 degree.
  const float t = float(nw::truncate_to_int(playerBIKEControl::CurrentBikeSpeed));
  transform().set_local_rotation(nw::euler(kNeedleTilt, 0, maxAngle * t / maxVel));
  if (auto* p = playerhandler.get()) gearst = p->currentGear;
}
