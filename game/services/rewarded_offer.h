#pragma once
// The rewarded-video offer: the player presses the watch button, the panel
// asks the advertising manager for a rewarded video and, when the reward is
// earned, adds 1000 coins to the wallet and says so. One opening yields at
// most one reward.
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class BannerConroller;

class RewardVideoPanel : public nw::Behaviour {
  NW_COMPONENT(RewardVideoPanel, nw::Behaviour)
 public:
  static constexpr int kReward = 1000;
  static constexpr int kGarageScene = 1;  // the menu scene, where the garage is
  static constexpr const char* kInfoGarage = "Not Enough Coins? No Problem. You can have some free.";
  static constexpr const char* kInfoOther = "Having Trouble in Clearing Level?";
  static constexpr const char* kLoading = "Wait.. Loading Ad for you!";
  static constexpr const char* kNoOffer = "No offer available right now, Try later.";
  static constexpr const char* kRewarded = "Congratulations!! You Got 1000 Coins.";
  static constexpr const char* kDone = "Done";
  static constexpr const char* kOfferGarage = "WATCH Short Video to Earn Free Coins";
  static constexpr const char* kOfferOther = "WATCH a Short Video to Skip Level.";

  nw::Ref<nw::Button> BtnClose;
  nw::Ref<nw::Button> BtnVideo;
  nw::Ref<nw::TextBase> text;
  nw::Ref<nw::TextBase> infotext;
  nw::Ref<nw::TextBase> closeButton;
  nw::Ref<nw::SceneObject> animator;  // the waiting indicator
  nw::Ref<BannerConroller> bannerConroller;

  static void reflect(nw::ClassBuilder<RewardVideoPanel>& b);

  void on_enable() override;
  void on_disable() override;

  void OnFailed();
  void OnRewarded();
  void Done(nw::SceneObject* go);

 private:
  void watch();
  void close();
  void show_result();
  void set_attention(bool on);
};
