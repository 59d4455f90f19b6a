/*
 * Builds the ride scene in one pass: sky settings, inactive templates, the gameplay controller and
 * its lists, banner, sounds, road, camera and roadside, then the flat and headset interfaces. Each
 * stage feeds later ones: the explosion goes to the bikes, the road blocks to the environments and
 * the interface, the camera to the sky. The gameplay controller ties them together; its lists are
 * filled early, and its menu objects follow once the interface has made them. A check of the
 * scene's references closes the build.
 */
#include "content/scenes/ride_scene.h"

#include <vector>

#include "content/materials/world_materials.h"
#include "content/ride_tuning.h"
#include "content/scenes/headset_interface.h"
#include "content/scenes/ride_environments.h"
#include "content/scenes/ride_interface.h"
#include "content/scenes/service_controls.h"
#include "content/sounds/sound_bank.h"
#include "content/templates/bikes.h"
#include "content/templates/effects.h"
#include "content/templates/pickups.h"
#include "content/templates/road.h"
#include "content/templates/scenery.h"
#include "content/templates/template_checks.h"
#include "content/templates/traffic.h"
#include "content/textures/ride_textures.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "game/presentation/camera/person_view_switch.h"
#include "game/presentation/hud/result_screen.h"
#include "game/presentation/ride_sounds.h"
#include "game/ride/gameplay_controller.h"
#include "game/services/banner_controller.h"

namespace nwc {
namespace {

using Refs = std::vector<nw::Ref<nw::SceneObject>>;

Refs refs(const std::vector<nw::SceneObject*>& objects) { return Refs(objects.begin(), objects.end()); }

// The spawners never draw a list's last entry: repeat the first at the end.
Refs drawable(const std::vector<nw::SceneObject*>& objects) {
  // With {a, b, c} this gives {a, b, c, a}: the place that is never drawn falls on the copy, so c
  // gets its turn. An empty list stays empty, since front() needs an element.
  Refs out = refs(objects);
  if (!objects.empty()) out.push_back(objects.front());
  return out;
}

void set_the_sky(const RideMaterials& mats) {
  nw::RenderSettings& rs = nw::RenderSettings::current();
  rs.sky = mats.sky;
  rs.fog = true;
  rs.fog_color = {tex::kRideHorizonColor[0], tex::kRideHorizonColor[1], tex::kRideHorizonColor[2], 1};
  rs.fog_density = tuning::kFogDensity;
  rs.sky_floor = tuning::kSkyFloor;
  rs.ambient_color = {0.42f, 0.45f, 0.5f, 1};
  // Scaled to unit length: the vector written here is about 1.15 long and becomes roughly (-0.30,
  // -0.87, 0.39).
  rs.light_direction = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));
  rs.light_color = {1.0f, 0.96f, 0.88f, 1};
  rs.light_intensity = 1;
}

nw::AudioSource& source(nw::World& w, nw::SceneObject& parent, const char* name, const nw::ClipPtr& clip, float volume,
                        bool loop, bool play_on_enable) {
  nw::SceneObject& o = w.create(name, &parent);
  auto& s = o.add<nw::AudioSource>();
  s.set_clip(clip);
  s.set_volume(volume);
  s.set_loop(loop);
  s.set_play_on_enable(play_on_enable);
  return s;
}

SoundController& make_sound_controller(nw::World& w) {
  const SoundBank& bank = sound_bank();
  nw::SceneObject& o = w.create("Sound Controller");
  auto& sc = o.add<SoundController>();
  sc.Slider = bank.click;  // never played: the slider sound is silent
  sc.clickSound = bank.click;
  sc.BIKECrashSound = bank.crash;
  sc.BrakeSound = bank.brake;
  sc.gameOver = bank.game_over;
  sc.coinHitSound = bank.coin;
  sc.lowFuelbeep = bank.low_fuel_beep;
  sc.pickUpSound = bank.power_up;
  sc.dynamiteSound = bank.dynamite;
  sc.gasPickup = bank.fuel;
  // These three get no clip here and neither loop nor start on enable, unlike the boost and
  // background sources.
  for (const char* name : {"Effects 0", "Effects 1", "Effects 2"})
    sc.audioSources.push_back(source(w, o, name, nullptr, tuning::kEffectsVolume, false, false));
  // The rider switches the boost source on while nitrous burns: it starts off.
  auto& boost = source(w, o, "Boost", bank.boost_loop, tuning::kBoostVolume, true, true);
  boost.set_enabled(false);
  sc.boostAudioControl = boost;
  // Set to loop but not to start on enable, so the warning has to be played explicitly.
  sc.lowFuelbeepAS = source(w, o, "Low Fuel Beep", bank.low_fuel_beep, tuning::kBeepVolume, true, false);
  nw::AudioSource& bg = source(w, o, "Background Sounds", bank.ambience, tuning::kAmbienceVolume, true, true);
  sc.BgSoundsObj = bg.object();
  return sc;
}

nw::SceneObject& make_main_camera(nw::World& w) {
  nw::SceneObject& o = w.create("Main Camera");
  o.tag = "MainCamera";
  o.transform().set_position(tuning::kMainCameraStart);
  o.transform().set_rotation(nw::euler(tuning::kMainCameraPitch, 0, 0));
  auto& cam = o.add<nw::Camera>();
  cam.field_of_view = tuning::kFieldOfView;
  cam.near_clip = tuning::kNearClipMain;
  cam.far_clip = tuning::kFarClip;
  // The camera modes switch between this one and the bike's first-person
  // camera; start the way the current mode wants it.
  cam.set_enabled(!CameraModes::fpsmode);
  return o;
}

}  // namespace

void build_ride_scene(nw::World& w) {
  const RideMaterials mats = RideMaterials::make();
  set_the_sky(mats);

  nw::SceneObject& holder = w.create("Templates");
  // Switched off before anything is built under it, so the templates are not live objects of the
  // scene.
  holder.set_active(false);
  RideKit kit{w, holder, mats};
  nw::SceneObject& explosion = make_explosion_template(kit);
  const std::vector<nw::SceneObject*> bikes = make_bike_templates(kit, explosion);
  const std::vector<nw::SceneObject*> traffic = make_traffic_templates(kit);
  const PickupTemplates pickups = make_pickup_templates(kit);
  const std::vector<nw::SceneObject*> trees = make_tree_templates(kit);

  // The controller comes before the interface: the HUD finds it when enabled.
  nw::SceneObject& ctrl_obj = w.create("Gameplay Controller");
  auto& ctrl = ctrl_obj.add<GamePlayController>();
  ctrl.trafficCars = refs(traffic);
  ctrl.sideTres = drawable(trees);
  ctrl.coinsParent = drawable(pickups.coin_groups);
  // Becomes magnet, nitrous, magnet; without the repeat the nitrous would never come up.
  ctrl.powerPickups = drawable({pickups.magnet, pickups.instant_nitrous});
  ctrl.playerBIKEs = refs(bikes);
  ctrl.Dynamites = drawable({pickups.dynamite25, pickups.dynamite50, pickups.dynamite100});
  ctrl.FuelCan = refs({pickups.fuel_can});
  ctrl.trafficPositions.assign(std::begin(tuning::kLaneX), std::end(tuning::kLaneX));
  // Lanes {a, b, c} become {a, b, c, c}, so all three real lanes can be drawn. Reading back()
  // needs at least one lane in kLaneX.
  ctrl.trafficPositions.push_back(ctrl.trafficPositions.back());  // the last lane entry is never drawn
  nw::SceneObject& banner_obj = w.create("Banner Controller");
  auto& banner = banner_obj.add<BannerConroller>();
  ctrl.bannerConroller = banner;
  // No place is given, so the default holds: 400 by 56 units, centred, from 122 to 178 units below
  // the top edge. The call also sets Banner1, which the headset wiring below reads.
  build_banner_slot(w, banner);

  SoundController& sound = make_sound_controller(w);

  nw::SceneObject& road = w.create("Road");
  const std::vector<nw::SceneObject*> blocks = make_road_blocks(kit, road);
  ctrl.roadBlocks = refs(blocks);

  nw::SceneObject& main_camera = make_main_camera(w);
  nw::SceneObject& sky = make_sky(kit, main_camera.transform());
  make_ride_environments(w, blocks, sky);

  // Carries data both ways: the fields set here must be in place before build_ride_interface, and
  // those it fills in are read only after it.
  RideInterfaceRefs ui;
  ui.controller = &ctrl;
  ui.sound = &sound;
  ui.banner = &banner;
  ui.main_camera = &main_camera;
  ui.bike_templates = bikes;
  ui.road_blocks = blocks;
  // Every bike's rider wears these two (content/meshes/bikes.h).
  ui.helmet_material = materials::helmet_material(w);
  ui.rider_material = materials::rider_material(w);
  build_ride_interface(w, ui);
  if (ui.result && ui.result->FbButton) add_leaderboard(w, *ui.result->FbButton);  // the result screen's third button
  HeadsetInterfaceRefs headset;
  headset.main_camera = &main_camera;
  headset.normal_ui = ui.normal_ui;
  headset.normal_controls = ui.normal_controls;
  // The slot's parent is the whole "Banner Slot" layer, so the headset interface gets the layer,
  // not just the rectangle.
  if (nw::RectTransform* slot = banner.Banner1.get()) headset.normal_front_texture = slot->object().parent();
  headset.hud = ui.ui;
  headset.nitrous = ui.nitrous;
  build_headset_interface(w, headset);
  // These objects exist only once the interface is built, so the controller, which had to come
  // first, gets them here.
  ctrl.gameEndMenu = ui.game_end_menu;
  ctrl.gameplayBtn = ui.gameplay_buttons;
  ctrl.imglowFuel = ui.low_fuel_image;

  // Comes last because an earlier check would see the controller without the three objects
  // assigned just above.
  report_ride_problems(ride_scene_problems(w, ctrl, &sound));
}

}  // namespace nwc
