#pragma once
// The keys and pad of a desktop player on the sandbox's full-screen screens,
// which hold the game's input while they are up: the arrow keys, Tab or the
// d-pad move a focus between the screen's buttons (left to right, then top
// to bottom), Return, Space or pad button 0 presses the focused one, and
// the back key (Escape, pad button 1) presses the screen's close control
// when it can be pressed, as a phone's back button closes a leaderboard or
// an ad whose countdown has run out. The consent form has no close control:
// it waits for an answer. The focus shows once a key has been used on the
// screen, as a frame around the button, and hides when the pointer moves or
// goes down.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace nw {
class Button;
}

namespace nw::sdk {

class ScreenKeys {
 public:
  // Once per frame with the full-screen screen on top (null: none). Returns
  // the button a key pressed this frame, or null; the caller clicks it.
  Button* update(SceneObject* screen);
  // The control the keys act on, or null.
  SceneObject* focused() const { return focused_.get(); }
  bool showing() const { return showing_; }

  // The buttons of a screen that can be pressed now, in reading order.
  static std::vector<Button*> buttons_of(SceneObject& screen);
  // The close control among them ("... Close"), or null.
  static Button* close_of(const std::vector<Button*>& buttons);

 private:
  void place_frame();

  Ref<SceneObject> screen_;
  Ref<SceneObject> focused_;
  Ref<SceneObject> frame_;  // drawn around the focused button
  bool showing_ = false;
  glm::vec2 last_pointer_{-1e9f};
};

}  // namespace nw::sdk
