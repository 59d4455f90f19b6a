/*
 * Passes its own start step on to the controller's OnGameStart, if one is set.
 */
#include "game/presentation/TiltTuto.h"

void TiltTuto::start() {
  if (auto* c = controller.get()) c->OnGameStart();
}
