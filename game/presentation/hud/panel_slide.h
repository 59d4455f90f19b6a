#pragma once
// Slides a HUD or menu panel into place every time it is shown, and can hide
// it again a moment after it has arrived. The panel always goes back to the
// place it was shown from, so showing it again never drifts.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>

#include "engine/core/world.h"

class tweens : public nw::Behaviour {
  NW_COMPONENT(tweens, nw::Behaviour)
 public:
  enum class Tweenbuttons : int32_t { inGameEndScroller, slideToLeftSide, slideToRightSide, bringToTop, bringToDown };

  static constexpr float kSlideTime = 1.0f;      // seconds of each slide-in
  static constexpr float kHideAfter = 1.5f;      // game seconds from arrival to hiding
  static constexpr float kSideOffset = 20.0f;    // left / right start distance
  static constexpr float kUpDownOffset = 40.0f;  // top / bottom start distance

  Tweenbuttons buttonTween = Tweenbuttons::inGameEndScroller;
  glm::vec3 startPos{0, 0, 0};        // local position captured when shown
  bool canDisableOnComplete = false;  // hide the panel after its slide-in

  static void reflect(nw::ClassBuilder<tweens>& b) {
    b.field("buttonTween", &tweens::buttonTween)
        .field("startPos", &tweens::startPos)
        .field("canDisableOnComplete", &tweens::canDisableOnComplete)
        .op("tweenComplete", &tweens::tweenComplete)
        .op("lateDisable", &tweens::lateDisable);
  }

  void on_enable() override;
  void on_disable() override;

  void tweenComplete();
  void lateDisable();

 private:
  void slide_to(const glm::vec3& local_target);
};

std::span<const char* const> enum_names(tweens::Tweenbuttons);
