#include "game/ride/scenery/rock_heading.h"

void rockRotate::start() {
  const int steps = nw::random().range(0, 36);
  transform().rotate({0, float(steps * 10), 0}, nw::Space::Self);
  nw::world().destroy(*this);  // nothing more to do; no per-frame cost left behind
}
