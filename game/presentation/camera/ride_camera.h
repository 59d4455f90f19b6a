#pragma once
// The ride camera: follows the bike in one of a few views, cycles through
// them on request (view 2, the close per-bike view, only by choice of the
// scene), and once the ride is over rises to height 20 and drifts slowly
// up the road.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"

class BIKECamera : public nw::Behaviour {
  NW_COMPONENT(BIKECamera, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline nw::Ref<BIKECamera> Static;  // the ride camera that started last
  static inline int32_t camIndex = 3;        // the current view; kept from ride to ride

  static constexpr float kFollowBlend = 0.15f;  // per physics step, not scaled by time
  static constexpr float kDriftCeiling = 20;    // the drift stops rising here
  static constexpr float kDriftRise = 0.1f;     // per physics step
  static constexpr float kView3Pitch = 14;      // degrees the opening view settles on
  static constexpr float kView3PitchRate = 15;  // degrees per second

  nw::Ref<nw::Transform> targetTrans;         // the rider's node; may be absent
  nw::Ref<nw::Transform> thisTransform;       // the camera node that is moved and turned
  std::vector<glm::vec3> OffectTypes;         // one placement per view; its length is the view count
  std::vector<glm::vec3> camRotations;        // Euler degrees per view; at least four
  std::vector<glm::vec3> cam2Offsetforbikes;  // view 2 placement per bike
  float tempPosfactor = 0;                    // the rider's z as of the last frame; not read
  glm::vec3 offset{0};                        // placement of the current view
  nw::Ref<nw::Transform> frontTexture;        // required at start; its z is recorded
  bool justOnce = false;                      // set by the first drift step; not read
  float speed = 0.2f;                         // forward drift per physics step (0.225 from start)

  static void reflect(nw::ClassBuilder<BIKECamera>& b) {
    b.process_value("Static", &BIKECamera::Static).process_value("camIndex", &BIKECamera::camIndex);
    b.field("targetTrans", &BIKECamera::targetTrans)
        .field("thisTransform", &BIKECamera::thisTransform)
        .field("OffectTypes", &BIKECamera::OffectTypes)
        .field("camRotations", &BIKECamera::camRotations)
        .field("cam2Offsetforbikes", &BIKECamera::cam2Offsetforbikes)
        .field("tempPosfactor", &BIKECamera::tempPosfactor)
        .field("offset", &BIKECamera::offset)
        .field("frontTexture", &BIKECamera::frontTexture)
        .field("justOnce", &BIKECamera::justOnce)
        .field("speed", &BIKECamera::speed)
        .op("ChangeCamera", &BIKECamera::ChangeCamera)
        .op("disableScript", &BIKECamera::disableScript);
  }

  void start() override;
  void update() override;
  void fixed_update() override;

  void ChangeCamera();
  void disableScript();

  // Readable problems with a camera's scene setup (empty when it can run);
  // the scene builder reports them.
  static std::vector<std::string> missing_parts(const BIKECamera& c);

 private:
  float frontTextureZ_ = 0;
};
