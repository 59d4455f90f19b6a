/*
 * Turns one component's settings into voices on the audio module's backend, holding only voice
 * ids, which may go stale at any time. Playing first attaches the source to the current module.
 * The setters push a change to running voices at once, while values written straight into the
 * fields are noticed by sync(), which compares them with the applied_ copies. Disabling,
 * destroying and the destructor go through leave_module(), which silences everything and detaches.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace nw {

// module_ and the voice ids keep their defaults, so the copy is unattached; the applied_ values
// start equal to the settings, so its first sync() has nothing to push.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      play_on_enable_(o.play_on_enable_),
      applied_volume_(o.volume_),
      applied_pitch_(o.pitch_),
      applied_loop_(o.loop_) {}

AudioSource::~AudioSource() { leave_module(); }

void AudioSource::reflect(ClassBuilder<AudioSource>& b) {
  b.field("volume", &AudioSource::volume_)
      .field("pitch", &AudioSource::pitch_)
      .field("loop", &AudioSource::loop_)
      .field("playOnEnable", &AudioSource::play_on_enable_);
}

void AudioSource::set_volume(float v) {
  volume_ = v;
  apply_volume();
}

void AudioSource::set_pitch(float p) {
  pitch_ = p;
  apply_pitch();
}

void AudioSource::set_loop(bool on) {
  loop_ = on;
  applied_loop_ = on;
  if (module_ && main_ != kNoVoice) module_->backend().set_looping(main_, on);
}

bool AudioSource::ensure_attached() {
  if (module_) return true;
  if (!is_active_and_enabled()) return false;
  AudioModule* m = AudioModule::current();
  if (!m) return false;
  m->attach(*this);
  module_ = m;
  return true;
}

void AudioSource::play() {
  if (!ensure_attached()) {
    // An enabled source without a module drops the call silently; a disabled one logs it, once
    // until the next enable.
    if (!is_active_and_enabled() && !warned_) {
      warned_ = true;
      log_printf("audio: %s: a disabled audio source does not play", object().name.c_str());
    }
    return;
  }
  AudioBackend& b = module_->backend();
  // The old voice is stopped even when clip_ is null, so play() after clearing the clip ends the
  // sound.
  if (main_ != kNoVoice) b.stop(main_);
  main_ = kNoVoice;
  if (!clip_) return;
  VoiceParams p;
  p.volume = volume_;
  p.pitch = pitch_;
  p.loop = loop_;
  p.kind = VoiceKind::Play;
  p.source = object().name;
  main_ = module_->start_voice(clip_, p);
  applied_volume_ = volume_;
  applied_pitch_ = pitch_;
  applied_loop_ = loop_;
}

void AudioSource::play_one_shot(const ClipPtr& clip, float volume_scale) {
  if (!clip) return;
  if (!ensure_attached()) {
    if (!is_active_and_enabled() && !warned_) {
      warned_ = true;
      log_printf("audio: %s: a disabled audio source does not play", object().name.c_str());
    }
    return;
  }
  // A free slot, else the oldest one-shot makes room.
  OneShot* slot = nullptr;
  // alive() asks the backend, so a slot whose sound ended since the last sync() can already be
  // reused.
  for (OneShot& s : shots_)
    if (!alive(s.id)) {
      slot = &s;
      break;
    }
  if (!slot) {
    // With all eight sounding, the smallest seq is the oldest: for seq 9 to 16, shot 9 is stopped
    // and its slot gets 17.
    slot = &shots_[0];
    for (OneShot& s : shots_)
      if (s.seq < slot->seq) slot = &s;
    module_->backend().stop(slot->id);
  }
  VoiceParams p;
  p.volume = volume_ * volume_scale;
  p.pitch = pitch_;
  p.loop = false;
  p.kind = VoiceKind::OneShot;
  p.source = object().name;
  slot->id = module_->start_voice(clip, p);
  // The scale is kept so that later volume changes preserve the mix: at volume 0.5 and scale 0.8
  // the shot plays at 0.4, and raising the volume to 1 gives 0.8.
  slot->scale = volume_scale;
  slot->seq = ++shot_seq_;
}

void AudioSource::stop() {
  if (!module_) return;
  AudioBackend& b = module_->backend();
  if (main_ != kNoVoice) b.stop(main_);
  main_ = kNoVoice;
  for (OneShot& s : shots_) {
    if (s.id != kNoVoice) b.stop(s.id);
    s.id = kNoVoice;
  }
}

bool AudioSource::alive(VoiceId v) const { return v != kNoVoice && module_ && module_->backend().is_playing(v); }

bool AudioSource::is_playing() const {
  if (alive(main_)) return true;
  for (const OneShot& s : shots_)
    if (alive(s.id)) return true;
  return false;
}

void AudioSource::apply_volume() {
  applied_volume_ = volume_;
  if (!module_) return;
  AudioBackend& b = module_->backend();
  if (main_ != kNoVoice) b.set_volume(main_, volume_);
  for (const OneShot& s : shots_)
    if (s.id != kNoVoice) b.set_volume(s.id, volume_ * s.scale);
}

void AudioSource::apply_pitch() {
  applied_pitch_ = pitch_;
  if (!module_) return;
  AudioBackend& b = module_->backend();
  if (main_ != kNoVoice) b.set_pitch(main_, pitch_);
  for (const OneShot& s : shots_)
    if (s.id != kNoVoice) b.set_pitch(s.id, pitch_);
}

void AudioSource::sync() {
  if (volume_ != applied_volume_) apply_volume();
  if (pitch_ != applied_pitch_) apply_pitch();
  if (loop_ != applied_loop_) set_loop(loop_);
  if (main_ != kNoVoice && !alive(main_)) main_ = kNoVoice;
  for (OneShot& s : shots_)
    if (s.id != kNoVoice && !alive(s.id)) s.id = kNoVoice;
}

// stop() needs module_, so the pointer is cleared last. Later calls return at once, which lets
// disable, destroy and the destructor all come here.
void AudioSource::leave_module() {
  if (!module_) return;
  stop();
  module_->detach(*this);
  module_ = nullptr;
}

// Only forgets: detaching here would change the module's list while its destructor walks it.
void AudioSource::module_gone() {
  module_ = nullptr;
  main_ = kNoVoice;
  for (OneShot& s : shots_) s.id = kNoVoice;
}

void AudioSource::on_enable_internal() {
  warned_ = false;
  if (ensure_attached() && play_on_enable_ && clip_) play();
}

void AudioSource::on_disable_internal() { leave_module(); }

void AudioSource::on_destroy_internal() { leave_module(); }

void AudioSource::describe(Description& out) const {
  out.push_back({"isPlaying", Value(is_playing())});
  out.push_back({"volume", Value(volume_)});
  out.push_back({"pitch", Value(pitch_)});
  out.push_back({"clip", Value(clip_ ? clip_->name : std::string())});
}

}  // namespace nw
