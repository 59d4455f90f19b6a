#pragma once
// The main menu panel, the first panel of the menu scene: "Play" opens the
// garage after an interstitial, "Store" the power-up shop, "more" the
// maker's store page, "sound" toggles the sound; the back key quits.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/frontend/back_key.h"

class MainMenu : public nw::Behaviour {
  NW_COMPONENT(MainMenu, nw::Behaviour)
 public:
  nw::Ref<nw::SceneObject> storeObject;    // the power-up shop panel
  nw::Ref<nw::SceneObject> BIKESelection;  // the garage panel; its sound source plays when it opens
  nw::Ref<nw::TextBase> sound;             // caption of the sound button: what the next press does
  // The maker's store page ("more"), a setting of the menu. Opened only when
  // it is an http or https address, never through a shell.
  std::string storePageAddress;

  static void reflect(nw::ClassBuilder<MainMenu>& b);

  void MenuClickGG(nw::SceneObject* go);
  void update() override;
  void on_disable() override;

 private:
  void open_garage();
  void toggle_sound();
  nwg::BackKeyPress back_;
};
