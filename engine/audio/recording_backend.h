#pragma once
// A sound output without a device: it remembers every voice start for tests
// and the automation console, and plays voices on a simulated clock so that
// "is it still playing" answers the same as it would with sound (a voice ends
// once length / pitch of update time has passed; loops never end).
//
// A ride starts voices all the time, so the log and the voices keep their
// storage: the log is a ring of fixed records with room for kMaxEvents made
// when the backend is, and names up to kInlineName bytes sit in the records.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/inline_text.h"

namespace nw {

struct AudioEvent {
  std::string source;  // the owning object's name
  std::string clip;
  VoiceKind kind = VoiceKind::Play;
  float volume = 1;  // the voice's volume as started (listener volume not applied)
  float pitch = 1;
  bool loop = false;
  uint64_t frame = 0;
  double time = 0;  // real time of the start
  const char* kind_name() const { return voice_kind_name(kind); }
};

class RecordingBackend final : public AudioBackend {
 public:
  // Events kept when nobody drains; older ones are dropped (and counted).
  static constexpr size_t kMaxEvents = 8192;

  RecordingBackend();
  const char* name() const override { return "recording"; }
  VoiceId start(const ClipPtr& clip, const VoiceParams& p) override;
  void stop(VoiceId v) override;
  void set_volume(VoiceId v, float volume) override;
  void set_pitch(VoiceId v, float pitch) override;
  void set_looping(VoiceId v, bool loop) override;
  bool is_playing(VoiceId v) const override;
  void set_listener_volume(float volume) override { listener_volume_ = volume; }
  void update(float real_dt) override;
  RecordingBackend* as_recording() override { return this; }

  // Every start since the last drain, oldest first.
  std::vector<AudioEvent> drain();
  size_t event_count() const { return log_.size(); }
  size_t dropped_events() const { return dropped_; }

  // For tests: what is sounding now.
  struct VoiceState {
    VoiceId id = kNoVoice;
    std::string source, clip;
    VoiceKind kind = VoiceKind::Play;
    float volume = 0;
    float pitch = 0;
    bool loop = false;
    double position = 0;  // seconds into the clip
  };
  // Every voice still playing, optionally only those of one source.
  std::vector<VoiceState> voices(std::string_view source = {}) const;
  float listener_volume() const { return listener_volume_; }
  size_t playing_count() const;

 private:
  static constexpr size_t kInlineName = 47;
  // A name kept without allocating when it is short (longer ones spill).
  using Name = InlineText<kInlineName>;
  struct Record {
    Name source, clip;
    VoiceKind kind = VoiceKind::Play;
    float volume = 1, pitch = 1;
    bool loop = false;
    uint64_t frame = 0;
    double time = 0;
  };
  struct Slot {
    uint32_t gen = 0;
    bool live = false;
    VoiceKind kind = VoiceKind::Play;
    Name source;
    ClipPtr clip;  // held while it plays, as a device would
    float volume = 0, pitch = 1;
    bool loop = false;
    double position = 0, length = 0;
  };
  Slot* find(VoiceId v);
  const Slot* find(VoiceId v) const;

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Record> log_;  // a ring once full: oldest at log_head_
  size_t log_head_ = 0;
  size_t dropped_ = 0;
  float listener_volume_ = 1;
};

}  // namespace nw
