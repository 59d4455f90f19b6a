/*
 * Reads the shared CurrentBikeSpeed each frame and feeds it to a needle rotation and two text
 * readouts. The needle uses the exact speed, while the digits use it truncated to a whole number.
 * The gear digit is derived from speed bands, not from the rider's own gear.
 */
#include "game/presentation/gauges/speedometer.h"

#include "engine/math/math.h"
#include "engine/math/number_text.h"
#include "game/ride/rider.h"

void NeedleRotationSpeed::reflect(nw::ClassBuilder<NeedleRotationSpeed>& b) {
  b.field("rpm", &NeedleRotationSpeed::rpm)
      .field("maxAngle", &NeedleRotationSpeed::maxAngle)
      .field("maxVel", &NeedleRotationSpeed::maxVel)
      .field("newrot", &NeedleRotationSpeed::newrot)
      .field("rot0", &NeedleRotationSpeed::rot0)
      .field("playerhandler", &NeedleRotationSpeed::playerhandler)
      .field("meterDigiSpeed", &NeedleRotationSpeed::meterDigiSpeed)
      .field("meterDigiGear", &NeedleRotationSpeed::meterDigiGear)
      .field("gear", &NeedleRotationSpeed::gear)
      .op("SetNeedle", &NeedleRotationSpeed::SetNeedle)
      .op("SetGear", &NeedleRotationSpeed::SetGear);
}

void NeedleRotationSpeed::start() {
  rot0 = transform().local_rotation();
  playerhandler = object().get_in_parent<playerBIKEControl>();
}

void NeedleRotationSpeed::update() {
  SetNeedle(playerBIKEControl::CurrentBikeSpeed);
  SetGear();
}

void NeedleRotationSpeed::SetNeedle(float) {
  // With both defaults at 40, one unit of speed is one degree; the result is not limited, so
  // speeds above maxVel turn past maxAngle.
  const float z = playerBIKEControl::CurrentBikeSpeed * maxAngle / maxVel;
  transform().set_local_rotation(nw::euler(kNeedleTilt, 0, z));
}

const char* NeedleRotationSpeed::gear_for(int32_t s) {
  // The gaps (33, 47, 90, 120) are the shift points: the digit holds there.
  if (s >= 1 && s <= 32) return "1";
  if (s >= 34 && s <= 46) return "2";
  if (s >= 48 && s <= 89) return "3";
  if (s >= 91 && s <= 119) return "4";
  if (s >= 121) return "5";
  // Zero and negative speeds end here too, so stopping keeps the last digit.
  return nullptr;
}

void NeedleRotationSpeed::SetGear() {
  const int32_t s = nw::truncate_to_int(playerBIKEControl::CurrentBikeSpeed);
  // Keeping the old text on null makes 33 depend on direction: speeding up from 32 still shows 1,
  // slowing from 34 still shows 2.
  if (const char* g = gear_for(s)) gear = g;  // one character: fits in place, no allocation
  if (auto* t = meterDigiSpeed.get()) t->set_text(nw::int_text(s));
  if (auto* t = meterDigiGear.get()) t->set_text(gear);
}
