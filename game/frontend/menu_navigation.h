#pragma once
// Keyboard and gamepad play of the menu panels, for a desktop player: the
// arrow keys or the d-pad move a visible focus between the controls of the
// panel on top, Return (or Enter) or pad button 0 presses the focused one,
// and the back key (Escape, pad button 1) goes back. A press does exactly
// what a tap on that control does: a 2D button is clicked, a 3D button
// (found by a ray) gets the panel's OnFocusPress when the key goes down and
// OnFocusRelease when it comes up, as a pointer going down and up over it.
//
// MenuPanel marks the panels. Of those shown, the one with the highest
// layer takes the keys (dialogs over their panel); ties go to the one later
// in the scene. Its controls are the pressable buttons and toggles below it
// and, with a ray camera, the objects with a collider below it.
//
// The focus shows once the player presses a key of its own (the first arrow
// only shows it) and hides when the pointer moves or goes down. Each panel
// remembers its focus while it is away; it starts on its default control,
// else its first one.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/frontend/back_key.h"

class MenuPanel : public nw::Behaviour {
  NW_COMPONENT(MenuPanel, nw::Behaviour)
 public:
  int32_t layer = 0;                      // higher takes the keys first
  nw::Ref<nw::SceneObject> defaultFocus;  // optional
  // Pressed by the back key when the panel's own behaviours have no back
  // key (the shop, the dialogs); empty: the back key is theirs.
  nw::Ref<nw::SceneObject> backButton;
  nw::Ref<nw::Camera> rayCamera;        // sees the panel's 3D buttons, if it has any
  nw::Ref<nw::SceneObject> remembered;  // the focus while the panel is away

  static void reflect(nw::ClassBuilder<MenuPanel>& b);
};

class MenuNavigation : public nw::Behaviour {
  NW_COMPONENT(MenuNavigation, nw::Behaviour)
 public:
  static constexpr float kRepeatDelay = 0.45f;  // seconds an arrow is held before it repeats
  static constexpr float kRepeatEvery = 0.15f;
  static constexpr float kFramePadding = 6;  // pixels around the focused control

  nw::Ref<nw::RectTransform> focusFrame;  // drawn around the focused control, in pixels
  nw::Ref<MenuPanel> panel;               // the panel on top
  nw::Ref<nw::SceneObject> focused;       // the control the keys act on
  bool showing = false;                   // the focus is on screen

  static void reflect(nw::ClassBuilder<MenuNavigation>& b);

  void update() override;
  void on_disable() override;

  // Where a control lies on the screen, in pixels (bottom-left origin); an
  // empty rectangle when it is not on screen.
  static nw::ScreenRect screen_rect_of(const nw::SceneObject& control, const MenuPanel& owner);
  // The pressable controls of a panel, in scene order.
  static std::vector<nw::SceneObject*> controls_of(const MenuPanel& p);
  // The control a move in `dir` (a unit step on the screen) reaches from
  // `from`, or null: the nearest one ahead, sideways distance counting double.
  static nw::SceneObject* neighbour(const std::vector<nw::SceneObject*>& controls, const nw::SceneObject& from,
                                    glm::vec2 dir, const MenuPanel& owner);

 private:
  MenuPanel* top_panel() const;
  glm::vec2 direction_pressed();
  void press_down(nw::SceneObject& control, MenuPanel& owner);
  void press_up(nw::SceneObject& control, MenuPanel& owner);
  void place_frame();

  nw::Ref<nw::SceneObject> pressing_;  // went down on Return / button 0, waits for the release
  nw::Ref<nw::SceneObject> backing_;   // the back button pressed by the back key
  glm::vec2 held_dir_{0};
  double repeat_at_ = 0;
  glm::vec2 last_pointer_{-1e9f};
};
