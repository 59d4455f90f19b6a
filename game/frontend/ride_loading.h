#pragma once
// A loading panel that loads a scene as soon as it is shown (its start
// step) and shows the load's progress on its bar. The menu's ride loading
// panels, flat and headset, load "highWayGameplay"; other screens may set
// another scene.
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/slider.h"

class LoadingSpin : public nw::Behaviour {
  NW_COMPONENT(LoadingSpin, nw::Behaviour)
 public:
  nw::Ref<nw::Slider> loadingSlider;        // progress, 0..1
  std::shared_ptr<nw::AsyncOperation> aso;  // the running load, null before it starts
  std::string sceneToLoad = "highWayGameplay";

  static void reflect(nw::ClassBuilder<LoadingSpin>& b);

  void start() override;
  void update() override;

  // Starts the asynchronous load of sceneToLoad and waits for it; the
  // engine switches to the scene when it is done.
  nw::Routine LoadLevel();
};
