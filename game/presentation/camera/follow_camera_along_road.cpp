/*
 * Moves the object in z alone each frame; with no camera it stays put.
 */
#include "game/presentation/camera/follow_camera_along_road.h"

void TranslatewithCam::update() {
  const nw::SceneObject* c = cam.get();
  if (!c) return;
  const glm::vec3 p = transform().position();
  transform().set_position({p.x, p.y, c->transform().position().z + float(offset)});
}
