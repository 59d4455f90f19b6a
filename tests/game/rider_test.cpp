// The rider: configuration, steering, speed, clamp, lean, effects, pickups,
// crashes and the fall, all through the real frame loop.
#include "game/ride/rider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/math/math.h"
#include "engine/physics/physics_world.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tween_module.h"
#include "game/presentation/camera/person_view_switch.h"
#include "game/presentation/camera/ride_camera.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/hud/touch_pedals.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/garage.h"
#include "game/progression/stored_arrays.h"
#include "game/ride/coin.h"
#include "game/ride/gameplay_controller.h"

// Stands in for a traffic vehicle's behaviour: counts the stop message.
class StopRecorder : public nw::Behaviour {
  // The stop message arrives by name, so the method must be registered under the exact string
  // "StopCar". A renamed method can keep working as long as the registered string stays the same.
  NW_COMPONENT(StopRecorder, nw::Behaviour)
 public:
  int stops = 0;
  void StopCar() { ++stops; }
  static void reflect(nw::ClassBuilder<StopRecorder>& b) { b.op("StopCar", &StopRecorder::StopCar); }
};

namespace {

// Frame times in the tests build on this value: 100 frames are 2 seconds at normal time scale, and
// 1 second once a crash has set the scale to 0.5.
constexpr double kStep = 0.02;  // one physics step per frame
using State = playerBIKEControl::playerstates;

// Stores the game time of each event it hears, so the size of the list is the event count and
// differences between entries are delays in game seconds, not frames.
struct Listener : nw::Object {
  std::vector<double> times;
  void on(nw::Object*, const nw::EventArgs&) { times.push_back(nw::game_time()); }
};

// The clip holds 1000 samples per second at a constant 0.1, so the default 10 seconds makes 10000
// samples.
nw::ClipPtr clip(const char* name, float seconds = 10) {
  return nw::make_clip(name, 1000, std::vector<float>(size_t(seconds * 1000), 0.1f));
}

float degrees_between(const glm::quat& a, const glm::quat& b) { return nw::angle_between(a, b); }

// A ride scene: modules, HUD and gauge stand-ins (inactive, so only their
// fields take part), a sound controller, cameras and a bike built from parts.
struct Ride {
  Ride() {
    nw::InputModule::install(w);
    w.add_module<nw::PhysicsWorld>();
    tweens = &w.add_module<nw::TweenModule>();
    audio = &nw::AudioModule::install(w, false);

    auto& hudObj = w.create("HUD");
    // Switched off before the component is added, so the component is never attached to an active
    // object. The gauge below follows the same order.
    hudObj.set_active(false);
    hud = &hudObj.add<UIControl>();
    speedLines = &w.create("SpeedLines");
    speedLines->set_active(false);
    hud->NitrousParticle = speedLines;
    UIControl::Static = hud;
    auto& gaugeObj = w.create("Gauge");
    gaugeObj.set_active(false);
    gauge = &gaugeObj.add<NitrousIndicator>();
    NitrousIndicator::Static = gauge;

    auto& so = w.create("Sounds");
    // The order matters: the brake screech is expected on index 2, and the tests look that source
    // up by its object name "sfx2".
    for (int i = 0; i < 3; ++i) sfx.push_back(&w.create("sfx" + std::to_string(i), &so).add<nw::AudioSource>());
    boost = &w.create("boost", &so).add<nw::AudioSource>();
    sounds = &so.add<SoundController>();
    for (auto* s : sfx) sounds->audioSources.push_back(s);
    sounds->boostAudioControl = boost;
    sounds->BIKECrashSound = clip("crash");
    sounds->BrakeSound = clip("brake");
    sounds->pickUpSound = clip("pickup");
    sounds->dynamiteSound = clip("dynamite");
    sounds->gasPickup = clip("gas");

    mainCam = &w.create("MainCam");
    mainCam->tag = "MainCamera";
    fpsCam = &w.create("FpsCam");
    fpsCam->tag = "FPS";
    explosion = &w.create("Explosion");
    explosion->set_active(false);
  }

  // The bike template's parts, left inactive until ride(); `omit` leaves one
  // component out.
  playerBIKEControl& make_bike(std::string_view omit = {}) {
    bike = &w.create("Bike");
    // Staying inactive lets a test change fields, remove parts or reseed the random generator
    // before the rider's enable and start code reads them.
    bike->set_active(false);
    bike->tag = "Player";
    // The nesting is Bike, BackAnchor, Body, Wheel. The fall moves BackAnchor while the frozen
    // Bike stays put, so the visible parts have to hang below the anchor. The smoke sits directly
    // under the bike, and neither effect is assigned to the rider, which finds both itself.
    back = &w.create("BackAnchor", bike).transform();
    body = &w.create("Body", &back->object()).transform();
    wheel = &w.create("Wheel", &body->object()).transform();
    effect = &w.create("Nitro Effect", &back->object());
    smoke = &w.create("Smoke Trail", bike);
    if (omit != "rigidbody") {
      rb = &bike->add<nw::Rigidbody>();
      rb->use_gravity = false;
    }
    if (omit != "collider") col = &bike->add<nw::BoxCollider>();
    if (omit != "engine audio source") engine = &bike->add<nw::AudioSource>();
    rider = &bike->add<playerBIKEControl>();
    // Starting value only: the stored handling figure replaces it at start when it matches a table
    // entry. Tests therefore read the field back instead of assuming 20.
    rider->turnSpeed = 20;
    // Enabling doubles this, so a ridden bike leans with a tilt of 2.
    rider->tilt = 1;
    // Left and right edge of the road in x. Both entries are needed; a single one is reported as a
    // missing part.
    rider->limits = {-10, 10};
    rider->carBody = body;
    rider->wheelObjs = {wheel};
    // Degrees per second: one 0.02 second step turns the wheel by 360 * 0.02 = 7.2 degrees.
    rider->wheelSpeed = 360;
    rider->backAnchor = back;
    rider->Back_RotationTarget = nw::euler(-20, 0, 0);
    rider->explosionParticle = explosion;
    return *rider;
  }
  // Enable, start and the first live frame.
  void ride() {
    // Builds the default bike unless the test has already made and adjusted its own.
    if (!rider) make_bike();
    bike->set_active(true);
    step();
  }
  void step(int n = 1, double dt = kStep) {
    for (int i = 0; i < n; ++i) w.step_frame(dt);
  }
  // With the default offset the trigger is created right on top of the bike, so the overlap is
  // found by the physics steps that follow. The bike must exist first, because its current
  // position is used.
  nw::SceneObject& pickup(const char* name, const char* tag, float z_ahead = 0) {
    auto& o = w.create(name);
    o.tag = tag;
    o.transform().set_position(bike->transform().position() + glm::vec3(0, 0, z_ahead));
    o.add<nw::BoxCollider>().is_trigger = true;
    return o;
  }
  nw::SceneObject& vehicle() {
    auto& car = w.create("Car");
    car.tag = "trafficCar";
    // Placed a little ahead in the direction of travel, so the bike has to drive into it. Callers
    // then step until the contact happens rather than counting on a fixed frame.
    car.transform().set_position(bike->transform().position() + glm::vec3(0, 0, 1.3f));
    auto& crb = car.add<nw::Rigidbody>();
    // Kinematic and without gravity, so the impact does not push the car and its later rotation
    // comes from the rider's crash handling.
    crb.is_kinematic = true;
    crb.use_gravity = false;
    car.add<nw::BoxCollider>();
    stopper = &car.add<StopRecorder>();
    return car;
  }
  // Steps until the rider has crashed (at most n frames).
  bool until_crashed(int n = 30) {
    // The state is tested before each step, so no frame runs after the crash and the caller sees
    // the scene as the crash frame left it. If the frames run out first, the result is false.
    for (int i = 0; i < n && rider->currentState == State::playerLive; ++i) step();
    return rider->currentState == State::Playerdead;
  }
  // Counts within the events gathered so far, so collect_events() has to run first. A null source
  // accepts a start on whichever source played it.
  size_t starts_of(const char* clip_name, const char* source = nullptr) {
    size_t n = 0;
    for (auto& e : events)
      if (e.clip == clip_name && (!source || e.source == source)) ++n;
    return n;
  }
  // Draining empties the module's own list, so the events are appended here and stay available for
  // several counts.
  void collect_events() {
    auto more = audio->drain_events();
    events.insert(events.end(), more.begin(), more.end());
  }

  // The world owns the objects and components; the raw pointers below merely refer into it and are
  // valid no longer than this Ride.
  nw::World w;
  nw::TweenModule* tweens = nullptr;
  nw::AudioModule* audio = nullptr;
  UIControl* hud = nullptr;
  NitrousIndicator* gauge = nullptr;
  SoundController* sounds = nullptr;
  std::vector<nw::AudioSource*> sfx;
  nw::AudioSource* boost = nullptr;
  nw::SceneObject *speedLines = nullptr, *mainCam = nullptr, *fpsCam = nullptr, *explosion = nullptr;

  nw::SceneObject* bike = nullptr;
  playerBIKEControl* rider = nullptr;
  nw::Rigidbody* rb = nullptr;
  nw::BoxCollider* col = nullptr;
  nw::AudioSource* engine = nullptr;
  nw::Transform *back = nullptr, *body = nullptr, *wheel = nullptr;
  nw::SceneObject *effect = nullptr, *smoke = nullptr;
  StopRecorder* stopper = nullptr;
  std::vector<nw::AudioEvent> events;
};

// Must run before the bike starts, since that is when the figures are read.
void store_figures(int bike, float speed, float brake, float handling) {
  nw::PrefStore::current().set_int("startup", 1);  // keep the catalogue from writing its defaults
  // Bike indices count from 0 but the stored keys count from 1, so bike 0 uses "BikeSpeed1" and
  // bike 3 uses "BikeSpeed4".
  const std::string n = std::to_string(bike + 1);
  StoredArrays::SetFloatArray("BikeSpeed" + n, {speed, 1, 1});
  StoredArrays::SetFloatArray("BikeBrake" + n, {brake, 1, 1});
  StoredArrays::SetFloatArray("BikeHandling" + n, {handling, 1, 1});
}

// ------------------------------------------------------------- configuration

TEST(RiderConfigTest, UpgradeFiguresMapThroughTheTables) {
  // The rows sit on both sides of table steps: brake 0.6 gives 2 but 0.65 gives 3, and speed 0.5
  // gives 5.0 but 0.55 gives 5.2. The row for bike 3 shows that the index selects the matching
  // stored keys.
  struct Case {
    int bike;
    float speed, brake, handling;
    float speedMax, brakeMax, turn;
  } cases[] = {
      {0, 0.5f, 0.65f, 0.2f, 5.0f, 3.0f, 22},
      {0, 0.55f, 0.8f, 0.25f, 5.2f, 4.0f, 24},
      {0, 1.0f, 0.6f, 0.5f, 6.2f, 2.0f, 25},
      {3, 0.9f, 1.0f, 0.7f, 6.0f, 4.0f, 26},
      // above 1.0 nothing matches: the template's values stay
      {0, 1.01f, 1.01f, 1.01f, 9.0f, 8.0f, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " brake " << c.brake << " handling " << c.handling);
    BIKESelection::BIKEIndex = c.bike;
    store_figures(c.bike, c.speed, c.brake, c.handling);
    Ride r;
    auto& rider = r.make_bike();
    // These values appear in no table result above, so a figure that matches nothing is recognised
    // by 9, 8 and 99 surviving the start.
    rider.bikeSpeedMax = 9;
    rider.brakeMax = 8;
    rider.turnSpeed = 99;
    r.ride();
    EXPECT_FLOAT_EQ(rider.bikeSpeedMax, c.speedMax);
    EXPECT_FLOAT_EQ(rider.brakeMax, c.brakeMax);
    EXPECT_FLOAT_EQ(rider.turnSpeed, c.turn);
    // Start also publishes the speed and brake maxima to the pedals' static fields, which must
    // agree with the rider's own, including when the template values stay.
    EXPECT_FLOAT_EQ(btnRace::bikeSpeedMax, c.speedMax);
    EXPECT_FLOAT_EQ(btnRace::bikeBrakeMax, c.brakeMax);
  }
}

TEST(RiderConfigTest, StartReadsControlTypeAndCamera) {
  nw::PrefStore::current().set_int("ControlType", 1);
  Ride r;
  // The camera script is added before the ride begins, because the rider looks it up while
  // starting.
  auto& cam = r.mainCam->add<BIKECamera>();
  r.ride();
  EXPECT_EQ(r.rider->ControlType, 1);
  EXPECT_EQ(r.rider->_BikeCameraScript.get(), &cam);
  EXPECT_EQ(playerBIKEControl::bikeFuel, 100);
}

TEST(RiderConfigTest, FallSideFollowsTheDraw) {
  // Find a seed for each draw -4..3, then let the enable step draw with it.
  for (int want = -4; want <= 3; ++want) {
    SCOPED_TRACE(want);
    // The search uses a separate generator, so it does not disturb the world's one. The upper
    // bound of range is exclusive, which is why 3 is the largest draw looked for.
    uint64_t seed = 1;
    while (nw::Random(seed).range(-4, 4) != want) ++seed;
    Ride r;
    r.make_bike();
    // Reseeded after the bike is built and right before enabling, so the enable step takes the
    // first number of the sequence. Another draw in between would shift the result.
    r.w.random().reseed(seed);
    r.bike->set_active(true);
    // Draws 1, 2 and 3 give +1 and the other five, zero included, give -1, so the two sides are
    // not equally likely.
    EXPECT_EQ(r.rider->rotateDir, want >= 1 ? 1.0f : -1.0f);
  }
}

TEST(RiderConfigTest, EnablingTwiceDoublesTiltTwiceAndFindsEffects) {
  Ride r;
  r.make_bike().tilt = 1.5f;
  r.ride();
  EXPECT_EQ(r.rider->tilt, 3.0f);
  EXPECT_EQ(r.rider->particleParent.get(), r.effect);
  EXPECT_EQ(r.rider->smokeTrail.get(), r.smoke);
  EXPECT_EQ(r.rider->thisTrans.get(), &r.bike->transform());
  // The doubling applies to the current value and is not undone on disable: 1.5 becomes 3 on the
  // first enable and 6 on the second.
  r.rider->set_enabled(false);
  r.rider->set_enabled(true);
  EXPECT_EQ(r.rider->tilt, 6.0f);
}

// ------------------------------------------------------------- live step

TEST(RiderLiveTest, SteeringInputByControlType) {
  const float z = std::sqrt(1 - 0.3f * 0.3f);  // unit vectors: x is the normalised component
  const float z2 = std::sqrt(1 - 0.02f * 0.02f);
  // For tilt, the component moves 1/600 of the way toward 1 on its own side and is then doubled:
  // 0.3 + 0.7 / 600 = 0.30117, giving 0.60233. 1/600 is a tenth of the 1/60 second frame stepped
  // below. At 0.02 there is no pull, so the result is exactly twice the input.
  struct Case {
    const char* what;
    int control;
    glm::vec3 accel;
    float axis;
    float x;
  } cases[] = {
      {"touch uses the axis as is", 2, {0.3f, 0, -z}, 0.5f, 0.5f},
      {"tilt is pulled toward the side", 1, {0.3f, 0, -z}, 0.5f, 2 * (0.3f + 0.7f / 600)},
      {"tilt pull is symmetric", 1, {-0.3f, 0, -z}, 0, -2 * (0.3f + 0.7f / 600)},
      {"tilt at the dead-zone edge is only doubled", 1, {0.02f, 0, -z2}, 0, 0.04f},
      {"tilt with no acceleration", 1, {0.000001f, 0, 0}, 0, 0},
      {"unknown control type cannot steer", 0, {0.3f, 0, -z}, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nw::PrefStore::current().set_int("ControlType", c.control);
    Ride r;
    // Fetched after the Ride is built, because its constructor installs the input module.
    auto& dev = nw::Input::current().scripted();
    dev.set_acceleration(c.accel);
    // The axis is held in the tilt rows as well, which proves that tilt control ignores it.
    dev.hold_axis("Horizontal", c.axis);
    r.ride();
    r.step(1, 1.0 / 60);
    // Sideways velocity is input times turnSpeed, so dividing by turnSpeed recovers the input
    // whatever handling figure was loaded.
    EXPECT_NEAR(r.rb->velocity().x / r.rider->turnSpeed, c.x, 2e-5);
  }
}

TEST(RiderLiveTest, ForwardSpeedFromThrottleNitrousBrakeAndHandling) {
  // Speed is V * M * turnSpeed / B. Handling 1.0 loads a turnSpeed of 26, so 6.2 * 26 = 161.2;
  // nitrous at 1.4 raises it to 225.68 and a brake value of 4 cuts it to 40.3. Handling 0.2 loads
  // 22, giving 22 at V = 1.
  struct Case {
    float handling, V, M, B, speed;
  } cases[] = {
      {1.0f, 6.2f, 1.0f, 1.0f, 161.2f},
      {1.0f, 6.2f, 1.4f, 1.0f, 225.68f},
      {1.0f, 6.2f, 1.0f, 4.0f, 40.3f},
      {0.2f, 1.0f, 1.0f, 1.0f, 22.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "V " << c.V << " M " << c.M << " B " << c.B);
    store_figures(0, 1.0f, 1.0f, c.handling);
    Ride r;
    r.make_bike();
    // Enabled directly instead of through ride(), which would also run a frame before the values
    // below are in place.
    r.bike->set_active(true);
    playerBIKEControl::isDoubleSpeed = c.M;  // the gauge's job while nitrous burns
    btnRace::bikeSpeedValue = c.V;
    btnRace::bikeBrakeValue = c.B;
    r.step();
    EXPECT_NEAR(r.rb->velocity().z, c.speed, 1e-3);
    EXPECT_EQ(playerBIKEControl::CurrentBikeSpeed, 0) << "last frame's velocity";
    r.step();
    EXPECT_NEAR(playerBIKEControl::CurrentBikeSpeed, c.speed, 1e-3);
    // Two frames have run, but the published position shows one step of travel: 161.2 * 0.02 =
    // 3.224 in the first row.
    EXPECT_NEAR(playerBIKEControl::thisPosition.z, c.speed * kStep, 1e-3);
  }
}

TEST(RiderLiveTest, ClampPutsBikeBackOnTheRoadAtHeightZero) {
  Ride r;
  r.ride();
  for (float x : {15.0f, -12.0f}) {
    // Outside the limits on either side and above the road, so one frame has to correct both x and
    // y while z keeps advancing.
    r.bike->transform().set_position({x, 3, 5});
    r.step();
    const glm::vec3 p = r.bike->transform().position();
    EXPECT_EQ(p.x, x > 0 ? 10.0f : -10.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_GT(p.z, 5.0f);
  }
}

TEST(RiderLiveTest, LeanRoundsToTenthsAndIsOffInView2) {
  // Halves round to the even tenth: 0.25 becomes 0.2 but 0.75 becomes 0.8. Ordinary rounding up
  // would fail the first and third rows.
  struct Case {
    float axis;
    int camIndex;
    float lean;
  } cases[] = {{0.25f, 3, 0.2f}, {0.75f, 3, 0.8f}, {-0.25f, 3, -0.2f}, {0.75f, 2, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "axis " << c.axis << " view " << c.camIndex);
    BIKECamera::camIndex = c.camIndex;
    Ride r;
    nw::Input::current().scripted().hold_axis("Horizontal", c.axis);
    r.ride();
    // For the second row this is 0.8 * 2 * -8 = -12.8 degrees about z. The single frame inside
    // ride() already reaches it, so the lean is set outright and not eased in.
    const float angle = c.lean * r.rider->tilt * -8;  // tilt 2 after the enable step
    EXPECT_LT(degrees_between(r.body->rotation(), nw::angle_axis(angle, {0, 0, 1})), 0.01f);
  }
}

TEST(RiderLiveTest, WheelsSpinAndEnginePitchFollowsThrottle) {
  Ride r;
  r.ride();
  const glm::quat before = r.wheel->local_rotation();
  r.step();
  // The spin is multiplied on the right, so it turns about the wheel's own x axis and adds to the
  // rotation it already had.
  EXPECT_LT(degrees_between(r.wheel->local_rotation(), before * nw::angle_axis(-7.2f, {1, 0, 0})), 0.01f);
  for (auto [V, pitch] : {std::pair{0.3f, 0.1f}, {3.0f, 0.5f}, {7.0f, 0.9f}}) {
    btnRace::bikeSpeedValue = V;
    r.step();
    EXPECT_FLOAT_EQ(r.engine->pitch(), pitch);
  }
}

TEST(RiderLiveTest, BrakeShowsSmokeAndFadesTheScreechOnSource2) {
  Ride r;
  r.sounds->BrakeSound = clip("brake", 30);
  r.ride();
  r.collect_events();
  EXPECT_FALSE(r.smoke->active_self());
  UIControl::isBrakesOn = true;
  std::vector<float> volumes;
  // The screech is started anew in each braking frame, hence 30 starts, and its volume drops by
  // 0.05 each time: 0.95 after the first frame, 0.05 after the 19th and silent from the 20th.
  for (int i = 0; i < 30; ++i) {
    r.step();
    volumes.push_back(r.sfx[2]->volume());
  }
  r.collect_events();
  EXPECT_EQ(r.starts_of("brake", "sfx2"), 30u);
  EXPECT_EQ(r.starts_of("brake"), 30u);
  EXPECT_NEAR(volumes[0], 0.95f, 1e-5);
  EXPECT_NEAR(volumes[1], 0.90f, 1e-5);
  EXPECT_NEAR(volumes[18], 0.05f, 1e-4);
  EXPECT_LE(volumes[19], 1e-5f) << "silent from the 20th frame";
  // The running volume is not stopped at zero: 1 - 30 * 0.05 = -0.5. Releasing the brake puts it
  // back to 1, so the next braking frame begins at 0.95 again.
  EXPECT_NEAR(SoundController::_tempVol, -0.5f, 1e-4);
  EXPECT_TRUE(r.smoke->active_self());
  EXPECT_EQ(r.hud->neddleIndex, 1);

  UIControl::isBrakesOn = false;
  r.step();
  EXPECT_EQ(SoundController::_tempVol, 1.0f);
  EXPECT_LE(r.sfx[2]->volume(), 0.0f) << "source 2 keeps its volume until the next braking frame";
  EXPECT_FALSE(r.smoke->active_self());
  UIControl::isBrakesOn = true;
  r.step();
  EXPECT_NEAR(r.sfx[2]->volume(), 0.95f, 1e-5);
}

TEST(RiderLiveTest, NitrousShowsAndHidesItsEffects) {
  Ride r;
  r.ride();
  EXPECT_FALSE(r.effect->active_self());
  EXPECT_FALSE(r.boost->enabled());
  // The rider reads this flag from the gauge in its own frame, so a step must follow before the
  // effects change.
  r.gauge->isNitrousOn = true;
  r.step();
  EXPECT_TRUE(r.effect->active_self());
  EXPECT_TRUE(r.boost->enabled());
  EXPECT_TRUE(r.speedLines->active_self());
  EXPECT_EQ(r.hud->neddleIndex, 2);
  EXPECT_TRUE(r.rider->isUsingNitrous);
  EXPECT_EQ(r.rider->back_currentRotation, r.rider->Back_RotationTarget);

  r.gauge->isNitrousOn = false;
  r.step();
  EXPECT_FALSE(r.effect->active_self());
  EXPECT_FALSE(r.boost->enabled());
  EXPECT_FALSE(r.rider->isUsingNitrous);
  EXPECT_EQ(r.rider->back_currentRotation, glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(r.speedLines->active_self()) << "hiding leaves the HUD's effect and needle alone";
  EXPECT_EQ(r.hud->neddleIndex, 2);
}

TEST(RiderLiveTest, BackAnchorTiltFollowsViewAndCameraMode) {
  // The target rotation and the anchor's movement are checked separately, because first person
  // stops just the movement while view 2 stops both.
  struct Case {
    bool fps;
    int view;
    bool target_set, anchor_moves;
  } cases[] = {
      {false, 3, true, true},
      {true, 3, true, false},    // first person: the anchor keeps its rotation, the target still changes
      {false, 2, false, false},  // view 2: no nitrous tilt at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fps " << c.fps << " view " << c.view);
    CameraModes::fpsmode = c.fps;
    BIKECamera::camIndex = c.view;
    Ride r;
    r.ride();
    r.gauge->isNitrousOn = true;
    r.step();  // the target is set after this frame's blend
    EXPECT_EQ(r.rider->back_currentRotation == r.rider->Back_RotationTarget, c.target_set);
    const glm::quat before = r.back->rotation();
    r.step();
    // One frame covers 4 percent of the way to the target. From level to -20 degrees that is about
    // 0.8 degrees, comfortably above the 0.5 demanded below.
    const glm::quat expected = c.anchor_moves ? nw::nlerp(before, r.rider->Back_RotationTarget, 0.04f) : before;
    EXPECT_LT(degrees_between(r.back->rotation(), expected), 1e-3f);
    if (c.anchor_moves) { EXPECT_GT(degrees_between(r.back->rotation(), before), 0.5f); }
  }
}

// ------------------------------------------------------------- pickups

TEST(RiderPickupTest, EachPickupByTagOrName) {
  // A name holding both words counts as a magnet and gives no nitrous. Fuel goes from 100 to 110,
  // so a full tank does not cap it.
  struct Case {
    const char* name;
    const char* tag;
    float fuel, nitrous;
    size_t magnet_on;
    const char* sound;  // nullptr: none
    bool destroyed;
  } cases[] = {
      {"Magnet", "", 100, 0, 1, "pickup", true},
      {"MagnetInstantNitrous", "", 100, 0, 1, "pickup", true},  // first match only
      {"InstantNitrous", "", 100, 30, 0, "pickup", true},
      {"Can", "Fuel", 110, 0, 0, "gas", true},
      {"Rock", "Untagged", 100, 0, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ride r;
    Listener on;
    playerBIKEControl::switchOnMagnetPower.subscribe(on, &Listener::on);
    r.ride();
    r.collect_events();
    // Sounds from the start of the ride are dropped, so the count below covers the pickup alone.
    r.events.clear();
    auto& p = r.pickup(c.name, c.tag);
    // The handle is taken while the object exists; looking it up later yields null once the object
    // is destroyed, where the reference would dangle.
    const nw::Handle h = p.handle();
    r.step(2);
    r.collect_events();
    EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, c.fuel);
    EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, c.nitrous);
    EXPECT_EQ(on.times.size(), c.magnet_on);
    EXPECT_EQ(r.rider->has_delayed("EndMagnetPower"), c.magnet_on > 0);
    EXPECT_EQ(r.events.size(), c.sound ? 1u : 0u);
    if (c.sound && !r.events.empty()) { EXPECT_EQ(r.events[0].clip, c.sound); }
    EXPECT_EQ(nw::ObjectTable::get(h) == nullptr, c.destroyed);
    // The event and both counters are static and outlast this round's Ride and listener, so they
    // are put back by hand before the next row.
    playerBIKEControl::switchOnMagnetPower.clear();
    NitrousIndicator::NitrousCount = 0;
    playerBIKEControl::bikeFuel = 100;
  }
}

TEST(RiderPickupTest, CoinFliesToBikeAndCountsOnce) {
  Ride r;
  r.ride();
  auto& coin = r.pickup("Coin", "coin");
  // Deactivated while the component is added and disabled, so the coin's own behaviour does not
  // start and move it during the test.
  coin.set_active(false);
  auto& cc = coin.add<coinControl>();
  cc.set_enabled(false);  // only its flag matters here
  coin.set_active(true);
  r.step(3);
  EXPECT_TRUE(cc.moveToPlayer);
  EXPECT_EQ(coin.get<nw::Collider>(), nullptr) << "the collider goes so it cannot be collected twice";
  // Unlike the other pickups the coin is not destroyed on contact; it is flagged to fly to the
  // bike, and losing its collider keeps the count at 1 over the three steps.
  EXPECT_FALSE(coin.pending_destroy());
  EXPECT_EQ(GamePlayController::collectedCoinsCounts, 1);
}

TEST(RiderPickupTest, DynamitesChainExplosionsAndTheLargestCrashes) {
  Ride r;
  Listener ended;
  playerBIKEControl::gameEnded.subscribe(ended, &Listener::on);
  r.ride();
  playerBIKEControl::bikeFuel = 40;

  // The number in the tag is the fuel lost: 40 - 25 = 15, then 15 - 50 = -35. Explosion positions
  // are compared with a copy taken beforehand, since the dynamite itself may be gone by then.
  auto& small = r.pickup("D1", "Dynamite25", 0.0f);
  const glm::vec3 at1 = small.transform().position();
  r.step(2);
  // After a blast the rider's field points at the new clone and no longer at the template, so it
  // is read again after each one.
  nw::SceneObject* boom1 = r.rider->explosionParticle.get();
  ASSERT_NE(boom1, r.explosion);
  ASSERT_NE(boom1, nullptr);
  EXPECT_EQ(boom1->transform().position(), at1);
  EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, 15);
  boom1->layer = 7;  // marks the clone, so the next one shows where it came from

  auto& medium = r.pickup("D2", "Dynamite50", 0.0f);
  const glm::vec3 at2 = medium.transform().position();
  r.step(2);
  nw::SceneObject* boom2 = r.rider->explosionParticle.get();
  ASSERT_NE(boom2, boom1);
  EXPECT_EQ(boom2->layer, 7) << "cloned from the previous explosion";
  EXPECT_EQ(boom2->transform().position(), at2);
  EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, -35) << "fuel is not clamped";
  // Fuel below zero does not by itself end the ride here; the crash comes with the largest
  // dynamite.
  EXPECT_EQ(r.rider->currentState, State::playerLive);
  EXPECT_TRUE(ended.times.empty());

  r.pickup("D3", "Dynamite100", 0.0f);
  r.step(2);
  r.collect_events();
  EXPECT_NE(r.rider->explosionParticle.get(), boom2);
  EXPECT_EQ(r.rider->currentState, State::Playerdead);
  EXPECT_EQ(ended.times.size(), 1u);
  EXPECT_TRUE(GamePlayController::isGameEnded);
  EXPECT_EQ(nw::time_scale(), 0.5f);
  EXPECT_FALSE(r.col->enabled());
  EXPECT_EQ(r.engine->pitch(), 0.5f);
  EXPECT_EQ(r.rb->constraints, nw::FreezeAll);
  EXPECT_EQ(r.starts_of("dynamite"), 3u);
  EXPECT_EQ(r.starts_of("crash"), 1u);
  EXPECT_EQ(r.tweens->count(*r.fpsCam, nw::TweenKind::Shake), 1);
}

TEST(RiderPickupTest, MagnetTimeAddsOwnedMagnets) {
  // A magnet lasts 3 seconds plus one for each magnet owned, so owning 2 gives 5.
  for (auto [owned, seconds] : {std::pair{0, 3.0}, {2, 5.0}}) {
    SCOPED_TRACE(owned);
    nw::PrefStore::current().set_int("MagnetCount", owned);
    Ride r;
    Listener on, off;
    playerBIKEControl::switchOnMagnetPower.subscribe(on, &Listener::on);
    playerBIKEControl::switchOFFMagnetPower.subscribe(off, &Listener::on);
    r.ride();
    r.pickup("Magnet", "");
    // The limit of 400 frames is 8 seconds, longer than the 5 expected, so a missing switch-off
    // ends in a failed check and not an endless loop.
    for (int i = 0; i < 400 && off.times.empty(); ++i) r.step();
    ASSERT_EQ(on.times.size(), 1u);
    ASSERT_EQ(off.times.size(), 1u);
    EXPECT_NEAR(off.times[0] - on.times[0], seconds, kStep + 1e-6);  // due within the frame
    playerBIKEControl::switchOnMagnetPower.clear();
    playerBIKEControl::switchOFFMagnetPower.clear();
  }
}

TEST(RiderPickupTest, TwoMagnetsTwoSecondsApartSwitchOffAfterTheFirstRunsOut) {
  Ride r;
  Listener on, off;
  playerBIKEControl::switchOnMagnetPower.subscribe(on, &Listener::on);
  playerBIKEControl::switchOFFMagnetPower.subscribe(off, &Listener::on);
  r.ride();
  r.pickup("Magnet", "");
  r.step(2);
  ASSERT_EQ(on.times.size(), 1u);
  // Together with the two frames above this makes 100 frames, or 2 seconds, between the magnets.
  r.step(100 - 2);
  r.pickup("Magnet", "");
  r.step(2);
  ASSERT_EQ(on.times.size(), 2u);
  EXPECT_NEAR(on.times[1] - on.times[0], 2.0, 0.021);
  // Four more seconds cover both ends. The second magnet does not extend the first one's timer, so
  // the first switch-off comes 1 second after the second pickup and the second event follows
  // later.
  r.step(200);
  ASSERT_EQ(off.times.size(), 2u) << "each magnet schedules its own end";
  EXPECT_NEAR(off.times[0] - on.times[0], 3.0, kStep + 1e-6);
  EXPECT_NEAR(off.times[0] - on.times[1], 1.0, kStep + 1e-6);
}

// ------------------------------------------------------------- crashes

TEST(RiderCrashTest, TrafficContactEndsTheRide) {
  // First person shakes the FPS camera and third person the main one. With the VR setting on there
  // is no shake, even in first person.
  struct Case {
    bool fps;
    int vr;
    const char* shaken;  // nullptr: no shake
  } cases[] = {{true, 0, "FpsCam"}, {false, 0, "MainCam"}, {true, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fps " << c.fps << " vr " << c.vr);
    CameraModes::fpsmode = c.fps;
    nw::PrefStore::current().set_int("VR", c.vr);
    btnRace::bikeSpeedValue = 1;  // the previous case's crash left it at 0
    GamePlayController::isGameEnded = false;
    Ride r;
    Listener ended;
    playerBIKEControl::gameEnded.subscribe(ended, &Listener::on);
    r.ride();
    r.gauge->isNitrousOn = false;
    auto& car = r.vehicle();
    ASSERT_TRUE(r.until_crashed());
    r.collect_events();

    EXPECT_EQ(ended.times.size(), 1u);
    EXPECT_TRUE(GamePlayController::isGameEnded);
    EXPECT_EQ(nw::time_scale(), 0.5f);
    EXPECT_EQ(btnRace::bikeSpeedValue, 0.0f);
    EXPECT_EQ(r.rider->turnSpeed, 0.0f);
    EXPECT_EQ(r.rider->wheelSpeed, 0.0f);
    // The nitrous multiplier returns to its neutral value, so a crash during a boost leaves no
    // extra speed behind in the static field.
    EXPECT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
    EXPECT_EQ(r.rb->velocity(), glm::vec3(0));
    EXPECT_EQ(r.rb->constraints, nw::FreezeAll);
    EXPECT_FALSE(r.col->enabled());
    EXPECT_EQ(r.engine->pitch(), 0.5f);
    EXPECT_FALSE(r.boost->enabled());
    EXPECT_EQ(r.starts_of("crash"), 1u);
    EXPECT_EQ(r.stopper->stops, 1);
    const std::string shaken = c.shaken ? c.shaken : "";
    EXPECT_EQ(r.tweens->count(*r.fpsCam, nw::TweenKind::Shake), shaken == "FpsCam" ? 1 : 0);
    EXPECT_EQ(r.tweens->count(*r.mainCam, nw::TweenKind::Shake), shaken == "MainCam" ? 1 : 0);

    // One plain fall step, no second one.
    EXPECT_FALSE(r.rider->isbikefalldown);
    EXPECT_FALSE(r.rider->has_delayed("bringBikeToGround"));
    const glm::vec3 P = r.bike->transform().position();
    // This is the +1 or -1 drawn at enable. It mirrors the sideways shift, the yaw and the roll of
    // the fall, but not the 40 units forward.
    const float d = r.rider->rotateDir;

    // Nothing else registers once the collider is off.
    r.pickup("Can", "Fuel");
    r.step(220);  // 2.2 s of game time at half speed
    EXPECT_FLOAT_EQ(playerBIKEControl::bikeFuel, 100);
    EXPECT_EQ(r.bike->transform().position(), P) << "frozen";

    const glm::quat turned = car.transform().rotation();
    bool matches = false;
    // The turn is picked at random among three angles, so a match with one of them is enough.
    for (int k = -1; k <= 1; ++k) matches |= degrees_between(turned, nw::euler(0, k * 25.0f, 0)) < 0.01f;
    EXPECT_TRUE(matches) << "the hit vehicle turns to -25, 0 or +25 degrees";

    // The fall is played on the back anchor. The bike object itself is frozen at P, which is why
    // the resting place is measured from there.
    const glm::vec3 end = r.back->position();
    EXPECT_NEAR(end.x, P.x + d * 10, 1e-3);
    EXPECT_NEAR(end.y, P.y, 1e-3);
    EXPECT_NEAR(end.z, P.z + 40, 1e-3);
    EXPECT_LT(degrees_between(r.back->rotation(), nw::euler(0, d * 50, d * 70)), 0.01f);
    playerBIKEControl::gameEnded.clear();
  }
}

TEST(RiderCrashTest, NitrousCrashFlipsThenTopplesThreeTenthsLater) {
  Ride r;
  r.ride();
  r.gauge->isNitrousOn = true;
  r.step();
  r.vehicle();
  ASSERT_TRUE(r.until_crashed());
  const double crashed = nw::game_time();
  // The flag is still up at the crash and selects the two-part fall: a flip first, then the
  // delayed bringBikeToGround. The plain crash schedules no such call.
  EXPECT_TRUE(r.rider->isUsingNitrous);
  EXPECT_TRUE(r.rider->has_delayed("bringBikeToGround"));
  const glm::vec3 P = r.bike->transform().position();
  const float d = r.rider->rotateDir;

  // A negative time means the second part has not begun.
  double again = -1;
  float highest = -1e9f;
  for (int i = 0; i < 100 && again < 0; ++i) {
    r.step();
    highest = std::max(highest, r.back->position().y);
    // The flag has to be looked for after each frame, because the next fall step lowers it again
    // and a later check would miss it.
    if (r.rider->isbikefalldown) again = nw::game_time();
  }
  ASSERT_GE(again, 0) << "bringBikeToGround never ran";
  // Measured in game time. At half speed a frame is 0.01 seconds, so 0.3 takes about 30 frames and
  // the tolerance is roughly one frame.
  EXPECT_NEAR(again - crashed, 0.3, 0.011);
  EXPECT_GT(highest, P.y + 1) << "the flip lifts the bike";
  EXPECT_FALSE(r.rider->isUsingNitrous);
  r.step();
  EXPECT_FALSE(r.rider->isbikefalldown) << "the plain fall step ran";
  // Five seconds of game time let the fall finish, and it must end in the same resting pose as the
  // crash without nitrous.
  r.step(500);
  EXPECT_NEAR(r.back->position().x, P.x + d * 10, 1e-3);
  EXPECT_NEAR(r.back->position().y, P.y, 1e-3);
  EXPECT_NEAR(r.back->position().z, P.z + 40, 1e-3);
  EXPECT_LT(degrees_between(r.back->rotation(), nw::euler(0, d * 50, d * 70)), 0.01f);
}

// ------------------------------------------------------------- template checks

TEST(RiderTemplateTest, MissingPartsAreNamed) {
  // Parts that are fields or children are broken after building. Components cannot be handled that
  // way here, so a null function means the part's name is passed to make_bike() to leave it out.
  // The empty name is the complete bike.
  struct Case {
    const char* part;
    void (*breakit)(Ride&);
  } cases[] = {
      {"", [](Ride&) {}},
      {"smokeTrail", [](Ride& r) { r.smoke->set_active(false); }},
      {"backAnchor", [](Ride& r) { r.rider->backAnchor.reset(); }},
      {"carBody", [](Ride& r) { r.rider->carBody.reset(); }},
      {"wheelObjs", [](Ride& r) { r.rider->wheelObjs.clear(); }},
      {"limits", [](Ride& r) { r.rider->limits = {-10}; }},
      {"rigidbody", nullptr},
      {"collider", nullptr},
      {"engine audio source", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    Ride r;
    r.make_bike(c.breakit ? std::string_view{} : std::string_view(c.part));
    if (c.breakit) c.breakit(r);
    // Runs on the inactive bike, before enable or start, so a template can be checked without
    // riding it. A smoke trail that is merely inactive counts as missing.
    const auto missing = playerBIKEControl::missing_parts(*r.bike);
    if (*c.part == 0) {
      EXPECT_TRUE(missing.empty());
    } else {
      ASSERT_EQ(missing.size(), 1u);
      EXPECT_EQ(missing[0], c.part);
    }
  }
}

TEST(RiderTemplateTest, BareRiderRidesWithoutItsParts) {
  Ride r;
  auto& bare = r.w.create("Bare");
  auto& rider = bare.add<playerBIKEControl>();
  // Eight is the full set of names in the table above.
  EXPECT_EQ(playerBIKEControl::missing_parts(bare).size(), 8u);
  // Nitrous and brakes are both on, so the frames below also go through the effect code with no
  // effects, sounds or anchor to act on.
  r.gauge->isNitrousOn = true;
  UIControl::isBrakesOn = true;
  CameraModes::fpsmode = false;
  bare.transform().set_position({1, 2, 3});
  r.step(5);
  // Without a rigidbody nothing drives the rider, and without limits the clamp does not apply, so
  // even the height of 2 is kept.
  EXPECT_EQ(playerBIKEControl::thisPosition, glm::vec3(1, 2, 3));
  // Called directly, as there is no collider to bring about a crash. The steps after it run the
  // dead state without a back anchor.
  rider.BikeCrashScnarionDynamite();
  r.step(5);
  EXPECT_EQ(rider.currentState, State::Playerdead);
}

}  // namespace
