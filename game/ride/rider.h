#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/presentation/camera/ride_camera.h"
#include "game/progression/bike_catalogue.h"

// The player's bike during a ride: steering, speed from the pedals, road
// clamp, lean, wheels, engine pitch, brake and nitrous effects, the crash fall,
// and the pickups and crashes with the three ride events.
class playerBIKEControl : public nw::Behaviour {
  NW_COMPONENT(playerBIKEControl, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline float CurrentBikeSpeed =
      0;                              // forward (z) speed of the bike, units per second, as of last frame's velocity
  static inline nw::Event gameEnded;  // raised when a crash ends the ride
  static inline nw::Event switchOnMagnetPower;    // raised when a magnet is picked up
  static inline nw::Event switchOFFMagnetPower;   // raised when the magnet time runs out
  static inline float isDoubleSpeed = 1.0f;       // forward-speed multiplier: 1.4 while nitrous burns
  static inline float bikeFuel = 100;             // fuel in percent; never clamped
  static inline glm::vec3 thisPosition{0, 0, 0};  // world position of the bike, refreshed every live frame

  enum class playerstates : int32_t { playerLive, Playerdead };

  float turnSpeed = 0;                            // handling factor, scales sideways and forward speed
  nw::Ref<BIKECamera> _BikeCameraScript;          // the ride camera on "MainCamera"; not read afterwards
  float bikeSpeedMax = 0;                         // top-speed figure, copied to the pedals
  float bikeSpeedMin = 1.0f;                      // not read
  float bikeSpeedValue = 1.0f;                    // not read
  float tilt = 0;                                 // body-lean factor; doubled at every enable
  std::vector<float> limits;                      // x bounds of the road: [0] lowest, [1] highest
  nw::Ref<nw::Transform> carBody;                 // leans into turns
  std::vector<nw::Ref<nw::Transform>> wheelObjs;  // spun every live frame
  float wheelSpeed = 0;                           // degrees per second
  int32_t currentGear = 0;                        // read by the rev needle only
  float magnetPowerTime = 3.0f;                   // base magnet duration, seconds
  float nextFire = 0;                             // not read
  nw::Ref<nw::Transform> thisTrans;               // own node, cached at enable
  nw::Ref<nw::SceneObject> particleParent;        // nitrous flame ("Effect"); may be absent
  nw::Ref<nw::SceneObject> smokeTrail;            // brake smoke ("Smoke Trail")
  nw::Ref<nw::SceneObject> explosionParticle;     // explosion template; each dynamite replaces it with its clone
  nw::Ref<nw::Transform> frontAnchor;             // not read
  nw::Ref<nw::Transform> backAnchor;              // carries the visible bike: nitrous tilt and fall
  bool isbikefalldown = true;                     // fall step pending
  glm::quat Back_RotationTarget{1, 0, 0, 0};      // back-anchor tilt while nitrous burns (world)
  int32_t ControlType = 0;                        // 1 tilt, 2 touch axis, else no steering
  glm::quat back_currentRotation{1, 0, 0, 0};     // current tilt target; identity without nitrous
  float brakeSpeed = 0;                           // not read
  float brakeMax = 0;                             // brake figure, copied to the pedals
  nw::Ref<BIKECamera> bikeScript;                 // not read
  nw::Ref<nw::Camera> mainCamera;                 // cached at enable; not read
  playerstates currentState = playerstates::playerLive;
  std::shared_ptr<BikeConfiguration> bikeConfig;  // the catalogue, made on first use
  float rotateDir = 1;                            // side of the crash fall: +1 or -1
  bool isUsingNitrous = false;                    // nitrous effects shown

  static void reflect(nw::ClassBuilder<playerBIKEControl>& b);

  // Names of the required parts the bike template lacks (empty when complete),
  // so the scene builder can reject a broken template up front.
  static std::vector<std::string> missing_parts(const nw::SceneObject& bike_template);

  void awake() override;
  void on_enable() override;
  void start() override;
  void update() override;
  void on_collision_enter(const nw::Collision& c) override;
  void on_trigger_enter(nw::Collider& other) override;

  void SetBikeConfiguration();
  void LiveUpdate();
  void playerIFixedUpdate();
  void showNitrousParticle();
  void hideNitrousParticle();
  void bringBikeToGround();
  void generateSmokeTrail();
  void BikeCrashScnarionDynamite();
  void EndMagnetPower();
  void switchoffmagnet();

 private:
  void fall_step();
  void crash_common();  // what every crash does before its own steps
  void explode_at(const glm::vec3& where);
  static void raise(nw::Event& e);

  // Cached at enable (the own object's components).
  nw::Ref<nw::Rigidbody> body_;
  nw::Ref<nw::Collider> collider_;
  nw::Ref<nw::AudioSource> engineAudio_;
};

std::span<const char* const> enum_names(playerBIKEControl::playerstates);
