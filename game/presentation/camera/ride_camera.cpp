#include "game/presentation/camera/ride_camera.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/math.h"
#include "engine/math/number_text.h"
#include "game/progression/garage.h"
#include "game/ride/gameplay_controller.h"

namespace {
// The shortest text that reads back as the same float, in plain positional
// form for whole values ("1000", not "1e+03").
std::string z_text(float z) {
  std::string s = nw::float_shortest(z);
  float back = 0;
  if (s.find('e') != std::string::npos && std::fabs(z) >= 1 && nw::parse_float(s, back))
    s = nw::general_text(double(back));
  return s;
}
}  // namespace

void BIKECamera::start() {
  speed = 0.225f;
  Static = this;
  if (auto* f = frontTexture.get()) frontTextureZ_ = f->position().z;
}

void BIKECamera::update() {
  if (auto* t = targetTrans.get()) tempPosfactor = t->position().z;
  // The opening view pitches to 14 degrees; the change stays with this camera.
  if (camRotations.size() > 3)
    camRotations[3].x = nw::move_toward(camRotations[3].x, kView3Pitch, kView3PitchRate * nw::delta_time());
}

void BIKECamera::fixed_update() {
  nw::Transform* cam = thisTransform.get();
  const int32_t i = camIndex;
  if (!cam || i < 0 || size_t(i) >= OffectTypes.size() || size_t(i) >= camRotations.size()) return;
  offset = OffectTypes[size_t(i)];
  cam->set_rotation(nw::euler(camRotations[size_t(i)]));

  nw::Transform* target = targetTrans.get();
  if (!GamePlayController::isGameEnded && target) {
    const glm::vec3 p = target->position();
    if (i == 2) {
      nw::log_line("Bike Z Position: " + z_text(p.z));
      const int32_t bike = BIKESelection::BIKEIndex;
      if (bike < 0 || size_t(bike) >= cam2Offsetforbikes.size()) return;
      const glm::vec3 c = cam2Offsetforbikes[size_t(bike)];
      cam->set_position({p.x, c.y, p.z + c.z});  // the close view follows the bike sideways
    } else {
      // Centred on the road: the view's own x and y, the bike's z.
      const glm::vec3 goal{offset.x, offset.y, p.z + offset.z / 6.0f};
      cam->set_position(nw::slerp_vector(cam->position(), goal, kFollowBlend));
    }
    return;
  }
  // The ride is over (or there is nothing to follow): rise and drift up the road.
  nw::Transform& own = transform();
  if (own.position().y < kDriftCeiling) own.set_position(own.position() + glm::vec3(0, kDriftRise, 0));
  cam->translate({0, 0, speed}, nw::Space::Self);
  justOnce = true;
}

void BIKECamera::ChangeCamera() {
  // View 2 is skipped when cycling: from 1 the next view is 3.
  if (camIndex == 1) camIndex = 2;
  camIndex += 1;
  if (camIndex > int32_t(OffectTypes.size()) - 1) camIndex = 0;
}

void BIKECamera::disableScript() {
  if (auto* cam = thisTransform.get())
    if (auto* t = targetTrans.get()) cam->look_at(t->position());
  speed = 0.3f;
}

std::vector<std::string> BIKECamera::missing_parts(const BIKECamera& c) {
  std::vector<std::string> out;
  if (!c.thisTransform) out.push_back("BIKECamera: no camera node (thisTransform)");
  if (c.camRotations.size() < 4) out.push_back("BIKECamera: camRotations needs at least four views");
  if (c.OffectTypes.size() > c.camRotations.size()) out.push_back("BIKECamera: a view without a rotation");
  if (!c.frontTexture) out.push_back("BIKECamera: no frontTexture");
  if (c.cam2Offsetforbikes.empty()) out.push_back("BIKECamera: no view 2 placements (cam2Offsetforbikes)");
  return out;
}
