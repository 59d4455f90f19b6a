#pragma once
// Small pieces of scene wiring for the menu screens.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace nwc {

// Shows another object whenever its own object is shown: the showcase comes
// with the garage, the control choice with the selection panel.
class ShowAlongside : public nw::Behaviour {
  NW_COMPONENT(ShowAlongside, nw::Behaviour)
 public:
  nw::Ref<nw::SceneObject> target;
  static void reflect(nw::ClassBuilder<ShowAlongside>& b) { b.field("target", &ShowAlongside::target); }
  void on_enable() override {
    if (auto* o = target.get()) o->set_active(true);
  }
};

// Hides other objects while its own object shows, and shows them again when
// it goes: the traffic choice waits under the control choice, the garage's
// arrows under the upgrade panel.
class HideWhileShown : public nw::Behaviour {
  NW_COMPONENT(HideWhileShown, nw::Behaviour)
 public:
  std::vector<nw::Ref<nw::SceneObject>> targets;
  static void reflect(nw::ClassBuilder<HideWhileShown>& b) { b.field("targets", &HideWhileShown::targets); }
  void on_enable() override { show(false); }
  void on_disable() override { show(true); }

 private:
  void show(bool on) {
    for (const auto& t : targets)
      if (auto* o = t.get()) o->set_active(on);
  }
};

// While its panel shows, the selected bike waits at the garage door (one
// model per garage index, all hidden otherwise).
class ShowSelectedBike : public nw::Behaviour {
  NW_COMPONENT(ShowSelectedBike, nw::Behaviour)
 public:
  std::vector<nw::Ref<nw::SceneObject>> models;
  static void reflect(nw::ClassBuilder<ShowSelectedBike>& b) { b.field("models", &ShowSelectedBike::models); }
  void on_enable() override;
  void on_disable() override;
};

// A dialog or overlay that closes when the panel under it goes away, so the
// panel comes back clean.
class CloseWithPanel : public nw::Behaviour {
  NW_COMPONENT(CloseWithPanel, nw::Behaviour)
 public:
  void on_disable() override {
    if (object().active_self() && object().parent() && !object().parent()->active_in_hierarchy())
      object().set_active(false);
  }
};

// A second bar that shows what another one shows: the headset loading
// panel's right eye follows the bar its LoadingSpin fills.
class FollowBar : public nw::Behaviour {
  NW_COMPONENT(FollowBar, nw::Behaviour)
 public:
  nw::Ref<nw::Slider> source;
  static void reflect(nw::ClassBuilder<FollowBar>& b) { b.field("source", &FollowBar::source); }
  void late_update() override;
};

// The garage card's price for the bike on show: a bike the player owns
// shows "OWNED" in place of the coin and the price (the price label keeps
// its text, which the garage sets for every bike).
class OwnedPriceTag : public nw::Behaviour {
  NW_COMPONENT(OwnedPriceTag, nw::Behaviour)
 public:
  std::vector<nw::Ref<nw::SceneObject>> price;  // the coin and the price label
  nw::Ref<nw::SceneObject> owned;               // the "OWNED" label
  static void reflect(nw::ClassBuilder<OwnedPriceTag>& b) {
    b.field("price", &OwnedPriceTag::price).field("owned", &OwnedPriceTag::owned);
  }
  void late_update() override;
};

// One upgrade row once its stat is full (the green bar as long as the red
// one): the button says "MAXED" in the quiet look and the price goes, since a press no longer
// charges or changes anything. The price label keeps its text.
class MaxedUpgradeRow : public nw::Behaviour {
  NW_COMPONENT(MaxedUpgradeRow, nw::Behaviour)
 public:
  nw::Ref<nw::SceneObject> green, red;  // the row's current and maximum bars
  nw::Ref<nw::SceneObject> price;       // the coin and the price label
  nw::Ref<nw::Text> caption;            // the button's caption
  nw::Ref<nw::Image> quietFace;         // the button's face while full, off otherwise
  static void reflect(nw::ClassBuilder<MaxedUpgradeRow>& b) {
    b.field("green", &MaxedUpgradeRow::green)
        .field("red", &MaxedUpgradeRow::red)
        .field("price", &MaxedUpgradeRow::price)
        .field("caption", &MaxedUpgradeRow::caption)
        .field("quietFace", &MaxedUpgradeRow::quietFace);
  }
  void late_update() override;
};

// A shop price that gives way once the stored count it sells has reached
// its limit (the magnet at level 4, the nitrous stock at 100), where a press
// no longer buys anything.
class PriceUntilFull : public nw::Behaviour {
  NW_COMPONENT(PriceUntilFull, nw::Behaviour)
 public:
  std::string key;  // the stored count
  int32_t limit = 0;
  std::string price, full;  // the captions below and at the limit
  static void reflect(nw::ClassBuilder<PriceUntilFull>& b) {
    b.field("key", &PriceUntilFull::key)
        .field("limit", &PriceUntilFull::limit)
        .field("price", &PriceUntilFull::price)
        .field("full", &PriceUntilFull::full);
  }
  void late_update() override;
};

// Fits the 1280x720 reference canvas inside any screen: wide screens scale
// by height, narrow and tall ones by width, so every panel keeps its room
// and anchored panels spread apart rather than pile up.
class ExpandToFit : public nw::Behaviour {
  NW_COMPONENT(ExpandToFit, nw::Behaviour)
 public:
  void awake() override { fit(); }
  void late_update() override { fit(); }
  void fit();
};

}  // namespace nwc
