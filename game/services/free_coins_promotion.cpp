/*
 * Funnels two ways of pressing a 3D button into one: the ray cast in update() and the focus
 * release both end in pressed(). That method goes by the name of the object it gets, so renaming
 * the button object in the scene would cut the way back.
 */
#include "game/services/free_coins_promotion.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/garage.h"

void freeCoinsADpromotion::reflect(nw::ClassBuilder<freeCoinsADpromotion>& b) {
  b.field("BIKESelectionMenu", &freeCoinsADpromotion::BIKESelectionMenu)
      .field("pricetag", &freeCoinsADpromotion::pricetag)
      .field("uiCamera", &freeCoinsADpromotion::uiCamera);
  b.op("OnFocusPress", &freeCoinsADpromotion::OnFocusPress).op("OnFocusRelease", &freeCoinsADpromotion::OnFocusRelease);
}

void freeCoinsADpromotion::update() {
  const nw::Input& in = nw::Input::current();
  if (!in.pointer_released()) return;
  nw::Camera* cam = uiCamera.get();
  nw::PhysicsWorld* physics = nw::PhysicsWorld::current();
  // Without a camera or a physics world there is no ray to cast, so the release is dropped.
  if (!cam || !physics) return;
  auto hit = physics->raycast(cam->screen_point_to_ray(in.pointer_position()), kRayLength);
  if (!hit || !hit->object) return;
  pressed(*hit->object);
}

void freeCoinsADpromotion::OnFocusRelease(nw::SceneObject* button) {
  if (button) pressed(*button);
}

void freeCoinsADpromotion::pressed(const nw::SceneObject& hit) {
  // Whatever object was hit gets the click and the log line; the name check below alone decides
  // whether the panel closes.
  if (auto* sound = SoundController::Static.get()) sound->PlayClickSound();
  nw::log_line(object().name + "    " + hit.name);
  if (hit.name == "BACK") {
    if (auto* menu = BIKESelectionMenu.get()) menu->set_active(true);
    object().set_active(false);
    // With index 0 the tag is left as it is; with index 2, for example, it is shown again.
    if (BIKESelection::BIKEIndex != 0)
      if (auto* tag = pricetag.get()) tag->set_active(true);
  }
}
