#pragma once
// The flat / headset choice in the menu scene, where a player makes it
// before a ride: two options in the garage, above the bike's card, run by a
// vrToggle. The garage's RIDE then opens the selection panel of the mode
// chosen (flat or headset), and the ride scene reads the stored choice.
//   GaragePanel
//     BikeCard
//       HeadsetChoice        vrToggle, on top of the card
//         simpleToggleButton FLAT SCREEN
//         vrTogglebtn        VR HEADSET
// The chosen option shows in the accent colour and cannot be pressed again;
// the keys and the pad reach the other one like the garage's buttons.
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace nwc {

struct MenuPanels;

// Colours a toggle's picture by its state, each frame it shows: whoever
// switched it (the player, the pair's logic, a stored choice read on
// wake-up), the picture says which option is on; the pointer over the
// other one lightens it, as over a button.
class ToggleLook : public nw::Behaviour {
  NW_COMPONENT(ToggleLook, nw::Behaviour)
 public:
  nw::Ref<nw::Toggle> toggle;
  nw::Ref<nw::Image> picture;
  glm::vec4 onColor{1};
  glm::vec4 offColor{1};

  static void reflect(nw::ClassBuilder<ToggleLook>& b) {
    b.field("toggle", &ToggleLook::toggle).field("picture", &ToggleLook::picture);
  }
  void on_enable() override { paint(); }
  void late_update() override { paint(); }

 private:
  void paint() {
    nw::Toggle* t = toggle.get();
    nw::Image* p = picture.get();
    if (!t || !p) return;
    glm::vec4 c = t->is_on() ? onColor : offColor;
    if (t->can_press() && t->hovered()) c = glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1), 0.18f), c.a);
    p->set_color(c);
  }
};

void add_headset_choice(nw::World& w, MenuPanels& p);

}  // namespace nwc
