/*
 * Late in each frame, places the sky at the target's x and z plus an offset, until the game-ended
 * flag stops it.
 */
#include "game/ride/scenery/sky_follow.h"

#include "game/ride/gameplay_controller.h"

void skyFollow::reflect(nw::ClassBuilder<skyFollow>& b) {
  b.field("targetTrans", &skyFollow::targetTrans)
      .field("thisTransform", &skyFollow::thisTransform)
      .field("offset", &skyFollow::offset)
      .field("justOnce", &skyFollow::justOnce)
      .field("speed", &skyFollow::speed);
}

void skyFollow::start() { thisTransform = transform(); }

void skyFollow::late_update() {
  if (GamePlayController::isGameEnded) return;
  nw::Transform* target = targetTrans.get();
  if (!target) return;
  nw::Transform& self = thisTransform ? *thisTransform.get() : transform();
  // Target (3, 1, 200) with offset (0, 5, 10) gives (3, 5, 210): the target's height is ignored.
  const glm::vec3 t = target->position();
  self.set_position({t.x + offset.x, offset.y, t.z + offset.z});
}
