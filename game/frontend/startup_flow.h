#pragma once
// The start-up flow of the start-up scene: waits for the consent gate, then
// switches on the advertising manager and the loading splash, once per
// launch. A consent decision stored at an earlier launch (obtained or not
// required) skips the gate.
#include "engine/core/world.h"

class flowManager : public nw::Behaviour {
  NW_COMPONENT(flowManager, nw::Behaviour)
 public:
  nw::Ref<nw::SceneObject> Splash;     // the loading splash, hidden at start
  nw::Ref<nw::SceneObject> AdsManger;  // the advertising manager's object, hidden at start
  nw::Ref<nw::SceneObject> consent;    // the consent panel that runs the gate, hidden at start
  bool adsActiveFlag = false;          // the manager and the splash were switched on

  static void reflect(nw::ClassBuilder<flowManager>& b);

  void start() override;
  void update() override;

  nw::Routine MovetoAdsManagerAndLoading();

 private:
  void go_on();
};
