#pragma once
// The headset's stereo camera rig: a head node carrying two eye cameras,
// the left eye drawing the left half of the screen and the right eye the
// right half, each half the eye separation to its side of the head. The
// head turns with the device: pitch and roll from the gravity the
// acceleration reads (an accelerometer knows no heading), smoothed over
// real time so the view neither shakes nor freezes when the game slows.
//
// The device frame is that of a phone held in landscape in the headset,
// its screen facing the eyes: x to the right, y up, z out of the screen
// toward the eyes. Upright it reads (0, -1, 0) and the head looks straight
// ahead; looking down reads z < 0, a head rolled to the right x > 0.
//
// The rig draws while its object is active; the game only activates it.
// Activating it on a desktop without an accelerometer starts the tilt
// emulator at rest (a phone held upright, as a headset holds it), so the
// head looks ahead until the player tilts. The eyes draw straight into the
// two halves of the screen: the headset's lenses are not corrected for.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace nw {

class StereoRig : public Behaviour {
  NW_COMPONENT(StereoRig, nw::Behaviour)
 public:
  float eye_separation = 0.064f;  // world units between the two eyes
  float field_of_view = 60;       // vertical degrees, each eye
  float near_clip = 0.3f;
  float far_clip = 1000;
  float follow_rate = 12;  // per second: how fast the head turns to the reading (0: at once)
  bool follow_device = true;

  Ref<Transform> head;  // turns with the device; the eyes are its children
  Ref<Camera> left_eye;
  Ref<Camera> right_eye;

  static void reflect(ClassBuilder<StereoRig>& b);

  // Puts a rig on `o`: the component, a head node "Head" and the eye
  // cameras "Left Eye" and "Right Eye" under it. Set the fields (and any
  // other camera setting on the eyes) before the object wakes.
  static StereoRig& make(World& w, SceneObject& o);

  // The head's rotation for an acceleration reading: pitch and roll, no
  // heading. A reading with no length looks straight ahead.
  static glm::quat head_rotation(const glm::vec3& acceleration);

  // Lays the eyes out again after a field changed (waking does it).
  void place_eyes();

  void on_enable() override;
  void update() override;

 private:
  bool snap_ = true;  // the next step turns the head to the reading at once
};

}  // namespace nw
