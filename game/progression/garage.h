#pragma once
// The garage panel: browse the six bikes (wrap-around), buy one, buy stat
// upgrades for it, and go on to the control and traffic selection. The
// selected bike lives in BIKEIndex, which the ride reads when it loads.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/frontend/back_key.h"
#include "game/progression/stat_bars.h"

class BIKESelection : public nw::Behaviour {
  NW_COMPONENT(BIKESelection, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline int32_t BIKEIndex = 0;  // the selected bike (garage index); not stored

  // One row of the garage's bike table.
  struct BikeEntry {
    const char* name;
    const char* speedText;
    const char* priceText;  // with one trailing blank; " " for the free bike
    int32_t price;          // coins; 0 for the free bike
  };
  static constexpr int kBikeCount = 6;
  static const BikeEntry& bike(int garageIndex);  // clamped into 0..5
  // "isBIKE" + index + "Purchased"; index 0 is always owned and has no key.
  static std::string ownership_key(int garageIndex);
  static bool owned(int garageIndex);

  nw::Ref<nw::SceneObject> _showcase;  // the stage the bike models stand on
  nw::Ref<nw::SceneObject> buyButton;
  nw::Ref<nw::SceneObject> playButton;  // goes on with an owned bike ("Next")
  nw::Ref<nw::SceneObject> buyPopUp;    // the purchase confirmation dialog
  nw::Ref<BikeSelectionPanel> bikeSelectionPanel;
  std::vector<nw::Ref<nw::SceneObject>> Buybuttons;  // shown or hidden together
  nw::Ref<nw::SceneObject> mainmenu;
  nw::Ref<nw::SceneObject> bikeSelection;  // the garage panel
  nw::Ref<nw::SceneObject> InsufficientDialog;
  nw::Ref<nw::SceneObject> controlDial;                // control selection, flat presentation
  nw::Ref<nw::SceneObject> vrControlDial;              // control selection, headset presentation
  nw::Ref<nw::SceneObject> menuObj;                    // where the back key returns to
  std::vector<nw::Ref<nw::SceneObject>> BIKEMeshObjs;  // one model per garage index
  nw::Ref<nw::TextBase> BikeSpeedText;
  nw::Ref<nw::TextBase> BikePriceText;
  nw::Ref<nw::TextBase> BikeNameText;
  nw::Ref<nw::TextBase> Update1Price;  // next speed upgrade
  nw::Ref<nw::TextBase> Update2Price;  // next brake upgrade
  nw::Ref<nw::TextBase> Update3Price;  // next handling upgrade

  static void reflect(nw::ClassBuilder<BIKESelection>& b);

  void OnClick(nw::SceneObject* obj);
  void showNextBIKE();
  void showPreviousBIKE();
  void showBIKEINFO();
  void purchaseBIKEs();
  void ConfigureUpdateBuyButtons(bool show);
  void setUpdatePrice();
  void configUpgradePanel();
  void EnableControlDial();

  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  void show_selected_model();
  void upgrade(bool (BikeSelectionPanel::*buy)(), const char* tag);
  nwg::BackKeyPress back_;
};
