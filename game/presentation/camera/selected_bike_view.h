#pragma once
// Picks the selected bike, dresses the rider's helmet and suit for the
// headset or the flat presentation, and keeps the bike's on-screen speed and
// gear readout. It moves no camera; it also answers the key G (set the bike
// upright, at most once every 2 s) and, with --dev-keys, R (reload the ride).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"

class playerBIKEControl;

class BikeCamera : public nw::Behaviour {
  NW_COMPONENT(BikeCamera, nw::Behaviour)
 public:
  // The on-screen readout of the bike.
  class BikeUIClass {
   public:
    nw::Ref<nw::Transform> tachometerNeedleUI;
    nw::Ref<nw::TextBase> speedTextui;
    nw::Ref<nw::TextBase> GearTextui;
  };

  static constexpr float kResetForce = 500000;  // straight up, default force mode
  static constexpr float kResetPause = 2;       // seconds of game time between two resets

  nw::Ref<nw::Transform> target;                         // the selected bike
  nw::Ref<nw::Transform> BikerMan;                       // not read
  float smooth = 0.3f;                                   // not used
  float distance = 5.0f;                                 // not used
  float height = 1.0f;                                   // not used
  float Angle = 20.0f;                                   // not used
  std::vector<nw::Ref<nw::Transform>> cameraSwitchView;  // its length bounds CameraSwitch
  BikeUIClass BikeUI;
  uint32_t lineOfSightMask = 0;                      // layer mask, empty
  std::vector<nw::TextureRef> VRHelmetNRider;        // 0 helmet, 1 rider
  std::vector<nw::TextureRef> defaultHelmentNRider;  // 0 helmet, 1 rider
  nw::MaterialRef matHelmet;
  nw::MaterialRef matRider;
  float yVelocity = 0;  // not read
  float xVelocity = 0;  // not read
  int32_t Switch = 2;
  std::vector<nw::Ref<nw::Transform>> bike;   // not read
  int32_t gearst = 0;                         // the gear shown
  float thisAngle = -150;                     // tachometer needle angle
  float restTime = 0;                         // seconds until the next reset is allowed
  nw::Ref<nw::Rigidbody> myRigidbody;         // the target's rigid body
  nw::Ref<playerBIKEControl> bikeScript;      // the target's rider
  std::vector<nw::Ref<nw::Transform>> bikes;  // one bike node per bike index
  int32_t PLValue = 0;                        // not read

  // Textures and materials are not reflected: the field system has no type for them.
  static void reflect(nw::ClassBuilder<BikeCamera>& b);

  void awake() override;
  void start() override;
  void update() override;

  void ShowBikeUI();
  void SetriderTexture();
  void CameraSwitch();
  void RestBike();

  // Declared for the scene; they do nothing.
  void EnableBikeHandling() {}
  void DisableBikeHandling() {}
  void PoliceLightSwitch() {}
  void BikeAccelForward(float amount) {}
  void BikeAccelBack(float amount) {}
  void BikeSteer(float amount) {}
  void BikeHandBrake(bool HBrakeing) {}
  void BikeShift(bool Shifting) {}
};

// The readout shows in the console as its three references (and clones remap them).
namespace nw {
template <>
struct FieldTraits<BikeCamera::BikeUIClass> {
  static Value to_value(const BikeCamera::BikeUIClass& u) {
    return Value(Value::Array{FieldTraits<Ref<Transform>>::to_value(u.tachometerNeedleUI),
                              FieldTraits<Ref<TextBase>>::to_value(u.speedTextui),
                              FieldTraits<Ref<TextBase>>::to_value(u.GearTextui)});
  }
  static bool from_value(const Value& v, BikeCamera::BikeUIClass& out) {
    const Value::Array* a = v.array();
    if (!a || a->size() != 3) return false;
    BikeCamera::BikeUIClass tmp;
    if (!FieldTraits<Ref<Transform>>::from_value((*a)[0], tmp.tachometerNeedleUI) ||
        !FieldTraits<Ref<TextBase>>::from_value((*a)[1], tmp.speedTextui) ||
        !FieldTraits<Ref<TextBase>>::from_value((*a)[2], tmp.GearTextui))
      return false;
    out = tmp;
    return true;
  }
  static void remap(BikeCamera::BikeUIClass& u, const RefRemap& m) {
    u.tachometerNeedleUI.remap(m);
    u.speedTextui.remap(m);
    u.GearTextui.remap(m);
  }
};
}  // namespace nw
