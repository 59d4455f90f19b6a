/*
 * Turns pointer and focus events into shop purchases. On each pointer event a ray finds an object,
 * its name is kept in hitObjName, and that name selects a press (picture and click) or a release
 * (purchase or leaving the shop). Focus navigation joins the same path with the name already
 * known. Both counts live in the preference store; the text and the magnet marks are redrawn from
 * them at the start and after a purchase.
 */
#include "game/progression/power_up_shop.h"

#include "engine/input/input.h"
#include "engine/math/number_text.h"
#include "engine/physics/physics_world.h"
#include "engine/store/pref_store.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/coin_math.h"
#include "game/progression/coin_wallet.h"

namespace {

// Changes the renderer's first material; a missing renderer, material or picture leaves the button
// looking as it did.
void set_picture(const nw::Ref<nw::Renderer>& r, const std::vector<nw::TextureRef>& tex, size_t i) {
  nw::Renderer* renderer = r.get();
  if (!renderer || i >= tex.size()) return;
  if (const nw::MaterialRef& m = renderer->material_instance(0)) m->set_main_texture(tex[i]);
}

// Must choose its source as spend() does, the live wallet first and the stored total without one.
// Otherwise a price would be checked against one amount and taken from another.
int balance() {
  if (const TotalCoins* w = TotalCoins::staticInstance.get()) return w->getCoinCount();
  return nw::PrefStore::current().get_int("TotalCoins", 0);
}

void spend(int coins) {
  if (TotalCoins* w = TotalCoins::staticInstance.get()) w->deductCoins(coins);
  else nwg::add_to_stored_coins(-int64_t(coins));
}

void click_sound() {
  if (auto* s = SoundController::Static.get()) s->PlayClickSound();
}

}  // namespace

void PurchaseItems::reflect(nw::ClassBuilder<PurchaseItems>& b) {
  b.field("Cam", &PurchaseItems::Cam)
      .field("hitObjName", &PurchaseItems::hitObjName)
      .field("NitrousCost", &PurchaseItems::NitrousCost)
      .field("MagnetCost", &PurchaseItems::MagnetCost)
      .field("mainmenu", &PurchaseItems::mainmenu)
      .field("Storemenu", &PurchaseItems::Storemenu)
      .field("NitrousCountTxt", &PurchaseItems::NitrousCountTxt)
      .field("MagnetPower1", &PurchaseItems::MagnetPower1)
      .field("MagnetPower2", &PurchaseItems::MagnetPower2)
      .field("MagnetPower3", &PurchaseItems::MagnetPower3)
      .field("MagnetPower4", &PurchaseItems::MagnetPower4)
      .field("BuyNitrousRender", &PurchaseItems::BuyNitrousRender)
      .field("BuyMagnetRender", &PurchaseItems::BuyMagnetRender)
      .field("BackRender", &PurchaseItems::BackRender);
  b.op("OnFocusPress", &PurchaseItems::OnFocusPress).op("OnFocusRelease", &PurchaseItems::OnFocusRelease);
}

void PurchaseItems::start() {
  const nw::PrefStore& prefs = nw::PrefStore::current();
  if (auto* t = NitrousCountTxt.get()) t->set_text(nw::int_text(prefs.get_int("NitrousCount", 0)));
  showMagnetLevel(prefs.get_int("MagnetCount", 0));
}

// Level 2 turns marks 1 and 2 on and marks 3 and 4 off; level 0 hides all four.
void PurchaseItems::showMagnetLevel(int level) {
  if (level < 0 || level > 4) return;
  const nw::Ref<nw::SceneObject>* marks[4] = {&MagnetPower1, &MagnetPower2, &MagnetPower3, &MagnetPower4};
  for (int i = 0; i < 4; ++i)
    if (auto* m = marks[i]->get()) m->set_active(i < level);
}

bool PurchaseItems::cast(glm::vec2 pixel) {
  const nw::Camera* cam = Cam.get();
  nw::PhysicsWorld* physics = nw::PhysicsWorld::current();
  if (!cam || !physics) return false;
  const auto hit = physics->raycast(cam->screen_point_to_ray(pixel), kRayLength, ~(1u << UIControl::kIgnoreRayLayer));
  if (!hit || !hit->object) return false;
  // Written only on a hit. After a miss the old name stays, so callers must test the result before
  // using it.
  hitObjName = hit->object->name;
  return true;
}

void PurchaseItems::update() {
  const nw::Input& in = nw::Input::current();
  // Release first, then press, as a tap within one frame would come.
  if (in.pointer_released()) {
    // Comes before the ray, so a pointer let go over nothing still restores the pictures.
    normal_pictures();
    if (cast(in.pointer_position()) && !release_on(hitObjName)) return;
  }
  if (in.pointer_pressed() && cast(in.pointer_position())) press_on(hitObjName);
}

void PurchaseItems::OnFocusPress(nw::SceneObject* button) {
  if (!button) return;
  hitObjName = button->name;
  press_on(hitObjName);
}

void PurchaseItems::OnFocusRelease(nw::SceneObject* button) {
  normal_pictures();
  if (!button) return;
  hitObjName = button->name;
  // The result is dropped because no press follows here for a full stock to hold back.
  release_on(hitObjName);
}

void PurchaseItems::normal_pictures() {
  set_picture(BuyNitrousRender, BuyNitrousTexture, 0);
  set_picture(BuyMagnetRender, BuyMagnetTexture, 0);
  set_picture(BackRender, BackTexture, 0);
}

bool PurchaseItems::release_on(const std::string& name) {
  nw::PrefStore& prefs = nw::PrefStore::current();
  if (name == "BuyNitrous") {
    // A balance equal to the price is enough. A stock of 99 becomes 100; at 100 the return comes
    // before the charge, so no coins are taken.
    if (balance() >= NitrousCost) {
      const int32_t stock = prefs.get_int("NitrousCount", 0);
      if (stock == 100) return false;  // full: nothing more this frame, not even a press
      prefs.set_int("NitrousCount", nwg::saturating_add(stock, 1));
      if (auto* t = NitrousCountTxt.get()) t->set_text(nw::int_text(prefs.get_int("NitrousCount", 0)));
      spend(NitrousCost);
    }
  } else if (name == "BackBtn") {
    if (auto* m = mainmenu.get()) m->set_active(true);
    if (auto* s = Storemenu.get()) s->set_active(false);
  } else if (name == "BuyMagnet") {
    const int32_t level = prefs.get_int("MagnetCount", 0);
    // Level 3 can still be raised, to 4; at 4 nothing is charged.
    if (balance() >= MagnetCost && level <= 3) {
      prefs.set_int("MagnetCount", level + 1);
      spend(MagnetCost);
      showMagnetLevel(level + 1);
    }
  }
  // Also reached when coins were short or the name is none of the three above; the full-stock
  // return skips it.
  if (afterRelease) afterRelease(name);
  return true;
}

void PurchaseItems::press_on(const std::string& name) {
  if (name == "BuyNitrous") {
    click_sound();
    set_picture(BuyNitrousRender, BuyNitrousTexture, 1);
  } else if (name == "BackBtn") {
    set_picture(BackRender, BackTexture, 1);  // no sound
  } else if (name == "BuyMagnet") {
    click_sound();
    set_picture(BuyMagnetRender, BuyMagnetTexture, 1);
  }
}
