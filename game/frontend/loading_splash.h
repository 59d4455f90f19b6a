#pragma once
// The loading splash of the start-up scene: a bar that fills in eight seconds,
// then the load of the next scene (the logo splash or the menu), once.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class LoadingSplash : public nw::Behaviour {
  NW_COMPONENT(LoadingSplash, nw::Behaviour)
 public:
  static constexpr float kPercentPerSecond = 100 * 0.125f;  // full after 8 s

  nw::Ref<nw::Slider> slider;
  nw::Ref<nw::TextBase> progresstxt;
  std::string loadscene;  // the scene to load next (a scene setting)
  float loadPercent = 0;
  bool once = false;

  static void reflect(nw::ClassBuilder<LoadingSplash>& b);

  void start() override;
  void update() override;

  nw::Routine LoadLevelAsync();
  void loadNextScene();
};
