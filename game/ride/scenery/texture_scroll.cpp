#include "game/ride/scenery/texture_scroll.h"

#include "engine/render/renderer.h"

void scrollUv::reflect(nw::ClassBuilder<scrollUv>& b) {
  b.field("uvAnimationRate", &scrollUv::uvAnimationRate)
      .field("textureName", &scrollUv::textureName)
      .field("uvOffset", &scrollUv::uvOffset);
}

void scrollUv::start() {
  // Its own copy, so objects sharing the material do not scroll along.
  if (auto* r = object().get<nw::Renderer>()) mat = r->material_instance(0);
}

void scrollUv::late_update() {
  uvOffset += uvAnimationRate * nw::delta_time();
  if (mat) mat->set_texture_offset(textureName, uvOffset);
}
