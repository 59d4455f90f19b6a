#pragma once
// The garage's purchase dialogs: the confirmation ("Yes" buys the bike the
// garage offered, "No" closes it) and the acknowledgement that follows ("OK"
// turns the buy button into the play button). One behaviour on each dialog.
#include <cstdint>

#include "engine/core/world.h"
#include "engine/ui/text.h"

class buyPopUP : public nw::Behaviour {
  NW_COMPONENT(buyPopUP, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline int32_t BIKECost = 0;  // price of the bike being bought, set by the garage

  nw::Ref<nw::TextBase> costText;  // may be absent: " " and the price
  nw::Ref<nw::SceneObject> PurchaseAcknowledgeDialog;
  nw::Ref<nw::SceneObject> buyButton;   // the garage's
  nw::Ref<nw::SceneObject> playButton;  // the garage's

  static void reflect(nw::ClassBuilder<buyPopUP>& b);

  void OnClickGG(nw::SceneObject* go);
  void on_enable() override;
};
