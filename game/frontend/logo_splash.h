#pragma once
// The logo splash: fades the logo in and loads the menu two seconds later, or
// at once while the screen is touched; the back key quits.
#include "engine/core/world.h"

class SpalshScreen : public nw::Behaviour {
  NW_COMPONENT(SpalshScreen, nw::Behaviour)
 public:
  static constexpr float kShowSeconds = 2;
  static constexpr float kFadeSeconds = 1;

  nw::Ref<nw::SceneObject> logo;  // faded in

  static void reflect(nw::ClassBuilder<SpalshScreen>& b);

  void start() override;
  void update() override;

  void loadMenuLevel();
  void SetLogoAlpha(float a);  // the fade's value tween
};
