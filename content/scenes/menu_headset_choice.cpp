#include "content/scenes/menu_headset_choice.h"

#include <string>

#include "content/scenes/interface_kit.h"
#include "content/scenes/menu_panels.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/vr/headset_toggle.h"

namespace nwc {
namespace {

constexpr glm::vec4 kQuiet{0.25f, 0.29f, 0.36f, 1};  // the menu's secondary buttons

nw::Toggle& option(ui::Kit& k, nw::SceneObject& parent, const std::string& name, const std::string& caption,
                   glm::vec2 anchor) {
  nw::SceneObject& o = k.rect(parent, name, anchor, anchor, {0, 0}, {227, 48});
  auto& toggle = o.add<nw::Toggle>();
  // The face is a picture of its own: on the toggle's object the chosen
  // option, which cannot be pressed, would be drawn greyed out as disabled.
  nw::Image& picture = k.picture(k.fill(o, name + " Face"), kQuiet);
  k.label(o, name + " Label", caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 48}, 18, nw::TextAlign::MiddleCenter);
  auto& look = o.add<ToggleLook>();
  look.toggle = &toggle;
  look.picture = &picture;
  look.onColor = ui::kAccent;
  look.offColor = kQuiet;
  return toggle;
}

}  // namespace

void add_headset_choice(nw::World& w, MenuPanels& p) {
  if (!p.garage) return;
  ui::Kit k{w};
  // On top of the bike's card, clear of the upgrade panel on the right and
  // of the browsing arrow above. It hangs from the card, which the garage
  // builds before its dialogs, so a dialog covers it as it covers the rest.
  nw::Transform* card = p.garage->transform().find("BikeCard");
  nw::SceneObject& row = card ? k.rect(card->object(), "HeadsetChoice", {0, 1}, {0, 0}, {0, 12}, {470, 56})
                              : k.rect(*p.garage, "HeadsetChoice", {0, 0}, {0, 0}, {24, 212}, {470, 56});
  k.picture(row, ui::kPanel);
  nw::Toggle& flat = option(k, row, "simpleToggleButton", "FLAT SCREEN", {0, 0.5f});
  nw::Toggle& headset = option(k, row, "vrTogglebtn", "VR HEADSET", {1, 0.5f});
  flat.object().get<nw::RectTransform>()->set_anchored_position({4, 0});
  headset.object().get<nw::RectTransform>()->set_anchored_position({-4, 0});
  auto& pair = row.add<vrToggle>();
  pair.vrTogglebtn = &headset;
  pair.simpleToggleButton = &flat;
}

}  // namespace nwc
