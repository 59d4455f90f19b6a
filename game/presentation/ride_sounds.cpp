#include "game/presentation/ride_sounds.h"

void SoundController::start() {
  Static = this;
  // The start-up scene keeps its ambience off.
  if (nw::world().current_scene() == 0)
    if (auto* bg = BgSoundsObj.get()) bg->set_active(false);
}

void SoundController::swithAudioSources(const nw::ClipPtr& clip) {
  // Prefer a source that is not busy so a new effect rarely cuts into an old one;
  // source 0 busy always sends the effect to source 1.
  nw::AudioSource* s0 = source(0);
  nw::AudioSource* s1 = source(1);
  nw::AudioSource* chosen;
  if (s0 && s0->is_playing()) chosen = s1;
  else if (s1 && s1->is_playing()) chosen = source(2);
  else chosen = s0;
  if (chosen && clip) chosen->play_one_shot(clip, 1.0f);
}

void SoundController::PlayClickSound() { swithAudioSources(clickSound); }
void SoundController::PlayPowerPickUp() { swithAudioSources(pickUpSound); }
void SoundController::PlayDynamiteSound() { swithAudioSources(dynamiteSound); }
void SoundController::PlayGasPickup() { swithAudioSources(gasPickup); }
void SoundController::PlayBIKECrashSound() { swithAudioSources(BIKECrashSound); }
void SoundController::PlayGameOver() { swithAudioSources(gameOver); }
void SoundController::playCoinHit() { swithAudioSources(coinHitSound); }

void SoundController::playBrakeSound() {
  if (auto* s = source(2); s && BrakeSound) s->play_one_shot(BrakeSound, 1.0f);
}

void SoundController::reduceVol(float volume) {
  // The source volume scales every screech already running, so they fade together.
  _tempVol -= volume;
  if (auto* s = source(2)) s->set_volume(_tempVol);
}

void SoundController::playLowFuelBeep() {
  if (auto* s = lowFuelbeepAS.get()) s->play();
}

void SoundController::StopLowFuelBeep() {
  if (auto* s = lowFuelbeepAS.get()) s->stop();
}

void SoundController::PlaySlider() {}
