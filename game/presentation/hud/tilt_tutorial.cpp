/*
 * Passes the panel's start on to the ride's gameplay controller.
 */
#include "game/presentation/hud/tilt_tutorial.h"

void TiltTuto::start() {
  if (auto* c = controller.get()) c->OnGameStart();
}
