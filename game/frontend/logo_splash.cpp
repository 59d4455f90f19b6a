/*
 * Sets two timed actions in start: a delayed call that loads the menu and a tween that feeds
 * SetLogoAlpha values from 0 to 1. Both name their method by a string, so those strings must match
 * the names registered in reflect. update can end the wait early by loading the menu itself.
 */
#include "game/frontend/logo_splash.h"

#include <vector>

#include "engine/appsvc/app_services.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

void SpalshScreen::reflect(nw::ClassBuilder<SpalshScreen>& b) {
  b.field("logo", &SpalshScreen::logo);
  b.op("loadMenuLevel", &SpalshScreen::loadMenuLevel).op("SetLogoAlpha", &SpalshScreen::SetLogoAlpha);
}

void SpalshScreen::start() {
  delay("loadMenuLevel", kShowSeconds);
  // Clears the logo before the tween's first step, so it does not show opaque.
  SetLogoAlpha(0);
  nw::tween::value_to(object(), nw::TweenArgs{}.from(0).to(1).time(kFadeSeconds).on_update("SetLogoAlpha"));
  nw::AppServices::set_sleep_timeout(-1);
}

void SpalshScreen::update() {
  const nw::Input& in = nw::Input::current();
  if (in.pointer_held()) loadMenuLevel();
  if (in.key(nw::Key::Escape)) nw::AppServices::quit();
}

void SpalshScreen::loadMenuLevel() { nw::world().load_scene("MainMenu"); }

void SpalshScreen::SetLogoAlpha(float a) {
  nw::SceneObject* o = logo.get();
  if (!o) return;
  std::vector<nw::Image*> images;
  std::vector<nw::TextBase*> texts;
  o->get_all_in_children(images, true);
  o->get_all_in_children(texts, true);
  for (nw::Image* i : images) {
    // Only the alpha is replaced; each image and text keeps its own tint.
    glm::vec4 c = i->color();
    c.a = a;
    i->set_color(c);
  }
  for (nw::TextBase* t : texts) {
    glm::vec4 c = t->color();
    c.a = a;
    t->set_color(c);
  }
}
