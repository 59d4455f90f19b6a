#pragma once
// The game's sounds, synthesised at start-up (no sample files): mono 44.1 kHz,
// the same samples on every run. Loops (engine, low-fuel beep, boost,
// ambience) wrap without a click; one-shots start and end silent.
#include "engine/audio/audio_clip.h"

namespace nwc {

struct SoundBank {
  nw::ClipPtr engine_loop;    // motor hum at idle pitch; the rider raises the pitch with throttle
  nw::ClipPtr click;          // button click
  nw::ClipPtr coin;           // two-note chime
  nw::ClipPtr power_up;       // rising arpeggio
  nw::ClipPtr dynamite;       // explosion
  nw::ClipPtr fuel;           // glug and chime
  nw::ClipPtr crash;          // impact with a metal clang
  nw::ClipPtr game_over;      // three falling notes
  nw::ClipPtr brake;          // tyre screech, about 0.6 s
  nw::ClipPtr low_fuel_beep;  // beep-beep-pause loop
  nw::ClipPtr boost_loop;     // nitrous whoosh loop
  nw::ClipPtr ambience;       // wind and road rumble loop

  // Every clip, for checks and tools.
  template <class F>
  void each(F&& f) const {
    for (const nw::ClipPtr* c : {&engine_loop, &click, &coin, &power_up, &dynamite, &fuel, &crash, &game_over, &brake,
                                 &low_fuel_beep, &boost_loop, &ambience})
      f(*c);
  }
};

// Built on first use, then shared for the life of the process.
const SoundBank& sound_bank();

// True for the clips meant to play with loop on.
bool is_loop_clip(const nw::AudioClip& c);

}  // namespace nwc
