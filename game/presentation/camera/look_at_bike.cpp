/*
 * Re-aims the object every frame, leaving its rotation alone when every entry is null or inactive.
 */
#include "game/presentation/camera/look_at_bike.h"

void LootAtSript::update() {
  for (const auto& r : Bike)
    if (nw::SceneObject* b = r.get(); b && b->active_in_hierarchy()) transform().look_at(b->transform().position());
}
