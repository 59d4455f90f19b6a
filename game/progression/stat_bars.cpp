/*
 * Shows one bike stat as three bars and passes stat upgrades on to the bike configuration. The tag
 * of the panel's own object decides which stat it loads and draws. Upgrades apply to the garage's
 * selected bike, not to the index last drawn, and do not redraw the bars.
 */
#include "game/progression/stat_bars.h"

#include "game/progression/garage.h"

void BikeSelectionPanel::reflect(nw::ClassBuilder<BikeSelectionPanel>& b) {
  b.field("green", &BikeSelectionPanel::green).field("yellow", &BikeSelectionPanel::yellow);
  b.field("red", &BikeSelectionPanel::red).field("speed", &BikeSelectionPanel::speed);
  b.field("brake", &BikeSelectionPanel::brake).field("handling", &BikeSelectionPanel::handling);
  b.op("SetBikeSliderConfig", &BikeSelectionPanel::SetBikeSliderConfig);
  b.op("UpdateSpeed", &BikeSelectionPanel::UpdateSpeed).op("UpdateBrake", &BikeSelectionPanel::UpdateBrake);
  b.op("UpdateHandling", &BikeSelectionPanel::UpdateHandling);
}

// Creates the configuration on first use, so an upgrade works even before SetBikeSliderConfig()
// has run.
BikeConfiguration& BikeSelectionPanel::config() {
  if (!bikeConfig) bikeConfig = std::make_shared<BikeConfiguration>();
  return *bikeConfig;
}

// Values 0.4, 0.5 and 0.9 become the x scales of green, yellow and red; y and z stay. A list
// shorter than three changes no bar.
void BikeSelectionPanel::draw(const std::vector<float>& t) {
  if (t.size() < 3) return;
  auto set_x = [](const nw::Ref<nw::SceneObject>& bar, float x) {
    if (auto* o = bar.get()) {
      glm::vec3 s = o->transform().local_scale();
      s.x = x;
      o->transform().set_local_scale(s);
    }
  };
  set_x(green, t[0]);
  set_x(yellow, t[1]);
  set_x(red, t[2]);
}

void BikeSelectionPanel::SetBikeSliderConfig(int bikeIndex) {
  // Replaced on each call, whatever the tag; later upgrades go through this new object.
  bikeConfig = std::make_shared<BikeConfiguration>();
  const std::string& tag = object().tag;
  if (tag == "SpeedSlider") {
    speed = bikeConfig->GetBikeSpeed(bikeIndex);
    draw(speed);
  } else if (tag == "BrakeSlider") {
    brake = bikeConfig->GetBikeBrake(bikeIndex);
    draw(brake);
  } else if (tag == "HandlingSlider") {
    handling = bikeConfig->GetBikeHandling(bikeIndex);
    draw(handling);
  }
}

bool BikeSelectionPanel::UpdateSpeed() { return config().UpdateBikeSpeed(BIKESelection::BIKEIndex); }
bool BikeSelectionPanel::UpdateBrake() { return config().UpdateBikeBrake(BIKESelection::BIKEIndex); }
bool BikeSelectionPanel::UpdateHandling() { return config().UpdateBikeHandling(BIKESelection::BIKEIndex); }
