#pragma once
// The nitrous meter: burns while nitrous is on, refills while it is off,
// switches nitrous off when the meter runs dry, and sets the rider's
// forward-speed multiplier to match. Also shows the meter on its bars and label.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class NitrousIndicator : public nw::Behaviour {
  NW_COMPONENT(NitrousIndicator, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline nw::Ref<NitrousIndicator> Static;  // the gauge that was enabled last
  static inline float NitrousCount = 0;            // the nitrous meter; never reset between rides

  static constexpr float kBoost = 1.4f;    // rider speed multiplier while burning
  static constexpr float kMeterMax = 100;  // burning never leaves more than this
  static constexpr float kMeterDry = 1;    // at or below this nitrous cuts out

  nw::Ref<nw::Slider> nitroSlider;         // meter bar, flat presentation
  nw::Ref<nw::Slider> VRNitroSlider;       // meter bar, headset presentation
  nw::Ref<nw::TextBase> txtNitro;          // meter as a whole number
  float nitrousDecrementSpeed = 0;         // units burnt per second
  bool isNitrousOn = false;                // nitrous is burning
  nw::Ref<nw::SceneObject> NosWaveScreen;  // full-screen effect while burning

  static void reflect(nw::ClassBuilder<NitrousIndicator>& b) {
    b.process_value("Static", &NitrousIndicator::Static).process_value("NitrousCount", &NitrousIndicator::NitrousCount);
    b.field("nitroSlider", &NitrousIndicator::nitroSlider)
        .field("VRNitroSlider", &NitrousIndicator::VRNitroSlider)
        .field("txtNitro", &NitrousIndicator::txtNitro)
        .field("nitrousDecrementSpeed", &NitrousIndicator::nitrousDecrementSpeed)
        .field("isNitrousOn", &NitrousIndicator::isNitrousOn)
        .field("NosWaveScreen", &NitrousIndicator::NosWaveScreen)
        .op("nitrowave", &NitrousIndicator::nitrowave)
        .op("Noslongpress", &NitrousIndicator::Noslongpress)
        .op("NoslongpressUp", &NitrousIndicator::NoslongpressUp)
        .op("UpdateNitrousDisplay", &NitrousIndicator::UpdateNitrousDisplay);
  }

  void on_enable() override;
  void update() override;

  void nitrowave(bool on);
  // Long-press control of the touch input; calls with false are ignored.
  void Noslongpress(bool pressed);
  void NoslongpressUp(bool pressed);
  void UpdateNitrousDisplay() {}  // the next frame shows the new value
  void destroyTimer(nw::Object* sender, const nw::EventArgs& args);

  // Readable problems with a gauge's scene setup (empty when it can run):
  // the bars, the label and the wave effect are all required.
  static std::vector<std::string> missing_parts(const NitrousIndicator& g);
};
