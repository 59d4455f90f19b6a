#include "game/presentation/hud/touch_pedals.h"

#include "engine/appsvc/app_services.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/store/pref_store.h"

namespace {
constexpr float kThrottleRise = 1.65f;  // per second while accelerating
constexpr float kThrottleFall = 0.05f;  // per second when released
constexpr float kBrakeRise = 2.0f;      // brake divisor, per second
constexpr float kBrakePull = 2.0f;      // throttle lost per second of braking
constexpr float kBrakeRecover = 10.0f;  // brake divisor back toward 1 per second
constexpr float kTiltThrottle = 0.3f;   // forward tilt (z acceleration) that holds the throttle
constexpr float kTiltBrake = -0.6f;     // backward tilt that holds the brake
}  // namespace

void btnRace::start() {
  VR = nw::PrefStore::current().get_int("VR", 0);
  nw::AppServices::set_sleep_timeout(-1);  // a ride should never let the screen sleep
}

void btnRace::update() {
  const nw::Input& in = nw::Input::current();
  const float dt = nw::delta_time();
  const float vertical = in.axis(nw::Axis::Vertical);
  const bool pad_both = in.gamepad_button(kPadBothButton);

  if (throttle_held()) bikeSpeedValue = nw::move_toward(bikeSpeedValue, bikeSpeedMax, kThrottleRise * dt);
  else bikeSpeedValue = nw::move_toward(bikeSpeedValue, bikeSpeedMin, kThrottleFall * dt);

  if (brakePressed || vertical < 0 || pad_both || in.gamepad_button(kPadBrakeButton)) {
    bikeBrakeValue = nw::move_toward(bikeBrakeValue, bikeBrakeMax, kBrakeRise * dt);
    bikeSpeedValue = nw::move_toward(bikeSpeedValue, bikeSpeedMin, kBrakePull * dt);
  } else {
    bikeBrakeValue = nw::move_toward(bikeBrakeValue, 1.0f, kBrakeRecover * dt);
  }

  // Headset tilt mode: the phone's pitch holds the pedals from the next frame on.
  const nw::PrefStore& prefs = nw::PrefStore::current();
  if (prefs.get_int("VR", 0) == 1 && prefs.get_int("ControlType", 2) == 1) {
    const float az = in.acceleration().z;
    racePressed = az > kTiltThrottle;
    brakePressed = az < kTiltBrake;
  }
}

bool btnRace::throttle_held() const {
  const nw::Input& in = nw::Input::current();
  return racePressed || in.axis(nw::Axis::Vertical) > 0 || in.gamepad_button(kPadBothButton);
}

void btnRace::Speedlongpress(bool pressed) {
  if (pressed) racePressed = true;
}

void btnRace::SpeedlongpressUp(bool pressed) {
  if (pressed) racePressed = false;
}

void btnRace::brakelongpress(bool pressed) {
  if (pressed) brakePressed = true;
}

void btnRace::brakelongpressUp(bool pressed) {
  if (pressed) brakePressed = false;
}
