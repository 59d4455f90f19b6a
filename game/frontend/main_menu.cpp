#include "game/frontend/main_menu.h"

#include "engine/appsvc/app_services.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/store/pref_store.h"
#include "game/services/ads_manager.h"

void MainMenu::reflect(nw::ClassBuilder<MainMenu>& b) {
  b.field("storeObject", &MainMenu::storeObject)
      .field("BIKESelection", &MainMenu::BIKESelection)
      .field("sound", &MainMenu::sound)
      .field("storePageAddress", &MainMenu::storePageAddress);
  b.op("MenuClickGG", &MainMenu::MenuClickGG);
}

void MainMenu::MenuClickGG(nw::SceneObject* go) {
  if (!go) return;
  const std::string& name = go->name;
  if (name == "Play") {
    nw::Ref<MainMenu> self(this);
    std::function<void()> action = [self] {
      if (MainMenu* m = self.get()) m->open_garage();
    };
    // No manager or no ad to show: the garage opens at once, as it does
    // when an interstitial has closed.
    if (auto* ads = AdsManagerVantor::Instance.get()) ads->ShowInterstitial(action);
    else action();
  } else if (name == "Store") {
    if (auto* shop = storeObject.get()) shop->set_active(true);
    object().set_active(false);
  } else if (name == "RateUs") {
    // Nothing: there is no store listing to rate from here.
  } else if (name == "more") {
    nw::AppServices::open_url(storePageAddress);
  } else if (name == "sound") {
    toggle_sound();
  }
}

void MainMenu::open_garage() {
  nw::SceneObject* garage = BIKESelection.get();
  if (garage) {
    garage->set_active(true);  // first: a source on a hidden panel cannot play
    if (auto* s = garage->get<nw::AudioSource>()) s->play();
  }
  object().set_active(false);
}

void MainMenu::toggle_sound() {
  nw::PrefStore& prefs = nw::PrefStore::current();
  nw::AudioModule* audio = nw::AudioModule::current();
  // The caption names what the next press does.
  if (prefs.get_int("sound", 1) == 1) {
    if (audio) audio->set_listener_volume(0);
    prefs.set_int("sound", 0);
    if (auto* t = sound.get()) t->set_text("Sound On");
  } else {
    if (audio) audio->set_listener_volume(1);
    prefs.set_int("sound", 1);
    if (auto* t = sound.get()) t->set_text("Sound Off");
  }
}

void MainMenu::update() {
  if (back_.released()) nw::AppServices::quit();
}

void MainMenu::on_disable() { back_.forget(); }
