#pragma once
// The world's audio: owns the sound output (a device, or the recording
// backend when there is none), the global listener volume, and the audio
// sources that are enabled, whose finished voices it sweeps every frame.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_backend.h"
#include "engine/core/world.h"

namespace nw {

class AudioSource;

class AudioModule final : public Module {
 public:
  explicit AudioModule(std::unique_ptr<AudioBackend> backend);
  ~AudioModule() override;

  // OpenAL when want_device and a device opens; otherwise the recording
  // backend (saying so in one log line when a device was wanted).
  static std::unique_ptr<AudioBackend> create_backend(bool want_device);
  // Adds an audio module with create_backend(want_device) to the world.
  static AudioModule& install(World& w, bool want_device);
  // The current world's audio module, or null (sources then stay silent).
  static AudioModule* current();

  AudioBackend& backend() { return *backend_; }
  bool has_device() const { return backend_->as_recording() == nullptr; }
  RecordingBackend* recording() { return backend_->as_recording(); }

  // Scales everything; stored as given, applied clamped to [0, 1].
  void set_listener_volume(float v);
  float listener_volume() const { return listener_volume_; }

  // Voice starts since the last drain (recording backend only; a device
  // records nothing and this is empty).
  std::vector<AudioEvent> drain_events();

  // Starts a voice, stamping it with the world's frame and real time.
  VoiceId start_voice(const ClipPtr& clip, VoiceParams p);

  void frame_end() override;

  // Internal: enabled sources join, disabled ones leave.
  void attach(AudioSource& s);
  void detach(AudioSource& s);
  size_t attached_count() const { return sources_.size(); }

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  float listener_volume_ = 1;
};

}  // namespace nw
