#pragma once
// What the audio module needs from a sound output: voices that play one clip
// each, with their own volume, pitch and loop flag, plus one listener volume
// over everything. Voice ids are never reused; a stale id is simply "not
// playing" and every call on it is a no-op.
#include <cstdint>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace nw {

using VoiceId = uint64_t;
constexpr VoiceId kNoVoice = 0;

enum class VoiceKind : uint8_t { Play, OneShot };
inline const char* voice_kind_name(VoiceKind k) { return k == VoiceKind::OneShot ? "oneShot" : "play"; }

struct VoiceParams {
  float volume = 1;  // <= 0 is silence; the device clamps above 1
  float pitch = 1;   // playback rate; clamped to [kMinPitch, kMaxPitch]
  bool loop = false;
  VoiceKind kind = VoiceKind::Play;
  // Who asked, for the recording backend (the device ignores these).
  std::string_view source;
  uint64_t frame = 0;
  double time = 0;
};

constexpr float kMinPitch = 1.0f / 64;
constexpr float kMaxPitch = 16.0f;
inline float clamp_pitch(float p) { return !(p >= kMinPitch) ? kMinPitch : (p > kMaxPitch ? kMaxPitch : p); }
inline float clamp_gain(float v) { return !(v > 0) ? 0.0f : (v > 1 ? 1.0f : v); }

class RecordingBackend;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // kNoVoice when the clip is missing or empty.
  virtual VoiceId start(const ClipPtr& clip, const VoiceParams& p) = 0;
  virtual void stop(VoiceId v) = 0;
  virtual void set_volume(VoiceId v, float volume) = 0;
  virtual void set_pitch(VoiceId v, float pitch) = 0;
  virtual void set_looping(VoiceId v, bool loop) = 0;
  virtual bool is_playing(VoiceId v) const = 0;
  virtual void set_listener_volume(float volume) = 0;
  // Once per frame with the real frame time: reclaims finished voices.
  virtual void update(float real_dt) = 0;
  virtual RecordingBackend* as_recording() { return nullptr; }
};

}  // namespace nw
