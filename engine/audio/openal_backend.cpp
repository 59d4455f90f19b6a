/*
 * Plays clips through OpenAL sources, created on demand up to a fixed limit and then reused.
 * start() converts the clip to a cached buffer, picks a source and returns an id that pairs the
 * voice's index with its generation; the other voice calls go through find(), which rejects an id
 * once its voice was released or restarted. update() releases finished voices. Until then a voice
 * holds its clip, so the address that keys the cached buffer cannot be reused while it plays.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

namespace nw {
namespace {

// Enough for the game's worst case (three effect sources full of overlapping
// one-shots plus the loops); past that the oldest voice is taken over.
constexpr size_t kMaxSources = 48;

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* dev, ALCcontext* ctx) : dev_(dev), ctx_(ctx) {
    // With room for the maximum reserved, push_back never moves the voices, so Voice pointers stay
    // valid.
    voices_.reserve(kMaxSources);
    alDistanceModel(AL_NONE);
  }

  ~OpenAlBackend() override {
    // OpenAL dictates the order: a buffer attached to a source cannot be deleted, so sources go
    // before buffers, and the context must stop being current before it is destroyed and the
    // device closed.
    alcMakeContextCurrent(ctx_);
    for (Voice& v : voices_) {
      alSourceStop(v.src);
      alSourcei(v.src, AL_BUFFER, 0);
      alDeleteSources(1, &v.src);
    }
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buf);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx_);
    alcCloseDevice(dev_);
  }

  const char* name() const override { return "openal"; }

  VoiceId start(const ClipPtr& clip, const VoiceParams& p) override {
    if (!clip || clip->empty()) return kNoVoice;
    ALuint buf = buffer_for(clip);
    if (!buf) return kNoVoice;
    Voice* v = free_voice();
    if (!v) return kNoVoice;
    // A new generation makes ids from this voice's earlier use stale. Index 2 in generation 5
    // gives 0x500000003; the low half is index + 1, so no id equals kNoVoice.
    ++v->gen;
    v->live = true;
    v->seq = ++seq_;
    v->clip = clip;
    alSourcei(v->src, AL_BUFFER, ALint(buf));
    alSourcef(v->src, AL_GAIN, clamp_gain(p.volume));
    alSourcef(v->src, AL_PITCH, clamp_pitch(p.pitch));
    alSourcei(v->src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(v->src);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
      report("start", e);
      release(*v);
      return kNoVoice;
    }
    return (VoiceId(v->gen) << 32) | VoiceId(index_of(*v) + 1);
  }

  void stop(VoiceId id) override {
    if (Voice* v = find(id)) {
      alSourceStop(v->src);
      release(*v);
    }
  }

  void set_volume(VoiceId id, float volume) override {
    if (Voice* v = find(id)) alSourcef(v->src, AL_GAIN, clamp_gain(volume));
  }
  void set_pitch(VoiceId id, float pitch) override {
    if (Voice* v = find(id)) alSourcef(v->src, AL_PITCH, clamp_pitch(pitch));
  }
  void set_looping(VoiceId id, bool loop) override {
    if (Voice* v = find(id)) alSourcei(v->src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  bool is_playing(VoiceId id) const override {
    const Voice* v = const_cast<OpenAlBackend*>(this)->find(id);
    return v && state(*v) != AL_STOPPED;
  }

  void set_listener_volume(float volume) override { alListenerf(AL_GAIN, clamp_gain(volume)); }

  void update(float) override {
    for (Voice& v : voices_)
      if (v.live && state(v) == AL_STOPPED) release(v);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) report("update", e);
  }

 private:
  struct Voice {
    ALuint src = 0;
    uint32_t gen = 0;
    bool live = false;
    uint64_t seq = 0;
    ClipPtr clip;  // keeps the samples (and so the cached buffer) valid while it plays
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buf = 0;
  };

  static ALint state(const Voice& v) {
    ALint s = AL_STOPPED;
    alGetSourcei(v.src, AL_SOURCE_STATE, &s);
    return s;
  }

  size_t index_of(const Voice& v) const { return size_t(&v - voices_.data()); }

  Voice* find(VoiceId id) {
    const uint32_t idx = uint32_t(id & 0xffffffffu);
    if (idx == 0 || idx > voices_.size()) return nullptr;
    Voice& v = voices_[idx - 1];
    return (v.live && v.gen == uint32_t(id >> 32)) ? &v : nullptr;
  }

  void release(Voice& v) {
    alSourcei(v.src, AL_BUFFER, 0);
    v.live = false;
    v.clip.reset();
  }

  // Tries the least disruptive choice first: an idle voice, a new source, a finished voice not yet
  // released, and last a sounding one, whose owner then finds its id stale. Null comes back only
  // when not even the first source could be created.
  Voice* free_voice() {
    for (Voice& v : voices_)
      if (!v.live) return &v;
    if (voices_.size() < kMaxSources) {
      ALuint src = 0;
      alGetError();
      alGenSources(1, &src);
      if (alGetError() == AL_NO_ERROR) {
        // Position zero relative to the listener, with no rolloff, keeps distance from ever
        // changing a clip's loudness.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0, 0, 0);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0);
        Voice v;
        v.src = src;
        voices_.push_back(std::move(v));
        return &voices_.back();
      }
      if (voices_.empty()) return nullptr;
    }
    // A voice that finished since the last update can go first.
    for (Voice& v : voices_)
      if (state(v) == AL_STOPPED) {
        release(v);
        return &v;
      }
    // Every source busy: take over the oldest one-off sound, else the oldest.
    Voice* oldest = nullptr;
    // The first pass skips looping voices; the second runs only if all of them loop. With seq 3
    // looping and 5 and 8 not, 5 is taken over.
    for (int pass = 0; pass < 2 && !oldest; ++pass)
      for (Voice& v : voices_) {
        if (pass == 0) {
          ALint looping = AL_FALSE;
          alGetSourcei(v.src, AL_LOOPING, &looping);
          if (looping) continue;
        }
        if (!oldest || v.seq < oldest->seq) oldest = &v;
      }
    alSourceStop(oldest->src);
    release(*oldest);
    return oldest;
  }

  // Uploads a clip the first time it is played; later plays reuse the buffer.
  ALuint buffer_for(const ClipPtr& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
      // The key is a bare address, so the weak pointer must confirm that it still means this clip;
      // an expired one locks to null.
      if (it->second.clip.lock() == clip) return it->second.buf;
      // A new clip at the address of one that is gone: no voice can still use
      // the old buffer (voices hold their clip), so drop it.
      alDeleteBuffers(1, &it->second.buf);
      buffers_.erase(it);
    }
    scratch_.resize(clip->samples.size());
    for (size_t i = 0; i < scratch_.size(); ++i) {
      float s = clip->samples[i];
      s = !(s > -1) ? -1 : (s > 1 ? 1 : s);  // NaN lands on -1, never out of range
      // Scaling by 32767 maps -1 and 1 to -32767 and 32767, both inside int16_t; without the
      // clamp, louder samples would overflow.
      scratch_[i] = int16_t(std::lrint(s * 32767.0f));
    }
    ALuint buf = 0;
    // Clears any earlier error, so the check below sees only this upload's.
    alGetError();
    alGenBuffers(1, &buf);
    alBufferData(buf, AL_FORMAT_MONO16, scratch_.data(), ALsizei(scratch_.size() * sizeof(int16_t)),
                 ALsizei(clip->sample_rate));
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
      report("upload", e);
      alDeleteBuffers(1, &buf);
      return 0;
    }
    buffers_[clip.get()] = {clip, buf};
    return buf;
  }

  void report(const char* what, ALenum e) {
    // Only the first eight errors are logged, so one that repeats every frame cannot flood the
    // log.
    if (errors_++ < 8) log_printf("audio: OpenAL error 0x%x in %s", unsigned(e), what);
  }

  ALCdevice* dev_;
  ALCcontext* ctx_;
  std::vector<Voice> voices_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  std::vector<int16_t> scratch_;
  uint64_t seq_ = 0;
  int errors_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> open_openal_backend(std::string* why) {
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    if (why) *why = "no audio device could be opened";
    return nullptr;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  // The device is still owned here, so a failure closes it, after any context; on success both
  // pass to the backend, whose destructor frees them.
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    if (why) *why = "the audio device refused a context";
    return nullptr;
  }
  alGetError();
  return std::make_unique<OpenAlBackend>(dev, ctx);
}

}  // namespace nw
