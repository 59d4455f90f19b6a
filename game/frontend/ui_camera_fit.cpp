#include "game/frontend/ui_camera_fit.h"

#include "engine/math/number_text.h"

void setUICamerScale::start() {
  nw::Camera* c = cam.get();
  if (!c) return;
  // Aspect to two decimals (halves to even), compared in hundredths.
  const int32_t hundredths = nw::round_to_int(double(c->aspect() * 100.0f));
  if (hundredths == 170) c->orthographic_size = 9.5f;
  else if (hundredths == 150) c->orthographic_size = 10.55f;
  else if (hundredths == 133) c->orthographic_size = 12.0f;
}
