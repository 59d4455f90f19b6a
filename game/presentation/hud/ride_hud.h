#pragma once
// The ride's heads-up display and the owner of the pause flow: writes the
// fuel bar and the fuel, score, distance and speed labels every frame, reads
// the keys, the pointer (3D brake and nitrous buttons by a ray from the
// interface camera) and the headset tilt, trembles the decorative needle,
// dispatches the HUD's buttons by name, shows the close-call message and
// tells the gameplay controller that the ride has started.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/services/banner_controller.h"

namespace nwg {
// A distance in metres as the HUD and the result screen write it in
// kilometres: the single-precision quotient, rounded to two decimals with
// halves to even, shortest text ("1.23", "1.5", "2").
std::string kilometre_text(int32_t metres);
}  // namespace nwg

class UIControl : public nw::Behaviour {
  NW_COMPONENT(UIControl, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline nw::Ref<UIControl> Static;  // the HUD that was enabled last
  static inline bool isBrakesOn = false;    // the brake is held (button, key or tilt)

  static constexpr float kRayLength = 500;  // pointer rays from the interface camera
  // Rays skip the "ignore ray" layer, like every ray of the game.
  static constexpr int kIgnoreRayLayer = 2;

  // Scene configuration.
  nw::Ref<nw::Camera> UICamera;                      // renders the 3D HUD buttons; pointer rays start here
  nw::Ref<nw::SceneObject> pauseMenu;                // pause panel, flat presentation
  nw::Ref<nw::SceneObject> pauseMenuVR;              // pause panel, headset presentation
  nw::Ref<nw::SceneObject> coinIngameCointainer;     // in-ride coin display
  nw::Ref<nw::SceneObject> distanceInGameContainer;  // in-ride distance display
  nw::Ref<nw::SceneObject> NitrousUiParent;          // in-ride nitrous gauge group
  nw::RaycastHit hit;                                // the last pointer ray's hit
  std::vector<nw::TextureRef> buttonTex;             // 0: normal face of the generic HUD buttons
  std::vector<nw::TextureRef> brakeButtonTex;        // 0 released, 1 pressed
  std::vector<nw::TextureRef> nitrousButton;         // 0 released, 1 pressed
  nw::Ref<nw::Renderer> brakeRenderer;
  nw::Ref<nw::Renderer> nitrousButtonRenderer;
  std::vector<nw::Ref<nw::Renderer>> buttonRenders;  // HUD button renderers; element 2 is reset on release
  nw::Ref<nw::TextBase> coinMessageText;             // text of the close-call message
  nw::Ref<nw::SceneObject> messageParent;            // the close-call message panel
  nw::Ref<nw::SceneObject> Loading;                  // loading overlay hidden by LoadingBg
  nw::Ref<nw::SceneObject> NitrousParticle;          // speed-lines effect (tag "SpeedParticle")
  nw::Ref<nw::Transform> speedoMeterNeedle;          // the decorative needle
  nw::Ref<nw::Rigidbody> playerRigidBody;            // stored by the gameplay controller; not read here
  std::vector<float> needleRotations;                // needle base angles by neddleIndex
  int32_t neddleIndex = 0;                           // needle mode: 1 braking, 2 nitrous (set by the rider)
  nw::Ref<nw::Slider> fuelSlider;
  nw::Ref<nw::TextBase> txtFuel;            // optional labels
  nw::Ref<nw::SceneObject> controlButtons;  // on-screen steering and pedals (touch steering)
  nw::Ref<nw::TextBase> txtScore;
  nw::Ref<nw::TextBase> txtSpeed;
  nw::Ref<nw::TextBase> txtDistance;         // kilometres
  nw::Ref<BannerConroller> bannerConroller;  // optional
  bool pauseflag = false;                    // the ride is paused
  nw::Ref<nw::SceneObject> gameEndMenu;      // while it shows, pausing does nothing
  // Declared for the scene, never read by the HUD.
  nw::Ref<nw::SceneObject> tutorialPanel;
  std::vector<nw::TextureRef> cameraAngleTex;

  // Textures and materials are not reflected: the field system has no type for them.
  static void reflect(nw::ClassBuilder<UIControl>& b);

  void on_enable() override;
  void on_disable() override;
  void start() override;
  void update() override;

  int GetControllType();  // the stored "ControlType", default 2
  void showCoinAwardMessage();
  void onGameEnd(nw::Object* sender, const nw::EventArgs& args);
  void OnClickGG(nw::SceneObject* pressed);
  void PauseGame();
  void downState(const glm::vec3& screenPoint);
  void upState(const glm::vec3& screenPoint);
  void LoadingBg();

 private:
  static bool vr_mode();
  // A crash or an empty tank has ended the ride (its end menu may be up).
  bool ride_is_ending() const;
  static void set_listener_volume(float v);
  static void show(const nw::Ref<nw::SceneObject>& o, bool on);
  static void set_face(const nw::Ref<nw::Renderer>& r, const std::vector<nw::TextureRef>& tex, size_t i);
  void show_ride_panels(bool on);
  bool cast(const glm::vec3& screenPoint);
  void update_labels();
  void read_controls();
  void tremble_needle();
  void click_sound();
  // Hides the banner (when there is one) and then runs `then`; without a
  // banner controller it goes on at once.
  void hide_banner_then(std::function<void()> then);

  std::function<void()> AfterAdPause;  // built by each flat-mode pause
};
