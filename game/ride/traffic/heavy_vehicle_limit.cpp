#include "game/ride/traffic/heavy_vehicle_limit.h"

#include "game/ride/rider.h"

void JustOneHeavyVechileOnScene::start() {
  if (isHeavyVechileOnScene) {
    nw::world().destroy(object());  // the spawner does not redraw
    return;
  }
  isHeavyVechileOnScene = true;
  setFlag_ = true;
}

void JustOneHeavyVechileOnScene::on_became_invisible() {
  if (transform().position().z < playerBIKEControl::thisPosition.z) {
    nw::world().destroy(object(), 1.0f);
    isHeavyVechileOnScene = false;
    setFlag_ = false;
  }
}

// Deliberate change: a heavy vehicle that goes any other way (hit by another
// vehicle, left on the road when the ride scene unloads) also frees the slot,
// so one lost to a collision does not ban heavy vehicles for the rest of the
// process. A vehicle that vanished at its start step never set the flag and
// leaves it alone.
void JustOneHeavyVechileOnScene::on_destroy() {
  if (!setFlag_) return;
  isHeavyVechileOnScene = false;
  setFlag_ = false;
}
