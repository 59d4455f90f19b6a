/*
 * Takes the offer panel from ready through loading to a result. Enabling the panel resets its
 * buttons and handlers; the watch button then runs watch(), which locks both buttons and requests
 * the video. The request ends in OnFailed() or OnRewarded(), and both use show_result() to free
 * the close button alone. As only on_enable() frees the watch button again, a second video needs a
 * new opening.
 */
#include "game/services/rewarded_offer.h"

#include "engine/ui/animation_player.h"
#include "game/progression/coin_math.h"
#include "game/progression/coin_wallet.h"
#include "game/services/ads_manager.h"
#include "game/services/banner_controller.h"

namespace {

// Like the two helpers after it, this skips an unset reference, so a panel without one of its
// parts still works.
void set(const nw::Ref<nw::TextBase>& label, const char* s) {
  if (auto* t = label.get()) t->set_text(s);
}
void interactable(const nw::Ref<nw::Button>& b, bool on) {
  if (auto* x = b.get()) x->set_interactable(on);
}
void show(const nw::Ref<nw::SceneObject>& o, bool on) {
  if (auto* x = o.get()) x->set_active(on);
}
bool in_garage_scene() { return nw::world().current_scene() == RewardVideoPanel::kGarageScene; }

void load_level_selection() { nw::world().load_scene_async("LevelSelection"); }

}  // namespace

void RewardVideoPanel::reflect(nw::ClassBuilder<RewardVideoPanel>& b) {
  b.field("BtnClose", &RewardVideoPanel::BtnClose)
      .field("BtnVideo", &RewardVideoPanel::BtnVideo)
      .field("text", &RewardVideoPanel::text)
      .field("infotext", &RewardVideoPanel::infotext)
      .field("closeButton", &RewardVideoPanel::closeButton)
      .field("animator", &RewardVideoPanel::animator)
      .field("bannerConroller", &RewardVideoPanel::bannerConroller);
  b.op("OnFailed", &RewardVideoPanel::OnFailed)
      .op("OnRewarded", &RewardVideoPanel::OnRewarded)
      .op("Done", &RewardVideoPanel::Done);
}

// The watch button draws attention through an animation player on its own object; a button without
// one is left as it is.
void RewardVideoPanel::set_attention(bool on) {
  if (auto* v = BtnVideo.get())
    if (auto* anim = v->object().get<nw::AnimationPlayer>()) anim->set_enabled(on);
}

void RewardVideoPanel::on_enable() {
  show(animator, false);
  if (auto* v = BtnVideo.get()) v->object().set_active(true);
  nw::Ref<RewardVideoPanel> self = this;
  if (auto* c = BtnClose.get()) {
    // Each opening runs this method again. Without clearing, the third opening would leave three
    // handlers and one press would act three times; the watch button below is treated the same
    // way.
    c->on_click().clear();
    c->on_click().add([self] {
      if (auto* p = self.get()) p->close();
    });
  }
  interactable(BtnClose, true);
  set_attention(true);
  interactable(BtnVideo, true);
  set(infotext, in_garage_scene() ? kInfoGarage : kInfoOther);
  if (auto* v = BtnVideo.get()) {
    v->on_click().clear();
    v->on_click().add([self] {
      if (auto* p = self.get()) p->watch();
    });
  }
}

void RewardVideoPanel::watch() {
  set_attention(false);
  interactable(BtnVideo, false);
  show(animator, true);
  // The panel cannot be closed while the request is running. Both outcomes have to reach
  // show_result(), or the player would be stuck here.
  interactable(BtnClose, false);
  set(text, kLoading);
  if (auto* i = infotext.get()) i->object().set_active(false);
  // The answer can arrive after the panel is destroyed; the Ref then reads null and the callback
  // does nothing.
  nw::Ref<RewardVideoPanel> self = this;
  auto failed = [self] {
    if (auto* p = self.get()) p->OnFailed();
  };
  auto rewarded = [self] {
    if (auto* p = self.get()) p->OnRewarded();
  };
  if (auto* ads = AdsManagerVantor::Instance.get()) ads->ShowRewarded(failed, rewarded);
  else failed();  // no advertising manager: no offer
}

void RewardVideoPanel::show_result() {
  set_attention(false);
  show(animator, false);
  interactable(BtnVideo, false);
  interactable(BtnClose, true);
}

void RewardVideoPanel::OnFailed() {
  show_result();
  set(text, kNoOffer);
  set(infotext, "");
  set(closeButton, kDone);
}

void RewardVideoPanel::OnRewarded() {
  show_result();
  // The stored balance changes even when no wallet object exists; a live wallet is then told to
  // update.
  nwg::add_to_stored_coins(kReward);  // saturates like every change of the balance
  if (auto* wallet = TotalCoins::staticInstance.get()) wallet->UpdateCoins();
  set(text, kRewarded);
  set(closeButton, kDone);
}

// The offer text is put back here because on_enable() does not set it; otherwise the next opening
// would still show the last result.
void RewardVideoPanel::close() {
  show(animator, false);
  set(text, in_garage_scene() ? kOfferGarage : kOfferOther);
  object().set_active(false);
}

void RewardVideoPanel::on_disable() {
  // Not while the scene is being torn down: nothing is asked of a scene that is going.
  if (object().pending_destroy()) return;
  BannerConroller* banner = bannerConroller.get();
  if (banner && !banner->being_destroyed() && !banner->object().pending_destroy()) banner->ShowAdsOnDemand();
}

// With a banner controller, the level selection load is handed to HideAds() as a callback and go
// stays untouched. Without one, the load starts here and go is hidden.
void RewardVideoPanel::Done(nw::SceneObject* go) {
  if (auto* banner = bannerConroller.get()) {
    banner->HideAds(load_level_selection, false);
    return;
  }
  load_level_selection();
  if (go) go->set_active(false);
}
