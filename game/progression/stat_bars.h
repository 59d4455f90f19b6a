#pragma once
// One group of three bars in the garage (current, next, maximum of one stat).
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "game/progression/bike_catalogue.h"

class BikeSelectionPanel : public nw::Behaviour {
  NW_COMPONENT(BikeSelectionPanel, nw::Behaviour)
 public:
  nw::Ref<nw::SceneObject> green, yellow, red;
  std::vector<float> speed, brake, handling;
  std::shared_ptr<BikeConfiguration> bikeConfig;

  static void reflect(nw::ClassBuilder<BikeSelectionPanel>& b);

  void SetBikeSliderConfig(int bikeIndex);
  bool UpdateSpeed();
  bool UpdateBrake();
  bool UpdateHandling();

 private:
  void draw(const std::vector<float>& triple);
  BikeConfiguration& config();
};
