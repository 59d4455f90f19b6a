#include "engine/render/stereo_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/math/math.h"

namespace nw {

void StereoRig::reflect(ClassBuilder<StereoRig>& b) {
  b.field("eyeSeparation", &StereoRig::eye_separation)
      .field("fieldOfView", &StereoRig::field_of_view)
      .field("nearClip", &StereoRig::near_clip)
      .field("farClip", &StereoRig::far_clip)
      .field("followRate", &StereoRig::follow_rate)
      .field("followDevice", &StereoRig::follow_device)
      .field("head", &StereoRig::head)
      .field("leftEye", &StereoRig::left_eye)
      .field("rightEye", &StereoRig::right_eye);
}

StereoRig& StereoRig::make(World& w, SceneObject& o) {
  auto& rig = o.add<StereoRig>();
  SceneObject& head = w.create("Head", &o);
  rig.head = &head.transform();
  rig.left_eye = &w.create("Left Eye", &head).add<Camera>();
  rig.right_eye = &w.create("Right Eye", &head).add<Camera>();
  return rig;
}

glm::quat StereoRig::head_rotation(const glm::vec3& a) {
  // Gravity in the head's own axes (z forward): the screen's z points back at the eyes.
  const glm::vec3 g{a.x, a.y, -a.z};
  const float len = glm::length(g);
  if (!(len > 1e-6f)) return glm::quat(1, 0, 0, 0);
  const glm::vec3 n = g / len;
  // Head = pitch about x (positive looks down) after roll about z; gravity
  // seen from it is (-cos p sin r, -cos p cos r, sin p).
  const float pitch = std::asin(std::clamp(n.z, -1.0f, 1.0f));
  const float roll = std::atan2(-n.x, -n.y);
  return euler(glm::degrees(pitch), 0, glm::degrees(roll));
}

void StereoRig::place_eyes() {
  const float half = eye_separation * 0.5f;
  Camera* eyes[2] = {left_eye.get(), right_eye.get()};
  for (int i = 0; i < 2; ++i) {
    Camera* c = eyes[i];
    if (!c) continue;
    c->field_of_view = field_of_view;
    c->near_clip = near_clip;
    c->far_clip = far_clip;
    c->viewport = {i == 0 ? 0.0f : 0.5f, 0, 0.5f, 1};
    c->transform().set_local_position({i == 0 ? -half : half, 0, 0});
    c->transform().set_local_rotation(glm::quat(1, 0, 0, 0));
  }
}

void StereoRig::on_enable() {
  place_eyes();
  Input& in = Input::current();
  if (!in.has_accelerometer()) in.accel_emulator().engage();
  // The reading changes with the next sample: the first step snaps to it.
  snap_ = true;
  if (Transform* h = head.get()) h->set_local_rotation(glm::quat(1, 0, 0, 0));
}

void StereoRig::update() {
  Transform* h = head.get();
  if (!h || !follow_device) return;
  const glm::quat target = head_rotation(Input::current().acceleration());
  const float dt = unscaled_delta_time();
  const float k = follow_rate > 0 && !snap_ ? 1.0f - std::exp(-follow_rate * dt) : 1.0f;
  snap_ = false;
  h->set_local_rotation(slerp(h->local_rotation(), target, k));
}

}  // namespace nw
