#pragma once
// A sound emitter on a scene object. It plays one clip as its main voice
// (play() restarts it) and mixes one-shots on top; the source's volume and
// pitch apply to every voice it started, running one-shots included.
//
// - Only an enabled source on an object active in the scene plays; disabling
//   it, deactivating its object or destroying it stops everything it plays.
// - play_on_enable (default false: sources that should start by themselves
//   say so) starts the main clip each time the source becomes enabled.
// - Volume <= 0 is silence (the voices keep running and count as playing);
//   above 1 the device clamps. Values are kept as set, negative ones too.
// - Pitch is the playback rate of every voice, one-shots included; clamped
//   to [1/64, 16] when applied. A new clip takes effect at the next play().
// - Up to kMaxOneShots one-shots at once; another replaces the oldest.
// - Fields written through reflection (the automation console) take effect
//   at the end of the frame.
#include <array>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace nw {

class AudioModule;

class AudioSource : public Component {
  NW_COMPONENT(AudioSource, nw::Component)

 public:
  static constexpr size_t kMaxOneShots = 8;

  AudioSource() = default;
  AudioSource(const AudioSource& o);  // settings only: a clone starts silent
  ~AudioSource() override;
  static void reflect(ClassBuilder<AudioSource>& b);

  const ClipPtr& clip() const { return clip_; }
  void set_clip(ClipPtr c) { clip_ = std::move(c); }
  float volume() const { return volume_; }
  void set_volume(float v);
  float pitch() const { return pitch_; }
  void set_pitch(float p);
  bool loop() const { return loop_; }
  void set_loop(bool on);
  bool play_on_enable() const { return play_on_enable_; }
  void set_play_on_enable(bool on) { play_on_enable_ = on; }

  void play();
  void play_one_shot(const ClipPtr& clip, float volume_scale = 1);
  // Stops the main voice and every one-shot.
  void stop();
  // True while anything this source started is still sounding.
  bool is_playing() const;

  void describe(Description& out) const override;

 protected:
  void on_enable_internal() override;
  void on_disable_internal() override;
  void on_destroy_internal() override;

 private:
  friend class AudioModule;
  struct OneShot {
    VoiceId id = kNoVoice;
    float scale = 1;
    uint64_t seq = 0;
  };

  bool ensure_attached();
  void leave_module();
  void apply_volume();
  void apply_pitch();
  bool alive(VoiceId v) const;
  void sync();         // end of frame: reflected edits, finished voices
  void module_gone();  // the module is being destroyed

  ClipPtr clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool play_on_enable_ = false;

  AudioModule* module_ = nullptr;
  size_t module_index_ = 0;
  VoiceId main_ = kNoVoice;
  std::array<OneShot, kMaxOneShots> shots_{};
  uint64_t shot_seq_ = 0;
  float applied_volume_ = 1;
  float applied_pitch_ = 1;
  bool applied_loop_ = false;
  bool warned_ = false;
};

}  // namespace nw
