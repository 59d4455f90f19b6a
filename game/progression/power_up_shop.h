#pragma once
// The power-up shop: magnet levels (0..4, each keeps a picked-up magnet one
// second longer in the ride) and nitrous stock (0..100), bought with coins.
// Its buttons are objects of the 3D scene found by a ray from the shop
// camera through the pointer; a button shows its pressed picture while held
// and the purchase happens on release.
//
// Keyboard and gamepad navigation press the same buttons through
// OnFocusPress / OnFocusRelease, which act exactly as a pointer going down
// and coming up over that button.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"

class PurchaseItems : public nw::Behaviour {
  NW_COMPONENT(PurchaseItems, nw::Behaviour)
 public:
  static constexpr float kRayLength = 500;

  nw::Ref<nw::Camera> Cam;  // casts the pointer's ray
  std::string hitObjName;   // the object the last ray hit
  int32_t NitrousCost = 200;
  int32_t MagnetCost = 1000;
  nw::Ref<nw::SceneObject> mainmenu;
  nw::Ref<nw::SceneObject> Storemenu;
  nw::Ref<nw::TextBase> NitrousCountTxt;
  nw::Ref<nw::SceneObject> MagnetPower1, MagnetPower2, MagnetPower3, MagnetPower4;
  nw::Ref<nw::Renderer> BuyNitrousRender, BuyMagnetRender, BackRender;
  // Element 0 the normal picture, 1 the pressed one. Not reflected: the
  // field system has no texture type.
  std::vector<nw::TextureRef> BuyNitrousTexture, BuyMagnetTexture, BackTexture;
  // Scene hook, after the shop's own handling of every release that hit
  // something, with the hit object's name (the scene gives "OkayBtn" its
  // meaning there).
  std::function<void(const std::string&)> afterRelease;

  static void reflect(nw::ClassBuilder<PurchaseItems>& b);

  void start() override;
  void update() override;

  void OnFocusPress(nw::SceneObject* button);
  void OnFocusRelease(nw::SceneObject* button);

  void showMagnetLevel(int level);  // marks 1..level shown; above 4 nothing changes

 private:
  bool cast(glm::vec2 pixel);
  // False when the frame's handling stops here (a full nitrous stock).
  bool release_on(const std::string& name);
  void press_on(const std::string& name);
  void normal_pictures();
};
