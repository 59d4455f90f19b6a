#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"

// The throttle and brake pedals: turns the on-screen pedals, the "Vertical"
// axis, gamepad buttons and (VR tilt mode) the phone's forward tilt into the
// two ramping values the rider reads every frame.
class btnRace : public nw::Behaviour {
  NW_COMPONENT(btnRace, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline float bikeSpeedMax = 7.0f;    // throttle ceiling; the rider overwrites it with the bike's figure
  static inline float bikeSpeedValue = 1.0f;  // the throttle value V read by the rider
  static inline float bikeBrakeMax = 5.0f;    // brake ceiling
  static inline float bikeBrakeValue = 1.0f;  // the brake divisor B; 1.0 means no braking

  // Gamepad buttons: 4 drives both ramps; 5 is a brake-only button so a pad
  // player can brake without also holding the throttle.
  static constexpr int kPadBothButton = 4;
  static constexpr int kPadBrakeButton = 5;

  float bikeSpeedMin = 1.0f;  // coasting value
  float bikeBrakeMin = 1.0f;  // not read
  bool racePressed = false;   // throttle pedal held
  bool brakePressed = false;  // brake pedal held
  bool NosPressed = false;    // not read
  int32_t VR = 0;             // the "VR" key as read at start

  static void reflect(nw::ClassBuilder<btnRace>& b) {
    b.process_value("bikeSpeedMax", &btnRace::bikeSpeedMax)
        .process_value("bikeSpeedValue", &btnRace::bikeSpeedValue)
        .process_value("bikeBrakeMax", &btnRace::bikeBrakeMax)
        .process_value("bikeBrakeValue", &btnRace::bikeBrakeValue);
    b.field("bikeSpeedMin", &btnRace::bikeSpeedMin)
        .field("bikeBrakeMin", &btnRace::bikeBrakeMin)
        .field("racePressed", &btnRace::racePressed)
        .field("brakePressed", &btnRace::brakePressed)
        .field("NosPressed", &btnRace::NosPressed)
        .field("VR", &btnRace::VR)
        .op("Speedlongpress", &btnRace::Speedlongpress)
        .op("SpeedlongpressUp", &btnRace::SpeedlongpressUp)
        .op("brakelongpress", &btnRace::brakelongpress)
        .op("brakelongpressUp", &btnRace::brakelongpressUp);
  }

  void start() override;
  void update() override;

  // The throttle is applied this frame: pedal, "Vertical" axis or pad button 4.
  bool throttle_held() const;

  // Long-press events of the on-screen pedals; calls with false are ignored.
  void Speedlongpress(bool pressed);
  void SpeedlongpressUp(bool pressed);
  void brakelongpress(bool pressed);
  void brakelongpressUp(bool pressed);
};
