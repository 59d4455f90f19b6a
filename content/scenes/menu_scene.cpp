/*
 * Assembles the whole menu scene in code and opens it either on the main menu or at the ride
 * selection. One build function makes the showroom first, then the panels on a shared canvas, then
 * the shop. The builders pass their results along in a MenuPanels record, so their order matters:
 * later ones read what earlier ones stored. Once all parts exist, the references between them are
 * filled in, and the opening page is chosen last.
 */
#include "content/scenes/menu_scene.h"

#include <vector>

#include "content/scenes/interface_kit.h"
#include "content/scenes/menu_camera_rig.h"
#include "content/scenes/menu_headset_choice.h"
#include "content/scenes/menu_panels.h"
#include "content/scenes/menu_services.h"
#include "content/scenes/menu_shop.h"
#include "content/scenes/menu_showroom.h"
#include "content/scenes/menu_wiring.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/common/settings.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/menu_navigation.h"
#include "game/frontend/mode_selection.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/garage.h"

namespace nwc {
namespace {

enum class Opening { MainMenu, Selection };

// The same click clip fills both sound slots. The three AudioSources are children of the
// controller and are handed over as its list of voices.
void make_sound_controller(nw::World& w) {
  nw::SceneObject& o = w.create("Sound Controller");
  auto& sc = o.add<SoundController>();
  sc.clickSound = sound_bank().click;
  sc.Slider = sound_bank().click;
  for (const char* name : {"Effects 0", "Effects 1", "Effects 2"}) {
    auto& s = w.create(name, &o).add<nw::AudioSource>();
    s.set_volume(0.8f);
    sc.audioSources.push_back(&s);
  }
}

// The focus frame of the keys and pad: four bars around the focused
// control, on a pixel canvas over everything.
void make_navigation(nw::World& w) {
  nw::SceneObject& root = w.create("MenuNavigation");
  auto& canvas = root.add<nw::Canvas>();
  canvas.scale_mode = nw::CanvasScaleMode::ConstantPixelSize;
  // The high sort order keeps the frame above the menu canvas.
  canvas.sort_order = 100;
  root.add<nw::RectTransform>();
  ui::Kit k{w};
  nw::SceneObject& frame = k.rect(root, "FocusFrame", {0, 0}, {0, 0}, {0, 0}, {10, 10});
  struct Edge {
    const char* name;
    glm::vec2 min, max, pivot, size;
  };
  // Anchors stretch a bar along its edge and the size gives its thickness: FocusTop spans the
  // frame's width plus 0 and is 4 high. The pivot on the outer edge keeps the bar inside the
  // frame.
  const Edge edges[] = {{"FocusTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, 4}},
                        {"FocusBottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}},
                        {"FocusLeft", {0, 0}, {0, 1}, {0, 0.5f}, {4, 0}},
                        {"FocusRight", {1, 0}, {1, 1}, {1, 0.5f}, {4, 0}}};
  for (const Edge& e : edges) {
    nw::SceneObject& bar = w.create(e.name, &frame);
    auto& rt = bar.add<nw::RectTransform>();
    rt.set_anchors(e.min, e.max);
    rt.set_pivot(e.pivot);
    rt.set_size_delta(e.size);
    k.picture(bar, glm::vec4(1, 1, 1, 0.95f));
  }
  frame.set_active(false);
  auto& nav = root.add<MenuNavigation>();
  nav.focusFrame = frame.get<nw::RectTransform>();
}

void build(nw::World& w, Opening opening) {
  // The menus run in real time whatever the ride left behind: leaving a
  // paused ride restores the time scale only once the banner has been
  // hidden, and that wait ends with the ride scene.
  nw::set_time_scale(1);
  const MenuMaterials mats = MenuMaterials::make();
  const ShowroomRefs room = build_showroom(w, mats);
  make_sound_controller(w);

  // Filled step by step: the front panels need the canvas, the selection panels store the garage,
  // and the shop is given the main menu.
  MenuPanels p;
  nw::SceneObject& canvas = w.create("MenuCanvas");
  auto& c = canvas.add<nw::Canvas>();
  c.reference_resolution = {1280, 720};
  canvas.add<nw::RectTransform>();
  canvas.add<ExpandToFit>();
  p.canvas = &canvas;
  build_front_panels(w, p);
  build_selection_panels(w, p);
  const ShopRefs shop = build_shop(w, mats, *p.main_menu);

  // Cross references between the panels.
  MainMenu& menu = *p.menu;
  menu.storeObject = shop.root;
  menu.BIKESelection = p.garage;
  menu.storePageAddress = nwg::Settings::moreGamesAddress;
  BIKESelection& garage = *p.garage_logic;
  garage._showcase = room.showcase;
  garage.mainmenu = p.main_menu;
  garage.menuObj = p.main_menu;
  garage.controlDial = p.selection;
  garage.vrControlDial = p.vr_selection;
  for (nw::SceneObject* b : room.bikes) garage.BIKEMeshObjs.push_back(b);
  p.garage->add<ShowAlongside>().target = room.showcase;
  // "Next" goes on to the dial the presentation asks for.
  nw::SceneObject* next = garage.playButton.get();
  // This listener is added to the one the button got when the garage built it.
  next->get<nw::Button>()->on_click().add(garage, "EnableControlDial");

  for (nw::SceneObject* dial : {p.selection, p.vr_selection}) {
    auto& at_door = dial->add<ShowSelectedBike>();
    for (nw::SceneObject* b : room.doorway_bikes) at_door.models.push_back(b);
  }

  MenuCameraRig& rig = *room.rig;
  rig.garagePanel = p.garage;
  rig.upgradePanel = p.upgrade;
  rig.selectionPanel = p.selection;
  rig.vrSelectionPanel = p.vr_selection;
  rig.shop = shop.root;
  // Clears a single bit, so the showroom camera draws all layers but the shop's. For a layer
  // number of 3 the mask would be 0xFFFFFFF7.
  room.camera->get<nw::Camera>()->culling_mask = ~(1u << kShopLayer);

  add_menu_services(w, p);   // leaderboard, gamepad line, free coins
  add_headset_choice(w, p);  // flat or headset, in the garage
  make_navigation(w);

  // Takes the same way as a press on RIDE, so it has to wait until both dials are set on the
  // garage above.
  if (opening == Opening::Selection) {
    p.main_menu->set_active(false);
    garage.EnableControlDial();
  }
  canvas.set_active(true);
}

}  // namespace

void build_menu_scene(nw::World& w) { build(w, Opening::MainMenu); }

void build_level_selection_scene(nw::World& w) { build(w, Opening::Selection); }

}  // namespace nwc
