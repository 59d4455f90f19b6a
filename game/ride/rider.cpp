/*
 * Drives the player's bike from input to crash. The lifecycle methods cache its parts and turn the
 * garage's upgrade figures into speed, brake and handling values; update() then runs either the
 * live step or the fall. The live step publishes position and speed in process-wide values that
 * the ride controller reads, and writes the rigidbody's velocity from steering and pedals.
 * Triggers are sorted by tag or name into pickups and dynamite. A vehicle hit and the strongest
 * dynamite share crash_common(), which raises gameEnded before the state turns to Playerdead,
 * after which the fall is played by tweens on backAnchor.
 */
#include "game/ride/rider.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"
#include "engine/tween/tween_module.h"
#include "game/presentation/camera/person_view_switch.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/hud/touch_pedals.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/garage.h"
#include "game/ride/coin.h"
#include "game/ride/gameplay_controller.h"

namespace {

constexpr const char* kStateNames[] = {"playerLive", "Playerdead"};

// Upgrade figure -> value: the first row whose bound is >= the figure. A
// figure above the last bound matches nothing and keeps the old value.
struct Row {
  float bound, value;
};
// Bounds must rise within each table because the first match wins. A speed figure of 0.65 passes
// 0.5 and 0.6 and stops at 0.7, giving 5.5; as a brake figure it gives 3.0.
constexpr Row kSpeedRows[] = {{0.5f, 5.0f}, {0.6f, 5.2f}, {0.7f, 5.5f}, {0.8f, 5.8f}, {0.9f, 6.0f}, {1.0f, 6.2f}};
constexpr Row kBrakeRows[] = {{0.6f, 2.0f}, {0.7f, 3.0f}, {1.0f, 4.0f}};
constexpr Row kHandlingRows[] = {{0.2f, 22.0f}, {0.3f, 24.0f}, {0.5f, 25.0f}, {1.0f, 26.0f}};

// Only the first number of the triple counts. An empty triple also leaves the old value in place.
template <size_t N>
void map_figure(const std::vector<float>& triple, const Row (&rows)[N], float& out) {
  if (triple.empty()) return;
  for (const Row& r : rows)
    if (triple[0] <= r.bound) {
      out = r.value;
      return;
    }
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

constexpr float kBackAnchorBlend = 0.04f;  // per frame, deliberately not scaled by Δt
// Share of the normalised sideways reading, not degrees.
constexpr float kTiltDeadZone = 0.02f;
constexpr float kBrakeFadeStep = 0.05f;
constexpr float kLeanDegrees = -8.0f;
constexpr float kCrashTimeScale = 0.5f;
constexpr float kCrashPitch = 0.5f;

// Depth-first over active nodes, the root included.
void find_effects(nw::SceneObject& o, nw::Ref<nw::SceneObject>& effect, nw::Ref<nw::SceneObject>& smoke) {
  // An inactive node hides its whole subtree from the search.
  if (!o.active_in_hierarchy()) return;
  // Later matches overwrite earlier ones, so the last node in the walk wins; with no match the
  // reference keeps what it had.
  if (contains(o.name, "Effect")) effect = &o;
  if (contains(o.name, "Smoke Trail")) smoke = &o;
  for (nw::Transform* ch : o.transform().children()) find_effects(ch->object(), effect, smoke);
}

// The template may itself be inactive: judge its children by their own flags.
bool has_active_descendant_named(const nw::SceneObject& o, std::string_view part) {
  // The root's own name is not tested, so missing_parts() checks it separately.
  for (nw::Transform* ch : o.transform().children()) {
    const nw::SceneObject& c = ch->object();
    if (!c.active_self()) continue;
    if (contains(c.name, part) || has_active_descendant_named(c, part)) return true;
  }
  return false;
}

// Without a tween module or a target the request is dropped, so callers may pass an anchor or
// camera that was not found.
void request_tween(nw::TweenKind kind, nw::SceneObject* target, const nw::TweenArgs& args) {
  if (auto* tm = nw::TweenModule::current(); tm && target) tm->request(kind, target, args);
}

SoundController* sounds() { return SoundController::Static.get(); }

void set_boost(bool on) {
  if (auto* s = sounds())
    if (auto* boost = s->boostAudioControl.get()) boost->set_enabled(on);
}

}  // namespace

std::span<const char* const> enum_names(playerBIKEControl::playerstates) { return kStateNames; }

// delay() reaches bringBikeToGround and EndMagnetPower by the op names given here, so keep the
// strings in step.
void playerBIKEControl::reflect(nw::ClassBuilder<playerBIKEControl>& b) {
  b.process_value("CurrentBikeSpeed", &playerBIKEControl::CurrentBikeSpeed)
      .process_event("gameEnded", &playerBIKEControl::gameEnded)
      .process_event("switchOnMagnetPower", &playerBIKEControl::switchOnMagnetPower)
      .process_event("switchOFFMagnetPower", &playerBIKEControl::switchOFFMagnetPower)
      .process_value("isDoubleSpeed", &playerBIKEControl::isDoubleSpeed)
      .process_value("bikeFuel", &playerBIKEControl::bikeFuel)
      .process_value("thisPosition", &playerBIKEControl::thisPosition);
  b.field("turnSpeed", &playerBIKEControl::turnSpeed)
      .field("_BikeCameraScript", &playerBIKEControl::_BikeCameraScript)
      .field("bikeSpeedMax", &playerBIKEControl::bikeSpeedMax)
      .field("bikeSpeedMin", &playerBIKEControl::bikeSpeedMin)
      .field("bikeSpeedValue", &playerBIKEControl::bikeSpeedValue)
      .field("tilt", &playerBIKEControl::tilt)
      .field("limits", &playerBIKEControl::limits)
      .field("carBody", &playerBIKEControl::carBody)
      .field("wheelObjs", &playerBIKEControl::wheelObjs)
      .field("wheelSpeed", &playerBIKEControl::wheelSpeed)
      .field("currentGear", &playerBIKEControl::currentGear)
      .field("magnetPowerTime", &playerBIKEControl::magnetPowerTime)
      .field("nextFire", &playerBIKEControl::nextFire)
      .field("thisTrans", &playerBIKEControl::thisTrans)
      .field("particleParent", &playerBIKEControl::particleParent)
      .field("smokeTrail", &playerBIKEControl::smokeTrail)
      .field("explosionParticle", &playerBIKEControl::explosionParticle)
      .field("frontAnchor", &playerBIKEControl::frontAnchor)
      .field("backAnchor", &playerBIKEControl::backAnchor)
      .field("isbikefalldown", &playerBIKEControl::isbikefalldown)
      .field("Back_RotationTarget", &playerBIKEControl::Back_RotationTarget)
      .field("ControlType", &playerBIKEControl::ControlType)
      .field("back_currentRotation", &playerBIKEControl::back_currentRotation)
      .field("brakeSpeed", &playerBIKEControl::brakeSpeed)
      .field("brakeMax", &playerBIKEControl::brakeMax)
      .field("bikeScript", &playerBIKEControl::bikeScript)
      .field("mainCamera", &playerBIKEControl::mainCamera)
      .field("currentState", &playerBIKEControl::currentState)
      .field("rotateDir", &playerBIKEControl::rotateDir)
      .field("isUsingNitrous", &playerBIKEControl::isUsingNitrous)
      .op("SetBikeConfiguration", &playerBIKEControl::SetBikeConfiguration)
      .op("showNitrousParticle", &playerBIKEControl::showNitrousParticle)
      .op("hideNitrousParticle", &playerBIKEControl::hideNitrousParticle)
      .op("bringBikeToGround", &playerBIKEControl::bringBikeToGround)
      .op("generateSmokeTrail", &playerBIKEControl::generateSmokeTrail)
      .op("BikeCrashScnarionDynamite", &playerBIKEControl::BikeCrashScnarionDynamite)
      .op("EndMagnetPower", &playerBIKEControl::EndMagnetPower)
      .op("switchoffmagnet", &playerBIKEControl::switchoffmagnet);
}

// Checks a bike template before use and returns the names of absent parts, empty when nothing is
// lacking. The checks on the script's own fields run only if the script is there.
std::vector<std::string> playerBIKEControl::missing_parts(const nw::SceneObject& t) {
  std::vector<std::string> missing;
  const playerBIKEControl* p = t.get<playerBIKEControl>();
  if (!p) missing.push_back("playerBIKEControl");
  if (!has_active_descendant_named(t, "Smoke Trail") && !contains(t.name, "Smoke Trail"))
    missing.push_back("smokeTrail");
  if (p) {
    if (!p->backAnchor) missing.push_back("backAnchor");
    if (!p->carBody) missing.push_back("carBody");
    // The empty test is needed because all_of is true for an empty list.
    const bool wheels_ok =
        !p->wheelObjs.empty() && std::all_of(p->wheelObjs.begin(), p->wheelObjs.end(), [](auto& w) { return bool(w); });
    if (!wheels_ok) missing.push_back("wheelObjs");
    // With fewer than two limits the live step skips its position clamp, and with it the pinning
    // to height 0.
    if (p->limits.size() < 2) missing.push_back("limits");
  }
  if (!t.get<nw::Rigidbody>()) missing.push_back("rigidbody");
  if (!t.get<nw::Collider>()) missing.push_back("collider");
  if (!t.get<nw::AudioSource>()) missing.push_back("engine audio source");
  return missing;
}

// Handlers get a null sender and empty arguments, so they cannot tell from these which bike raised
// the event.
void playerBIKEControl::raise(nw::Event& e) {
  if (!e.empty()) e.raise(nullptr, nw::EventArgs::empty());
}

// ------------------------------------------------------------- lifecycle

void playerBIKEControl::awake() { bikeFuel = 100; }

void playerBIKEControl::on_enable() {
  const int r = nw::random().range(-4, 4);  // -4..3: falls to +x with probability 3/8
  rotateDir = r >= 1 ? 1.0f : -1.0f;
  tilt = tilt + tilt;
  thisTrans = &transform();
  mainCamera = nw::Camera::main();
  // Has to run before the first live step: that step switches the effect and smoke nodes off when
  // unused, and the search sees only active nodes.
  find_effects(object(), particleParent, smokeTrail);
  // Process-wide, so a boost left from an earlier ride is cleared here.
  isDoubleSpeed = 1.0f;

  body_ = object().get<nw::Rigidbody>();
  collider_ = object().get<nw::Collider>();
  engineAudio_ = object().get<nw::AudioSource>();
}

void playerBIKEControl::start() {
  // The HUD answers from the stored control type; read it the same way if it is not up yet.
  if (auto* hud = UIControl::Static.get()) ControlType = hud->GetControllType();
  else ControlType = nw::PrefStore::current().get_int("ControlType", 2);
  SetBikeConfiguration();
  if (auto* cam = nw::world().find_by_tag("MainCamera")) _BikeCameraScript = cam->get<BIKECamera>();
}

// The configuration object is created on first use and kept. It maps the selected bike's figures,
// and a figure above 1.0 leaves the scene's value standing.
void playerBIKEControl::SetBikeConfiguration() {
  if (!bikeConfig) bikeConfig = std::make_shared<BikeConfiguration>();
  const int bike = BIKESelection::BIKEIndex;
  map_figure(bikeConfig->GetBikeSpeed(bike), kSpeedRows, bikeSpeedMax);
  map_figure(bikeConfig->GetBikeBrake(bike), kBrakeRows, brakeMax);
  map_figure(bikeConfig->GetBikeHandling(bike), kHandlingRows, turnSpeed);
  // The pedals work from their own copies of both limits, so a change to the bike's values needs
  // this step to reach them.
  btnRace::bikeSpeedMax = bikeSpeedMax;
  btnRace::bikeBrakeMax = brakeMax;
}

// Once the bike is dead, thisPosition and CurrentBikeSpeed are no longer refreshed and keep their
// last live values.
void playerBIKEControl::update() {
  switch (currentState) {
    case playerstates::playerLive:
      // Effects come before movement: both set the HUD's needle index, so braking (1) overrides
      // nitrous (2) in the same frame.
      LiveUpdate();
      playerIFixedUpdate();
      break;
    case playerstates::Playerdead:
      // The flag makes the fall a one-shot: fall_step() clears it, and bringBikeToGround() sets it
      // again for a second pass.
      if (isbikefalldown) fall_step();
      break;
  }
}

// ------------------------------------------------------------- live step

void playerBIKEControl::LiveUpdate() {
  // Each frame closes about 4% of the remaining turn, so roughly half is left after 17 frames.
  // First-person mode leaves the anchor alone.
  if (!CameraModes::fpsmode)
    if (auto* anchor = backAnchor.get())
      anchor->set_rotation(nw::nlerp(anchor->rotation(), back_currentRotation, kBackAnchorBlend));
  const NitrousIndicator* gauge = NitrousIndicator::Static.get();
  // A missing gauge counts as nitrous off.
  if (gauge && gauge->isNitrousOn) showNitrousParticle();
  else hideNitrousParticle();
}

// Runs on each live frame while nitrous burns, so its steps must bear repeating.
void playerBIKEControl::showNitrousParticle() {
  if (auto* p = particleParent.get()) p->set_active(true);
  set_boost(true);
  if (auto* hud = UIControl::Static.get()) {
    hud->neddleIndex = 2;
    if (auto* lines = hud->NitrousParticle.get()) lines->set_active(true);
  }
  // Sets only the target; the blend in LiveUpdate() moves the anchor towards it from the next
  // frame on. Camera 2 keeps the target it had.
  if (BIKECamera::camIndex != 2) back_currentRotation = Back_RotationTarget;
  isUsingNitrous = true;
}

void playerBIKEControl::hideNitrousParticle() {
  if (auto* p = particleParent.get()) p->set_active(false);
  // The identity rotation, so the anchor eases back to no turn instead of snapping.
  back_currentRotation = glm::quat(1, 0, 0, 0);
  isUsingNitrous = false;
  set_boost(false);
}

// Called once per frame from update() despite its name, hence the frame's delta time.
void playerBIKEControl::playerIFixedUpdate() {
  const float dt = nw::delta_time();
  // Taken before this frame's movement is applied.
  thisPosition = transform().position();

  if (UIControl::isBrakesOn) {
    if (auto* hud = UIControl::Static.get()) hud->neddleIndex = 1;
    if (auto* s = smokeTrail.get()) s->set_active(true);
    if (auto* s = sounds()) {
      s->playBrakeSound();
      // Called once per braking frame, so the fade goes by frame count and not by time.
      s->reduceVol(kBrakeFadeStep);
    }
  } else {
    SoundController::_tempVol = 1.0f;
    if (auto* s = smokeTrail.get()) s->set_active(false);
  }

  // A control type other than 1 or 2 leaves x at 0, and the bike holds its line.
  float x = 0;
  if (ControlType == 2) {
    x = nw::Input::current().axis(nw::Axis::Horizontal);
  } else if (ControlType == 1) {
    const glm::vec3 g = nw::Input::current().acceleration();
    // Scaling to unit length leaves the direction of the tilt, whatever the strength of the
    // reading. A reading near zero gives 0 instead of a division by zero.
    const float len = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
    float a = len > 0.00001f ? g.x / len : 0.0f;
    // Nudges the tilt slightly towards full lock. At dt = 0.02, k is 0.002, so a = 0.5 becomes
    // 0.501 and x is 1.002. Inside the dead zone the nudge is skipped but the reading still
    // steers: 0.01 gives x = 0.02.
    const float k = std::clamp(dt / 10.0f, 0.0f, 1.0f);
    if (a < -kTiltDeadZone) a += (-1 - a) * k;
    else if (a > kTiltDeadZone) a += (1 - a) * k;
    x = 2 * a;
  }

  for (const auto& w : wheelObjs)
    if (auto* t = w.get()) t->rotate(glm::vec3(-wheelSpeed * dt, 0, 0), nw::Space::Self);

  const float V = btnRace::bikeSpeedValue;
  // V = 3 gives pitch 0.5; standing still gives 0.1, and from 5.4 upwards it stays at 0.9.
  if (auto* a = engineAudio_.get()) a->set_pitch(std::clamp(V / 6.0f, 0.1f, 0.9f));

  if (auto* rb = body_.get()) {
    // Read before the new velocity is written, so it shows what physics made of the last one.
    CurrentBikeSpeed = rb->velocity().z;
    const float H = turnSpeed;
    // Handling scales forward speed as well as steering. With V = 6, nitrous at 1.4, brake value 2
    // and H = 25 the bike rides at 6 * 1.4 / 2 * 25 = 105. The brake value divides, so it must not
    // be 0.
    rb->set_velocity(glm::vec3(x * H, 0, V * isDoubleSpeed / btnRace::bikeBrakeValue * H));
    if (limits.size() >= 2) {
      const glm::vec3 p = rb->position();
      // Keeps the bike between the road edges and at height 0. The max() guards std::clamp, which
      // needs its lower bound not above the upper one.
      rb->set_position(glm::vec3(std::clamp(p.x, limits[0], std::max(limits[0], limits[1])), 0, p.z));
    }
  }

  // Camera 2 leaves the body's rotation untouched.
  if (BIKECamera::camIndex != 2)
    if (auto* body = carBody.get()) {
      // Rounds the steering to tenths, so the body leans in steps. x = 0.25 becomes 2.5, rounds to
      // the even 2 and gives 0.2; with a tilt of 2 that is 0.2 * 2 * -8 = -3.2 degrees.
      const double r = nw::round_half_even(double(x * 10.0f));
      const float angle = float(r / 10.0) * tilt * kLeanDegrees;
      body->set_rotation(nw::angle_axis(angle, glm::vec3(0, 0, 1)));
    }
}

// ------------------------------------------------------------- fall

void playerBIKEControl::fall_step() {
  // The tween targets are fixed from where the bike stands now, with d (1 or -1, drawn at enable)
  // choosing the side.
  const glm::vec3 P = transform().position();
  const float d = rotateDir;
  nw::SceneObject* anchor = backAnchor ? &backAnchor->object() : nullptr;
  // Still holds its value from the crash, because the live step that updates it no longer runs.
  if (isUsingNitrous) {
    // Flip over the front, then bringBikeToGround() drops it for the plain topple.
    request_tween(nw::TweenKind::Rotate, anchor, nw::TweenArgs{}.rotation({d * 180, 0, 0}).time(1));
    request_tween(nw::TweenKind::Move, anchor, nw::TweenArgs{}.position({P.x + d * 10, P.y + 30, P.z + 40}).time(2));
    delay("bringBikeToGround", 0.3f);
  } else {
    // Plain topple: the anchor yaws and rolls to one side and slides 10 sideways and 40 forward at
    // the same height.
    request_tween(nw::TweenKind::Rotate, anchor, nw::TweenArgs{}.rotation({0, d * 50, d * 70}).time(1));
    request_tween(nw::TweenKind::Move, anchor, nw::TweenArgs{}.position({P.x + d * 10, P.y, P.z + 40}).time(2));
  }
  // Otherwise the tweens would be requested again on each dead frame.
  isbikefalldown = false;
}

// Second half of the nitrous fall, 0.3 s after the flip began. It arms fall_step() once more.
void playerBIKEControl::bringBikeToGround() {
  const glm::vec3 P = transform().position();
  const float d = rotateDir;
  nw::SceneObject* anchor = backAnchor ? &backAnchor->object() : nullptr;
  request_tween(nw::TweenKind::Move, anchor, nw::TweenArgs{}.position({P.x, P.y + d * 90, P.z + 60}).time(1.5f));
  isbikefalldown = true;
  // Sends the next fall_step() into the plain topple; left true, it would flip again and schedule
  // this method in a loop.
  isUsingNitrous = false;
}

// Leaves a copy of the trail under the same parent, at the place the original has at this moment.
void playerBIKEControl::generateSmokeTrail() {
  nw::SceneObject* s = smokeTrail.get();
  if (!s) return;
  const glm::vec3 at = s->transform().position();
  nw::SceneObject& copy = nw::world().clone(*s, s->parent());
  copy.transform().set_position(at);
}

// ------------------------------------------------------------- pickups and crashes

void playerBIKEControl::on_trigger_enter(nw::Collider& c) {
  nw::World& w = nw::world();
  nw::SceneObject& o = c.object();
  // Both are views into the object's own strings, so no branch reads them after destroying it.
  const std::string_view tag = o.tag, name = o.name;
  SoundController* snd = sounds();

  // The first match wins and the tests look for substrings, so extra text around a tag or name
  // does no harm.
  if (contains(tag, "coin")) {
    if (auto* coin = o.get<coinControl>()) coin->follow_player();
    // Only the collider goes; the coin object has to live on to fly to the bike.
    w.destroy(c);  // the coin cannot be picked up twice
    GamePlayController::collectedCoinsCounts += 1;
  } else if (contains(name, "Magnet")) {
    w.destroy(o);
    raise(switchOnMagnetPower);
    // The stored count lengthens the magnet by one second each: a count of 3 adds 3 s to
    // magnetPowerTime.
    delay("EndMagnetPower", magnetPowerTime + float(nw::PrefStore::current().get_int("MagnetCount", 0)));
    if (snd) snd->PlayPowerPickUp();
  } else if (contains(name, "InstantNitrous")) {
    w.destroy(o);
    NitrousIndicator::NitrousCount += 30;
    if (snd) snd->PlayPowerPickUp();
  } else if (contains(tag, "Dynamite100")) {
    if (snd) snd->PlayDynamiteSound();
    // The blast needs the object's position, so it comes before the destroy.
    explode_at(o.transform().position());
    w.destroy(o);
    BikeCrashScnarionDynamite();
  } else if (contains(tag, "Dynamite50")) {
    if (snd) snd->PlayDynamiteSound();
    explode_at(o.transform().position());
    // May take fuel below zero: 30 becomes -20, and the ride controller's next fuel check ends the
    // ride.
    bikeFuel -= 50;
    w.destroy(o);
  } else if (contains(tag, "Dynamite25")) {
    if (snd) snd->PlayDynamiteSound();
    explode_at(o.transform().position());
    bikeFuel -= 25;
    w.destroy(o);
  } else if (contains(tag, "Fuel")) {
    if (snd) snd->PlayGasPickup();
    // Not capped at 100: a tank at 95 goes to 105.
    bikeFuel += 10;
    w.destroy(o);
  }
}

// Without a template there is no blast, but the caller's other effects still happen.
void playerBIKEControl::explode_at(const glm::vec3& where) {
  nw::SceneObject* templ = explosionParticle.get();
  if (!templ) return;
  // The next explosion is cloned from this one.
  nw::SceneObject& boom = nw::world().clone(*templ);
  explosionParticle = &boom;
  boom.transform().set_position(where);
}

// The part shared by both kinds of crash. Callers set Playerdead and switch off the collider
// afterwards.
void playerBIKEControl::crash_common() {
  btnRace::bikeSpeedValue = 0;
  wheelSpeed = 0;
  isDoubleSpeed = 0;
  turnSpeed = 0;
  if (auto* rb = body_.get()) rb->set_velocity(glm::vec3(0));
  isDoubleSpeed = 1.0f;

  // Set before the event because the ride controller's handler relies on it being true already.
  GamePlayController::isGameEnded = true;
  raise(gameEnded);

  // The camera shake is left out in VR. First-person mode shakes the camera tagged FPS, since that
  // is the one in use.
  if (nw::PrefStore::current().get_int("VR", 0) != 1) {
    nw::SceneObject* cam = nw::world().find_by_tag(CameraModes::fpsmode ? "FPS" : "MainCamera");
    request_tween(nw::TweenKind::Shake, cam, nw::TweenArgs{}.amount({1, 1, 1}).time(1.6f));
  }

  // Slow motion for the fall, until finalStep() stops time altogether.
  nw::set_time_scale(kCrashTimeScale);
  // Physics must not move the body any more; the tweens on the anchor show the fall.
  if (auto* rb = body_.get()) rb->constraints = nw::FreezeAll;

  if (auto* s = sounds()) {
    s->swithAudioSources(s->BIKECrashSound);
    set_boost(false);
  }
}

// Touching anything not tagged as traffic is no crash.
void playerBIKEControl::on_collision_enter(const nw::Collision& c) {
  if (!c.object || !contains(c.object->tag, "trafficCar")) return;
  crash_common();
  // The collider hit may belong to a part of the vehicle, so the object holding the body is
  // preferred for the stop message and the turn.
  nw::SceneObject* vehicle = c.body_object ? c.body_object : c.object;
  vehicle->send_message("StopCar", {}, false);
  const int r = nw::random().range(-1, 2);  // -1, 0 or 1
  // Turns the vehicle to -25, 0 or 25 degrees within a second.
  request_tween(nw::TweenKind::Rotate, vehicle, nw::TweenArgs{}.rotation({0, float(r) * 25, 0}).time(1));
  currentState = playerstates::Playerdead;
  // A dead bike should neither crash again nor collect pickups.
  if (auto* col = collider_.get()) col->set_enabled(false);
  if (auto* a = engineAudio_.get()) a->set_pitch(kCrashPitch);
}

// The same end as a vehicle hit, without another vehicle to stop or turn.
void playerBIKEControl::BikeCrashScnarionDynamite() {
  crash_common();
  if (auto* a = engineAudio_.get()) a->set_pitch(kCrashPitch);
  currentState = playerstates::Playerdead;
  if (auto* col = collider_.get()) col->set_enabled(false);
}

// The delayed end of a magnet pickup; the coins' own handlers do the switching off.
void playerBIKEControl::EndMagnetPower() { raise(switchOFFMagnetPower); }

void playerBIKEControl::switchoffmagnet() { raise(switchOFFMagnetPower); }
