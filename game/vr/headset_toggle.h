#pragma once
// The flat / headset choice before a ride: two toggles, of which the chosen
// one cannot be pressed again. When it wakes it shows the stored "VR" (1:
// headset, anything else: flat) without writing it; from its start step on,
// choosing an option writes "VR" at once (1 or 0) and switches the other
// option off. The ride scene reads the key when it loads.
#include "engine/core/world.h"
#include "engine/ui/toggle.h"

class vrToggle : public nw::Behaviour {
  NW_COMPONENT(vrToggle, nw::Behaviour)
 public:
  nw::Ref<nw::Toggle> vrTogglebtn;         // the headset option
  nw::Ref<nw::Toggle> simpleToggleButton;  // the flat option

  static void reflect(nw::ClassBuilder<vrToggle>& b) {
    b.field("vrTogglebtn", &vrToggle::vrTogglebtn)
        .field("simpleToggleButton", &vrToggle::simpleToggleButton)
        .op("toggleValueChanged", &vrToggle::toggleValueChanged)
        .op("simpleValueChanged", &vrToggle::simpleValueChanged);
  }

  void awake() override;
  void start() override;

  // Value-changed handlers of the headset and the flat option; a change to
  // off does nothing.
  void toggleValueChanged(bool state);
  void simpleValueChanged(bool state);
};
