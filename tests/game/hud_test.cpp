// The ride HUD through the frame loop: its labels, the pause flow (flat and
// headset), the 3D brake and nitrous buttons found by the ray, the keys, the
// close-call message and the touch controls. Most cases run on the real
// interface built into a small scene without a banner controller or an
// advertising manager; restarting a ride uses the real ride scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/scenes/ride_interface.h"
#include "content/scenes/scene_table.h"
#include "engine/audio/audio_module.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tween_module.h"
#include "engine/ui/image.h"
#include "engine/ui/long_press.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/steering_control.h"
#include "engine/ui/ui_module.h"
#include "game/common/settings.h"
#include "game/presentation/camera/ride_camera.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/hud/touch_pedals.h"
#include "game/presentation/ride_sounds.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "interface_modules.h"

namespace {

// Tests turn seconds into steps with int(seconds / kFrame), which truncates: 2.4 s is about 144
// frames and may come out one short, so time limits are checked with some margin.
constexpr double kFrame = 1.0 / 60;

// A scene holding only the ride interface (and a sound controller for the
// click), plus a menu scene to leave to.
class HudTest : public ::testing::Test {
 protected:
  // Registers the scenes without loading one, so that a test can store "VR" or "ControlType"
  // before load() builds the interface.
  void SetUp() override {
    install_interface_modules(world);
    // Registered first, so it has index 0, the index that load() uses.
    world.add_scene({"Ride", {}, [this](nw::World& w) { build(w); }});
    world.add_scene({"MainMenu", {"mainMenu"}, [](nw::World& w) { w.create("MenuRoot"); }});
  }
  void load() { world.load_scene_now(0); }

  // Runs again on every load of "Ride", so the static sound controller and refs always belong to
  // the newest scene.
  void build(nw::World& w) {
    auto& so = w.create("Sound Controller");
    auto& sc = so.add<SoundController>();
    // clicks() recognises the clip by this name, so the two strings must stay the same.
    sc.clickSound = nw::make_clip("click", 8000, std::vector<float>(80, 0.2f));
    for (int i = 0; i < 3; ++i)
      sc.audioSources.push_back(&w.create("fx" + std::to_string(i), &so).add<nw::AudioSource>());
    // Set before the interface is built, so that the static already points at this scene's
    // controller when the HUD comes up.
    SoundController::Static = sc;
    // Some tests load the scene more than once; clearing first keeps references to an earlier
    // build from surviving into this one.
    refs = {};
    nwc::build_ride_interface(w, refs);
  }

  // Steps by the same unscaled amount whatever the time scale is, so a paused game can be stepped
  // too.
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.step_frame(kFrame);
  }
  // Valid only after load(), since build() is what fills refs.
  UIControl& hud() { return *refs.ui; }
  nw::Input& input() { return nw::Input::current(); }
  nw::ScriptedDevices& scripted() { return input().scripted(); }
  // Looks the object up whether or not it is active, which lets tests reach hidden panels and
  // buttons; a missing name is reported in the failure.
  nw::SceneObject& obj(const std::string& name) {
    nw::SceneObject* o = world.find_any_by_name(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  static std::string text(const nw::Ref<nw::TextBase>& t) { return t ? t->text() : "<none>"; }
  // Tests the whole parent chain, so an object that is itself active under a hidden panel counts
  // as hidden. An unset reference counts as hidden too.
  static bool shown(const nw::Ref<nw::SceneObject>& o) { return o && o->active_in_hierarchy(); }
  float listener() { return nw::AudioModule::current()->listener_volume(); }
  // Drains the audio event queue, so the result covers only the time since the previous call.
  // Tests also call it and drop the result to start counting from zero.
  int clicks() {
    int n = 0;
    for (const auto& e : nw::AudioModule::current()->drain_events())
      if (e.clip == "click") ++n;
    return n;
  }
  // Where the interface camera sees a 3D button.
  glm::vec2 screen_of(const std::string& name) {
    // Aims at the centre of the collider's bounds, because the press is resolved by a ray against
    // the collider. The depth of the projected point is dropped.
    const glm::vec3 c = obj(name).get<nw::Collider>()->world_bounds().center();
    const glm::vec3 p = hud().UICamera->world_to_screen_point(c);
    return {p.x, p.y};
  }
  // The 2D counterpart of screen_of(): the middle of the control's screen rectangle, for touches.
  glm::vec2 centre_of(const std::string& name) {
    const nw::ScreenRect r = obj(name).get<nw::RectTransform>()->screen_rect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  nw::TextureRef face(const nw::Ref<nw::Renderer>& r) { return r->shared_material(0)->main_texture(); }

  nw::World world;
  // Declared after world, so it is destroyed before the world whose objects it refers to.
  nwc::RideInterfaceRefs refs;
};

// The cases pin down the rounding. 2125 m is exactly 2.125, a true half, and goes to the even
// 2.12. 12345 m in single precision lies just above 12.345 and gives 12.35, while 1005 m lies just
// below 1.005 and gives 1.00. Trailing zeros are dropped, so that one reads "1".
TEST_F(HudTest, LabelsShowFuelAndKilometres) {
  load();
  struct Case {
    int32_t metres;
    const char* km;
  };
  // Single-precision quotient, two decimals, halves to even.
  for (const Case c : {Case{0, "0"},
                       {7, "0.01"},
                       {999, "1"},
                       {1005, "1"},
                       {1234, "1.23"},
                       {1500, "1.5"},
                       {2125, "2.12"},
                       {12345, "12.35"}}) {
    // The counters are statics, so the test writes them directly and one frame is enough for the
    // HUD to pick them up.
    GamePlayController::distanceTravelled = c.metres;
    frames();
    EXPECT_EQ(text(hud().txtDistance), c.km) << c.metres << " m";
  }
  struct Fuel {
    float fuel;
    const char* shown;
  };
  // Whole numbers with halves to even: 99.5 goes up to 100 but 98.5 goes down to 98. An amount of
  // -0.5 must read "0", not "-0".
  for (const Fuel f : {Fuel{99.5f, "100"}, {98.5f, "98"}, {-0.5f, "0"}, {42.2f, "42"}}) {
    playerBIKEControl::bikeFuel = f.fuel;
    frames();
    EXPECT_EQ(text(hud().txtFuel), f.shown) << f.fuel;
  }
  // The slider takes the unrounded fuel of the last case, whereas the label showed 42.
  EXPECT_FLOAT_EQ(hud().fuelSlider->value(), 42.2f);
  GamePlayController::score = 321;
  GamePlayController::speed = 87;
  frames();
  EXPECT_EQ(text(hud().txtScore), "321");
  EXPECT_EQ(text(hud().txtSpeed), "87");
}

TEST_F(HudTest, CountersGoBlankAfterTheEndWhileFuelStillShows) {
  load();
  GamePlayController::score = 55;
  GamePlayController::distanceTravelled = 1500;
  frames();
  ASSERT_EQ(text(hud().txtDistance), "1.5");

  // The flag alone blanks the three counters on the next frame; hiding the groups is the work of
  // the gameEnded event raised further down.
  GamePlayController::isGameEnded = true;
  playerBIKEControl::bikeFuel = 12.4f;
  frames();
  EXPECT_EQ(text(hud().txtScore), "");
  EXPECT_EQ(text(hud().txtDistance), "");
  EXPECT_EQ(text(hud().txtSpeed), "");
  EXPECT_EQ(text(hud().txtFuel), "12");

  // The crash event hides the in-ride groups and any pause panel.
  hud().pauseMenu->set_active(true);
  // The handlers run inside raise(), so the groups are checked without stepping a frame.
  playerBIKEControl::gameEnded.raise(nullptr, {});
  EXPECT_FALSE(shown(hud().pauseMenu));
  EXPECT_FALSE(shown(hud().coinIngameCointainer));
  EXPECT_FALSE(shown(hud().distanceInGameContainer));
  EXPECT_FALSE(shown(hud().NitrousUiParent));
}

TEST_F(HudTest, EscapeHeldPausesOnce) {
  load();
  frames();
  // The key stays down for the rest of the test, so each later frame sees it held.
  scripted().key_down(nw::Key::Escape);
  frames(5);
  ASSERT_TRUE(hud().pauseflag);
  EXPECT_TRUE(shown(hud().pauseMenu));
  EXPECT_EQ(nw::time_scale(), 0);

  // A second pause while paused would show the panel again.
  hud().pauseMenu->set_active(false);
  frames(30);
  EXPECT_FALSE(shown(hud().pauseMenu));
  // A direct call is refused as well, so the check for an existing pause covers more than the key.
  // The panel hidden by hand above would reappear if it did not.
  hud().PauseGame();
  EXPECT_FALSE(shown(hud().pauseMenu));
}

TEST_F(HudTest, PauseInFlatAndHeadsetMode) {
  struct Case {
    // The flat pause replaces the in-ride groups with its panel; the headset pause shows its own
    // panel and leaves those groups visible.
    int vr;
    bool flat_panel, vr_panel, ride_panels;
  };
  for (const Case c : {Case{0, true, false, false}, Case{1, false, true, true}}) {
    SCOPED_TRACE(c.vr);
    nw::PrefStore::current().set_int("VR", c.vr);
    // The pass before this one ended paused, with the time scale at 0.
    nw::set_time_scale(1);
    load();
    frames();
    // The handler takes the clicked object, so the pause is reached here without simulating a
    // pointer press.
    UIControl::Static->OnClickGG(&obj("btnPause"));
    // No banner and no advertising manager here: the panel still shows at once.
    EXPECT_EQ(shown(hud().pauseMenu), c.flat_panel);
    EXPECT_EQ(shown(hud().pauseMenuVR), c.vr_panel);
    EXPECT_EQ(shown(hud().coinIngameCointainer), c.ride_panels);
    EXPECT_EQ(shown(hud().NitrousUiParent), c.ride_panels);
    EXPECT_EQ(nw::time_scale(), 0);
    EXPECT_EQ(listener(), 0);
    EXPECT_GE(clicks(), 1);
  }
}

TEST_F(HudTest, ResumeGoesBackToTheRide) {
  load();
  frames();
  ASSERT_TRUE(nw::UiModule::press(obj("btnCamera")));  // this one pauses too
  ASSERT_TRUE(hud().pauseflag);
  frames(3);
  ASSERT_TRUE(nw::UiModule::press(*world.find_by_name("Resume")));
  // No frame is stepped after the press: the flag, the time scale, the sound and the panels must
  // all be back by the time it returns.
  EXPECT_FALSE(hud().pauseflag);
  EXPECT_EQ(nw::time_scale(), 1);
  EXPECT_EQ(listener(), 1);
  EXPECT_FALSE(shown(hud().pauseMenu));
  EXPECT_TRUE(shown(hud().coinIngameCointainer));
  EXPECT_TRUE(shown(hud().distanceInGameContainer));
  EXPECT_TRUE(shown(hud().NitrousUiParent));
}

TEST_F(HudTest, LeavingAPauseRestoresTimeAndSound) {
  // Without a banner controller "MainMenu" still restores the time scale;
  // either way out of a pause the sound is back on.
  for (const char* button : {"MainMenu", "Restart"}) {
    SCOPED_TRACE(button);
    load();
    frames();
    hud().PauseGame();
    ASSERT_EQ(listener(), 0);
    ASSERT_TRUE(nw::UiModule::press(*world.find_by_name(button)));
    // Time and sound are restored within the press itself; the scene change is only looked for
    // after the next frame.
    EXPECT_EQ(nw::time_scale(), 1);
    EXPECT_EQ(listener(), 1);
    frames();
    EXPECT_EQ(world.current_scene_name(), std::string(button) == "MainMenu" ? "MainMenu" : "Ride");
  }
}

TEST_F(HudTest, ChangeCameraButtonCyclesTheViewWithoutPausing) {
  load();
  auto& cam = world.create("cam").add<BIKECamera>();
  // Four views make index 3 the last one, so the press below has to wrap round to 0. The camera is
  // added by hand because this small scene has none.
  cam.OffectTypes.resize(4);
  frames();
  BIKECamera::camIndex = 3;
  ASSERT_TRUE(nw::UiModule::press(obj("btnChangeCamera")));
  EXPECT_EQ(BIKECamera::camIndex, 0);
  EXPECT_FALSE(hud().pauseflag);
  EXPECT_EQ(nw::time_scale(), 1);
}

TEST_F(HudTest, BrakeAndNitrousButtonsAreFoundByTheRay) {
  // Tilt steering hides the touch pedals, so only the 3D buttons answer.
  nw::PrefStore::current().set_int("ControlType", 1);
  load();
  frames();
  ASSERT_FALSE(shown(hud().controlButtons));
  NitrousIndicator& gauge = *refs.nitrous;
  // Throws away clicks made so far, so that the exact counts below belong to one press each.
  clicks();

  const glm::vec2 brake = screen_of("BrakeButton");
  scripted().pointer_down(brake);
  frames();
  EXPECT_TRUE(UIControl::isBrakesOn);
  EXPECT_EQ(face(hud().brakeRenderer), hud().brakeButtonTex[1]);
  EXPECT_EQ(clicks(), 1);
  scripted().pointer_up({640, 360});  // anywhere releases the brake
  frames();
  EXPECT_FALSE(UIControl::isBrakesOn);
  EXPECT_EQ(face(hud().brakeRenderer), hud().brakeButtonTex[0]);

  // A meter of exactly 1 only clicks.
  const glm::vec2 nos = screen_of("NitrousButton");
  // The limit is strict: at exactly 1 the press is heard, but nitrous stays off and the button
  // keeps its released face.
  NitrousIndicator::NitrousCount = 1;
  scripted().pointer_down(nos);
  frames();
  EXPECT_FALSE(gauge.isNitrousOn);
  EXPECT_EQ(face(hud().nitrousButtonRenderer), hud().nitrousButton[0]);
  EXPECT_EQ(clicks(), 1);
  scripted().pointer_up(nos);
  frames();

  // With a meter above 1 the press starts nitrous. What ends it is a release over the button:
  // letting go elsewhere only restores the face, so the second press and release below are needed
  // to switch it off.
  NitrousIndicator::NitrousCount = 80;
  scripted().pointer_down(nos);
  frames();
  EXPECT_TRUE(gauge.isNitrousOn);
  EXPECT_EQ(face(hud().nitrousButtonRenderer), hud().nitrousButton[1]);
  scripted().pointer_up({640, 360});  // away from the button: nitrous keeps burning
  frames();
  EXPECT_TRUE(gauge.isNitrousOn);
  EXPECT_EQ(face(hud().nitrousButtonRenderer), hud().nitrousButton[0]);
  scripted().pointer_down(nos);
  frames();
  scripted().pointer_up(nos);
  frames();
  EXPECT_FALSE(gauge.isNitrousOn);
  // Ending nitrous must also put the speed factor back to 1, or the bike would keep its boost.
  EXPECT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);

  // A press that hits nothing does nothing, not even the click.
  clicks();
  scripted().pointer_down({640, 360});
  frames();
  scripted().pointer_up({640, 360});
  frames();
  EXPECT_EQ(clicks(), 0);
}

// The key follows the same strict limit as the 3D button, 1 being too little, but burns only while
// held: releasing N ends it and returns the speed factor to 1.
TEST_F(HudTest, NitrousKeyNeedsAMeterAboveOne) {
  load();
  frames();
  NitrousIndicator& gauge = *refs.nitrous;
  NitrousIndicator::NitrousCount = 1;
  scripted().tap(nw::Key::N);
  frames();
  EXPECT_FALSE(gauge.isNitrousOn);
  frames();

  NitrousIndicator::NitrousCount = 60;
  scripted().key_down(nw::Key::N);
  frames();
  EXPECT_TRUE(gauge.isNitrousOn);
  frames(3);
  scripted().key_up(nw::Key::N);
  frames();
  EXPECT_FALSE(gauge.isNitrousOn);
  EXPECT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
}

TEST_F(HudTest, BrakeKeysHoldTheBrake) {
  load();
  frames();
  // Either key alone must work the brake, so each is pressed and released before the next one.
  for (nw::Key k : {nw::Key::Down, nw::Key::Space}) {
    scripted().key_down(k);
    frames();
    EXPECT_TRUE(UIControl::isBrakesOn);
    EXPECT_EQ(face(hud().brakeRenderer), hud().brakeButtonTex[1]);
    scripted().key_up(k);
    frames();
    EXPECT_FALSE(UIControl::isBrakesOn);
  }
}

// In headset mode the forward and back tilt replaces buttons: z at 0.5 turns nitrous on with the
// brake off, and z at -0.6 swaps the two. "VR" is stored before the load, and no key or pointer is
// used.
TEST_F(HudTest, HeadsetTiltDrivesNitrousAndBrake) {
  nw::PrefStore::current().set_int("VR", 1);
  load();
  frames();
  NitrousIndicator::NitrousCount = 50;
  scripted().set_acceleration({0, 0, 0.5f});
  frames();
  EXPECT_TRUE(refs.nitrous->isNitrousOn);
  EXPECT_FALSE(UIControl::isBrakesOn);
  scripted().set_acceleration({0, 0, -0.6f});
  frames();
  EXPECT_FALSE(refs.nitrous->isNitrousOn);
  EXPECT_TRUE(UIControl::isBrakesOn);
}

TEST_F(HudTest, CloseCallsCountOnceWhileTheMessageShows) {
  load();
  frames();
  // A start value other than 0 shows that the message adds one and prints the new total, 5.
  GamePlayController::overTakes = 4;
  hud().showCoinAwardMessage();
  hud().showCoinAwardMessage();  // still on screen: neither shown nor counted
  EXPECT_EQ(GamePlayController::overTakes, 5);
  EXPECT_EQ(text(hud().coinMessageText), "5");
  EXPECT_TRUE(shown(hud().messageParent));

  // It slides in (1 s), waits 1.5 s and hides itself.
  frames(int(2.4 / kFrame));
  EXPECT_TRUE(shown(hud().messageParent));
  frames(int(0.2 / kFrame));
  EXPECT_FALSE(shown(hud().messageParent));
  // Once the message is gone the next close call counts again, taking the total from 5 to 6.
  hud().showCoinAwardMessage();
  EXPECT_EQ(GamePlayController::overTakes, 6);
}

TEST_F(HudTest, SteeringAndAPedalHeldAtOnce) {
  load();
  frames();
  // With no "ControlType" stored the touch controls are shown, which the rest of this test depends
  // on.
  ASSERT_TRUE(shown(hud().controlButtons));
  btnRace& pedals = *refs.pedals;
  const glm::vec2 steer = centre_of("steeringControl");
  const glm::vec2 gas = centre_of("btnAccelerate");

  // The finger rests for one frame before it moves, so the control has seen the press when the
  // drag arrives.
  scripted().touch_down(1, steer);
  frames();
  // Moving 80 to the left gives half steering, -0.5; the 10 of vertical movement must not affect
  // the axis.
  scripted().touch_move(1, steer + glm::vec2(-80, 10));
  scripted().touch_down(2, gas);
  frames();
  EXPECT_FLOAT_EQ(input().axis("Horizontal"), -0.5f);
  EXPECT_TRUE(pedals.racePressed);

  // Each finger is followed by its own id, so lifting the one on the pedal leaves the steering
  // where it was. Only lifting finger 1 centres the axis.
  scripted().touch_up(2);
  frames();
  EXPECT_FALSE(pedals.racePressed);
  EXPECT_FLOAT_EQ(input().axis("Horizontal"), -0.5f);
  scripted().touch_up(1);
  frames();
  EXPECT_EQ(input().axis("Horizontal"), 0);

  // The brake pedal drives the brake ramp and, through the 3D button under
  // it, the brake effects.
  const glm::vec2 brake = centre_of("btnBrake");
  scripted().touch_down(3, brake);
  frames();
  EXPECT_TRUE(pedals.brakePressed);
  EXPECT_TRUE(UIControl::isBrakesOn);
  scripted().touch_up(3);
  frames();
  EXPECT_FALSE(pedals.brakePressed);

  // A pause panel over the controls keeps new presses off them.
  hud().PauseGame();
  // Uses the same spot that pressed the throttle earlier, so only the pause can account for the
  // press being ignored.
  scripted().touch_down(4, gas);
  frames();
  EXPECT_FALSE(pedals.racePressed);
  scripted().touch_up(4);
  frames();
}

TEST_F(HudTest, ThrottlePedalShowsItsPressedFaceWhileTheThrottleIsOn) {
  load();
  frames();
  nw::Image* img = obj("btnAccelerate").get<nw::Image>();
  ASSERT_NE(img, nullptr);
  // The released face is remembered as the reference that every case is compared with, before and
  // after its press.
  const auto released = img->texture();
  ASSERT_NE(released, nullptr);
  // Held and released directly on the component, since this test is about the face and not about
  // finding the pedal by touch.
  nw::LongPress& gas = *obj("btnAccelerate").get<nw::LongPress>();
  scripted().gamepad_connect("pad");
  struct Case {
    const char* how;
    std::function<void()> press, lift;
  };
  // Three independent sources of throttle must drive the same face; each is lifted again so that
  // the next case starts from the released state.
  const Case cases[] = {
      {"the pedal", [&] { gas.hold(); }, [&] { gas.release(); }},
      {"the Up key", [&] { scripted().key_down(nw::Key::Up); }, [&] { scripted().key_up(nw::Key::Up); }},
      {"pad button 4", [&] { scripted().gamepad_button(btnRace::kPadBothButton, true); },
       [&] { scripted().gamepad_button(btnRace::kPadBothButton, false); }},
  };
  for (const Case& c : cases) {
    c.press();
    frames(2);
    EXPECT_NE(img->texture(), released) << c.how;
    // A missing texture would also differ from the released one, so the check above is not enough
    // alone.
    EXPECT_NE(img->texture(), nullptr) << c.how;
    c.lift();
    frames(20);  // the keyboard ramp of the axis runs down
    EXPECT_EQ(img->texture(), released) << c.how;
  }
}

// ---------------------------------------------------------------- the real ride scene

class RideSceneTest : public ::testing::Test {
 protected:
  // Uses the full scene table, so the ride is looked up by name instead of by a fixed index. If it
  // is missing, the failed assertion ends the set-up before a load with a negative index, and the
  // test body does not run.
  void SetUp() override {
    install_interface_modules(world);
    nwc::register_scenes(world);
    ride = world.scene_index("highWayGameplay");
    ASSERT_GE(ride, 0);
    world.load_scene_now(ride);
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.step_frame(kFrame);
  }
  nw::World world;
  int ride = -1;
};

TEST_F(RideSceneTest, RestartReloadsTheRideWithFreshCounters) {
  frames(30);
  // The reference reads as null once its object is destroyed, which is how the test later proves
  // that the old HUD is gone and not reused.
  nw::Ref<UIControl> first = UIControl::Static;
  ASSERT_NE(first.get(), nullptr);
  // These statics outlive a scene, so each gets a recognisable value: the ride's own counters must
  // be reset by the restart, while the nitrous meter and the camera view must carry over.
  GamePlayController::overTakes = 7;
  GamePlayController::collectedCoinsCounts = 12;
  NitrousIndicator::NitrousCount = 33;
  BIKECamera::camIndex = 1;
  first.get()->PauseGame();
  ASSERT_EQ(nw::time_scale(), 0);
  GamePlayController::isGameEnded = true;  // after the pause: an ended ride cannot be paused

  ASSERT_TRUE(nw::UiModule::press(*world.find_by_name("Restart")));
  // The time scale and the ended flag are reset by the press itself, before any frame runs; the
  // counters are checked after the reload.
  EXPECT_EQ(nw::time_scale(), 1);
  EXPECT_FALSE(GamePlayController::isGameEnded);
  frames(4);  // reloaded at the end of the first; the new bike publishes its place from the third
  EXPECT_EQ(world.current_scene(), ride);
  EXPECT_EQ(first.get(), nullptr);
  ASSERT_NE(UIControl::Static.get(), nullptr);
  EXPECT_FALSE(UIControl::Static->pauseflag);
  EXPECT_EQ(GamePlayController::overTakes, 0);
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 0);
  EXPECT_EQ(GamePlayController::distanceTravelled, 10);  // the start line
  // Process-wide values the next ride inherits.
  EXPECT_GE(NitrousIndicator::NitrousCount, 33);
  EXPECT_EQ(BIKECamera::camIndex, 1);
  EXPECT_EQ(nw::AudioModule::current()->listener_volume(), 1);
}

// Checks that the parts of the real scene have found each other after two frames: coin generation
// is queued, the HUD holds its nitrous particles, the controller knows the end menu, and the
// camera follows the player's bike.
TEST_F(RideSceneTest, TheRideStartsWhenTheHudWakes) {
  frames(2);
  GamePlayController* ctrl = world.find_of_type<GamePlayController>();
  ASSERT_NE(ctrl, nullptr);
  EXPECT_TRUE(ctrl->has_delayed("generateCoins"));  // "OnGameStart" reached the controller
  EXPECT_NE(UIControl::Static->NitrousParticle.get(), nullptr);
  EXPECT_FALSE(UIControl::Static->NitrousParticle->active_self());  // waits for the first nitrous
  EXPECT_EQ(ctrl->gameEndMenu.get(), world.find_any_by_name("gameEndMenu"));
  EXPECT_EQ(BIKECamera::Static->targetTrans.get(), &ctrl->playerObj->transform());
}

TEST_F(RideSceneTest, PauseDoesNothingFromTheEndOfTheRideUntilItsMenuIsGone) {
  struct Case {
    const char* when;
    std::function<void()> end;  // ends the ride
    double wait;                // seconds of play after it
    // Checked before the pause is tried, to prove that the ride really is in the phase the case
    // names, and again afterwards to prove that the pause left it alone.
    float time_scale;           // what the end has set by then
  };
  const Case cases[] = {
      {"the crash's slow motion", [] { nw::world().find_of_type<playerBIKEControl>()->BikeCrashScnarionDynamite(); },
       0.3, 0.5f},
      {"an empty tank before the end menu", [] { playerBIKEControl::bikeFuel = 0; }, 0.6, 1},
      {"the result screen", [] { playerBIKEControl::bikeFuel = 0; }, 3.5, 0},
  };
  for (const Case& c : cases) {
    nw::set_time_scale(1);  // as leaving an ended ride does
    // Each case needs a ride that has not ended, so the scene is loaded afresh and the HUD is
    // fetched again after it.
    world.load_scene_now(ride);
    frames(30);
    UIControl* hud = UIControl::Static.get();
    ASSERT_NE(hud, nullptr) << c.when;
    c.end();
    frames(int(c.wait / kFrame));
    ASSERT_FLOAT_EQ(nw::time_scale(), c.time_scale) << c.when;
    // Both ways into a pause are tried, first the key and then the button's handler.
    nw::Input::current().scripted().key_down(nw::Key::Escape);
    frames(3);
    nw::Input::current().scripted().key_up(nw::Key::Escape);
    hud->OnClickGG(world.find_any_by_name("btnPause"));
    frames(1);
    EXPECT_FALSE(hud->pauseflag) << c.when;
    EXPECT_FALSE(world.find_any_by_name("pauseMenu")->active_in_hierarchy()) << c.when;
    // A pause would set this to 0. On the result screen it is 0 already, so there the flag, the
    // panel and the listener volume are what show that no pause took place.
    EXPECT_FLOAT_EQ(nw::time_scale(), c.time_scale) << c.when;
    EXPECT_EQ(nw::AudioModule::current()->listener_volume(), 1) << c.when << ": the pause mutes";
  }
  // The result screen lands as usual after a crash that was "paused".
  frames(int(2.0 / kFrame));
  EXPECT_TRUE(world.find_any_by_name("gameEndMenu")->active_in_hierarchy());
}

TEST_F(RideSceneTest, KeyRReloadsOnlyWithDeveloperKeys) {
  for (bool dev : {false, true}) {
    // Set before the load, so the whole ride runs under the setting being tested.
    nwg::Settings::devKeys = dev;
    world.load_scene_now(ride);
    frames(10);
    // Two signs of a reload are used: this reference turns null when the old HUD is destroyed, and
    // the 5 coins set below go back to 0. Without developer keys neither may happen.
    nw::Ref<UIControl> before = UIControl::Static;
    GamePlayController::collectedCoinsCounts = 5;
    nw::Input::current().scripted().tap(nw::Key::R);
    frames(3);
    EXPECT_EQ(before.get() == nullptr, dev) << (dev ? "--dev-keys: R reloads the ride" : "R is an ordinary key");
    EXPECT_EQ(GamePlayController::collectedCoinsCounts == 0, dev);
  }
}

}  // namespace
