/*
 * Plays a one-second slide each time the panel is enabled. The local position is recorded, the
 * panel is usually shifted away from it, and a tween brings it back. The tween reports its end to
 * tweenComplete by name, which may schedule lateDisable.
 */
#include "game/presentation/hud/panel_slide.h"

#include "engine/tween/tween.h"
#include "game/presentation/ride_sounds.h"

namespace {
// Kept in the order of Tweenbuttons, whose values count from 0: index 3 is bringToTop.
constexpr const char* kButtonNames[] = {"inGameEndScroller", "slideToLeftSide", "slideToRightSide", "bringToTop",
                                        "bringToDown"};
}  // namespace

std::span<const char* const> enum_names(tweens::Tweenbuttons) { return kButtonNames; }

void tweens::on_enable() {
  // Must be read before any shift below, since it is both the slide's target and the place
  // restored later.
  startPos = transform().local_position();
  switch (buttonTween) {
    // No shift here: the panel moves from where it stands to its parent's origin.
    case Tweenbuttons::inGameEndScroller: slide_to(glm::vec3(0, 0, 0)); break;
    case Tweenbuttons::slideToLeftSide:
      transform().translate({-kSideOffset, 0, 0});
      slide_to(startPos);
      break;
    case Tweenbuttons::slideToRightSide:
      transform().translate({kSideOffset, 0, 0});
      slide_to(startPos);
      break;
    case Tweenbuttons::bringToTop:
      transform().translate({0, kUpDownOffset, 0});
      slide_to(startPos);
      break;
    case Tweenbuttons::bringToDown:
      transform().translate({0, -kUpDownOffset, 0});
      slide_to(startPos);
      break;
    default: break;  // an unknown setting shows the panel as it is
  }
  if (auto* s = SoundController::Static.get()) s->PlaySlider();
}

void tweens::on_disable() { transform().set_local_position(startPos); }

void tweens::slide_to(const glm::vec3& local_target) {
  nw::tween::move_to(object(), {{"position", local_target},
                                {"time", kSlideTime},
                                {"isLocal", true},
                                {"easetype", nw::Ease::InOutBack},
                                {"oncomplete", "tweenComplete"}});
}

void tweens::tweenComplete() {
  // At normal speed hiding comes about 2.5 seconds after enabling: 1.0 sliding plus 1.5 waiting.
  if (canDisableOnComplete) delay("lateDisable", kHideAfter);
}

void tweens::lateDisable() {
  transform().set_local_position(startPos);
  object().set_active(false);
}
