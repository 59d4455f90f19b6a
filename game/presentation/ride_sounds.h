#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/world.h"

// Short effects over a rotation of three sources, the low-fuel beep, the
// nitrous boost source and the scene's background sounds.
class SoundController : public nw::Behaviour {
  NW_COMPONENT(SoundController, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline nw::Ref<SoundController> Static;  // the sound controller that started last
  static inline float _tempVol = 1.0f;            // running volume of source 2 while braking

  nw::ClipPtr Slider, clickSound, BIKECrashSound, BrakeSound, gameOver, coinHitSound, lowFuelbeep, pickUpSound,
      dynamiteSound, gasPickup;
  std::vector<nw::Ref<nw::AudioSource>> audioSources;  // the one-shot rotation (three)
  nw::Ref<nw::AudioSource> boostAudioControl;          // nitrous boost, plays while enabled
  nw::Ref<nw::AudioSource> lowFuelbeepAS;              // low-fuel beep
  nw::Ref<nw::SceneObject> BgSoundsObj;                // background sounds of the scene

  // Clips are not reflected: the field system has no clip type.
  static void reflect(nw::ClassBuilder<SoundController>& b) {
    b.process_value("Static", &SoundController::Static).process_value("_tempVol", &SoundController::_tempVol);
    b.field("audioSources", &SoundController::audioSources)
        .field("boostAudioControl", &SoundController::boostAudioControl)
        .field("lowFuelbeepAS", &SoundController::lowFuelbeepAS)
        .field("BgSoundsObj", &SoundController::BgSoundsObj)
        .op("PlayClickSound", &SoundController::PlayClickSound)
        .op("PlayPowerPickUp", &SoundController::PlayPowerPickUp)
        .op("PlayDynamiteSound", &SoundController::PlayDynamiteSound)
        .op("PlayGasPickup", &SoundController::PlayGasPickup)
        .op("PlayBIKECrashSound", &SoundController::PlayBIKECrashSound)
        .op("PlayGameOver", &SoundController::PlayGameOver)
        .op("playCoinHit", &SoundController::playCoinHit)
        .op("playBrakeSound", &SoundController::playBrakeSound)
        .op("reduceVol", &SoundController::reduceVol)
        .op("playLowFuelBeep", &SoundController::playLowFuelBeep)
        .op("StopLowFuelBeep", &SoundController::StopLowFuelBeep)
        .op("PlaySlider", &SoundController::PlaySlider);
  }

  void start() override;

  void swithAudioSources(const nw::ClipPtr& clip);
  void PlayClickSound();
  void PlayPowerPickUp();
  void PlayDynamiteSound();
  void PlayGasPickup();
  void PlayBIKECrashSound();
  void PlayGameOver();
  void playCoinHit();
  void playBrakeSound();
  void reduceVol(float volume);
  void playLowFuelBeep();
  void StopLowFuelBeep();
  void PlaySlider();

 private:
  nw::AudioSource* source(size_t i) const { return i < audioSources.size() ? audioSources[i].get() : nullptr; }
};
