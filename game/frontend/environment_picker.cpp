/*
 * Draws a number when the ride scene starts, maps it through randArray to an environment, then
 * shows that entry of RMS and skyboxPlane and installs its sky.
 */
#include "game/frontend/environment_picker.h"

#include "engine/render/render_settings.h"

void GenerateRM::reflect(nw::ClassBuilder<GenerateRM>& b) {
  b.process_value("lastRandom", &GenerateRM::lastRandom);
  b.field("RMS", &GenerateRM::RMS)
      .field("skyboxPlane", &GenerateRM::skyboxPlane)
      .field("index", &GenerateRM::index)
      .field("randArray", &GenerateRM::randArray);
}

void GenerateRM::start() {
  int32_t a = nw::random().range(0, 24);
  // One redraw, not compared again; its range leaves out the last environment.
  if (a == lastRandom) a = nw::random().range(0, int(RMS.size()) - 1);
  lastRandom = a;
  index = a;
  // The table is a reflected field, so its length is checked against the draw; in the default
  // table draw 15 gives environment 2.
  if (a < 0 || size_t(a) >= randArray.size()) return;
  const int32_t e = randArray[size_t(a)];
  if (e < 0) return;
  const size_t k = size_t(e);
  if (k < RMS.size())
    if (auto* o = RMS[k].get()) o->set_active(true);
  if (k < skyboxPlane.size())
    if (auto* o = skyboxPlane[k].get()) o->set_active(true);
  if (k < skies.size() && skies[k]) {
    nw::RenderSettings& rs = nw::RenderSettings::current();
    // Set before the ambient light is recomputed, which is derived from the sky.
    rs.sky = skies[k];
    rs.recompute_ambient_from_sky();
  }
}
