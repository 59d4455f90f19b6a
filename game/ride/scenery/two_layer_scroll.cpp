#include "game/ride/scenery/two_layer_scroll.h"

#include "engine/render/renderer.h"

void uvscro::reflect(nw::ClassBuilder<uvscro>& b) {
  b.field("materialIndex", &uvscro::materialIndex)
      .field("uvAnimationRate", &uvscro::uvAnimationRate)
      .field("uvAnimationRate2", &uvscro::uvAnimationRate2)
      .field("textureName", &uvscro::textureName)
      .field("textureName2", &uvscro::textureName2)
      .field("uvOffset", &uvscro::uvOffset)
      .field("uvOffset2", &uvscro::uvOffset2)
      .field("depthColor", &uvscro::depthColor);
}

void uvscro::late_update() {
  const float dt = nw::delta_time();
  uvOffset += uvAnimationRate * dt;
  uvOffset2 += uvAnimationRate2 * dt;
  auto* r = object().get<nw::Renderer>();
  if (!r || !r->enabled() || materialIndex < 0) return;
  // The renderer's own copy of that material (made on first use, then reused).
  const nw::MaterialRef& m = r->material_instance(size_t(materialIndex));
  if (!m) return;  // index past the renderer's materials: a scene setup error
  m->set_texture_offset(textureName, uvOffset);
  m->set_texture_offset(textureName2, uvOffset2);
}
