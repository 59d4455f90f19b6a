#pragma once
// A traffic vehicle: drives along its own z at its own speed, spins its
// wheels, stops when the rider hits it, vanishes when it runs into another
// vehicle and removes itself once the bike has passed it and it is unseen.
#include <string>
#include <vector>

#include "engine/core/world.h"

class trafficCar : public nw::Behaviour {
  NW_COMPONENT(trafficCar, nw::Behaviour)
 public:
  trafficCar() = default;
  trafficCar(const trafficCar& o)
      : Behaviour(o),
        thisTrans(o.thisTrans),
        speed(o.speed),
        wheelObjs(o.wheelObjs),
        wheelTurnSpeed(o.wheelTurnSpeed),
        justOnce(o.justOnce) {}

  nw::Ref<nw::Transform> thisTrans;                  // own node, cached at start
  float speed = 0;                                   // units per second along own z; 0 after StopCar
  nw::PoolVector<nw::Ref<nw::Transform>> wheelObjs;  // may hold empty entries; pooled: copied by every clone
  float wheelTurnSpeed = 0;                          // 0 after StopCar
  bool justOnce = false;                             // not read by the game

  static void reflect(nw::ClassBuilder<trafficCar>& b);

  void start() override;
  void update() override;
  void on_collision_enter(const nw::Collision& c) override;
  void on_became_invisible() override;
  void StopCar();

  // Readable problems with a vehicle template (empty when it can drive).
  static std::vector<std::string> missing_parts(const nw::SceneObject& vehicle);

 private:
  bool hitTraffic_ = false;  // touched another vehicle this frame
};
